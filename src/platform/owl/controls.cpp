/*
 * Binds control objects to Qt widgets. Bind converts the template item's dialog units to pixels,
 * lets the subclass's MakeWidget create the widget, registers it with the framework and installs a
 * key filter. Widget signals reach the parent dialog as WM_COMMAND through Notify, and
 * Windows-style messages arriving at DefWndProc are mapped onto the typed methods. Text crosses to
 * Qt through toQt and fromQt. Edit positions and limits are counted in Shift JIS bytes and
 * converted with byteOffset and charIndex. List items keep their raw bytes beside the text they
 * display.
 */
#include "platform/owl/controls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <algorithm>

#include "platform/owl/dialog.h"
#include "platform/owl/framework_p.h"
#include "platform/text/sjis.h"

namespace {

// Item data role holding a list string's unconverted bytes, so GetString returns exactly what was
// added rather than the converted, tab-expanded display text; UserRole + 1 keeps it clear of Qt's
// own roles.
const int kRawText = Qt::UserRole + 1;

// Key presses reach the control object's table before the widget.
class KeyHook : public QObject {
public:
    // c_ is not owned; Bind parents the hook to the control's widget, so the hook is deleted with
    // that widget.
    explicit KeyHook(TControl* c) : QObject(nullptr), c_(c) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Only key presses are taken, and only while the framework may dispatch; anything else
        // goes to the widget untouched.
        if (e->type() != QEvent::KeyPress || !TFramework::CanDispatch()) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        int vk = virtualKeyOf(ke);
        // Keys with no virtual-key code go straight to the widget.
        if (!vk) return false;
        // lParam carries a repeat count of 1 in the low word and the scan code's low byte in the
        // high word; returning true consumes the key so the widget never sees it.
        return c_->KeyFromQt(vk, MAKELONG(1, static_cast<WORD>(ke->nativeScanCode() & 0xFF)));
    }

private:
    TControl* c_;
};

// Edit limits count Shift JIS bytes, as a double-byte character takes two.
class ByteLimit : public QValidator {
public:
    // Holds a pointer to the edit's limit_ rather than a copy, so a later LimitText takes effect
    // without replacing the validator.
    explicit ByteLimit(int* limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override {
        // A limit of zero or less means no limit.
        if (*limit_ <= 0) return Acceptable;
        // With a limit of 4, "ab" plus one double-byte character is 4 bytes and accepted; adding a
        // second double-byte character makes 6 bytes, and Qt refuses that edit.
        return static_cast<int>(fromQt(input).size()) <= *limit_ ? Acceptable : Invalid;
    }

private:
    int* limit_;
};

// Drops each single '&' and turns "&&" into one '&': "&Save && Quit" becomes "Save & Quit". A
// trailing lone '&' is dropped.
QString stripMnemonics(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

// A list box shows tabs at every 8 characters.
QString expandTabs(const QString& s) {
    // Each tab pads the output to the next multiple of 8: "ab\tc" puts 6 spaces after "ab" and "c"
    // at column 8. The do-while adds at least one space, so a tab at column 8 adds a full 8.
    QString out;
    for (QChar ch : s) {
        if (ch == QLatin1Char('\t')) {
            do out += QLatin1Char(' ');
            while (out.size() % 8);
        } else {
            out += ch;
        }
    }
    return out;
}

// Byte offset in the Shift JIS form of text <-> index in the QString.
int byteOffset(const QString& text, int index) {
    // Counts the bytes of the converted prefix: index 2 of "a" followed by one double-byte
    // character gives 3.
    return static_cast<int>(fromQt(text.left(index)).size());
}
int charIndex(const QString& text, int bytes) {
    // A negative byte offset stands for the end of the text.
    if (bytes < 0) return static_cast<int>(text.size());
    int acc = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Returns the first index whose preceding bytes reach the offset, so an offset inside a
        // double-byte character rounds up to the next character. For a two-byte character followed
        // by "a", offset 1 gives index 1.
        if (acc >= bytes) return i;
        // A surrogate pair is converted and stepped over as one character, so a returned index
        // never splits it.
        int step = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        acc += static_cast<int>(fromQt(text.mid(i, step)).size());
        i += step - 1;
    }
    // Offsets past the last byte clamp to the text's length.
    return static_cast<int>(text.size());
}

// Compares copies with ASCII letters upper-cased; other bytes compare as they are.
bool lessNoCase(const std::string& a, const std::string& b) {
    std::string x = a, y = b;
    sjis::upperAscii(x);
    sjis::upperAscii(y);
    return x < y;
}

}  // namespace

// ---- TControl ------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TControl, TWindowsObject)
END_RESPONSE_TABLE;

TControl::TControl(TWindowsObject* parent, int id) : TWindowsObject(parent) {
    // WB_CONTROL is the flag TDialog::GetItemHandle requires of an item.
    flags_ |= WB_CONTROL;
    Attr.Id = id;
}

void TControl::DefWndProc(TMessage& msg) {
    // Marks that a key response fell through to default handling; KeyFromQt reads this to hand the
    // key back to the widget.
    if (msg.Message == WM_KEYDOWN || msg.Message == WM_CHAR) passOn_ = true;
    TWindowsObject::DefWndProc(msg);
}

std::string TControl::WindowText() const {
    // Buttons, labels and edits report their live widget text; any other control, such as a list
    // box, reports the stored title.
    if (auto* b = qobject_cast<QAbstractButton*>(widgets_->widget)) return fromQt(b->text());
    if (auto* l = qobject_cast<QLabel*>(widgets_->widget)) return fromQt(l->text());
    if (auto* e = qobject_cast<QLineEdit*>(widgets_->widget)) return fromQt(e->text());
    return title_;
}

void TControl::SetWindowTextTo(const std::string& text) {
    // title_ is kept in step for controls whose widget holds no text. Labels get their mnemonics
    // stripped, while buttons keep the '&' markers.
    title_ = text;
    if (auto* b = qobject_cast<QAbstractButton*>(widgets_->widget)) b->setText(toQt(text));
    else if (auto* l = qobject_cast<QLabel*>(widgets_->widget)) l->setText(stripMnemonics(toQt(text)));
    else if (auto* e = qobject_cast<QLineEdit*>(widgets_->widget)) e->setText(toQt(text));
}

// Dialog units become pixels: x and width by baseX/4, y and height by baseY/8. With base units 8
// by 16, x = 10 gives 20 pixels and y = 8 gives 16.
void TControl::Bind(const TDialogItem& item, int bx, int by) {
    style_ = item.style;
    title_ = item.text;
    Attr.Style = item.style | WS_CHILD | WS_VISIBLE;
    Attr.X = item.x * bx / 4;
    Attr.Y = item.y * by / 8;
    Attr.W = item.cx * bx / 4;
    Attr.H = item.cy * by / 8;
    // MakeWidget must set widgets_->widget first, since every following step uses it.
    MakeWidget(item);
    // Zero sizes are raised to 1 pixel.
    widgets_->widget->setGeometry(Attr.X, Attr.Y, std::max(1, Attr.W), std::max(1, Attr.H));
    widgets_->widget->setEnabled(!(item.style & WS_DISABLED));
    TFramework::Bind(widgets_->widget, this);
    auto* hook = new KeyHook(this);
    hook->setParent(widgets_->widget);
    widgets_->widget->installEventFilter(hook);
    // HWindow is set last; TDialog::CreateWidget treats a control without HWindow as still
    // unbound, so a bound control is not taken again for a second item of the same id.
    HWindow = this;
}

bool TControl::KeyFromQt(int vk, LPARAM data) {
    // Without a WM_KEYDOWN response the key goes straight to the widget.
    if (!GetResponseTable().Find(TResponseEntry::Message, WM_KEYDOWN)) return false;
    passOn_ = false;
    TDispatchScope scope;
    // The response runs inside a dispatch scope. If it called DefWndProc, passOn_ is now true and
    // the key goes on to the widget; otherwise it is swallowed.
    HandleMessage(WM_KEYDOWN, static_cast<WPARAM>(vk), data);
    return !passOn_;
}

void TControl::Notify(UINT code) {
    // Nothing is sent once the parent is gone. lParam has the notification code in the high word
    // and 0 in the low word.
    if (Parent && TFramework::Alive(Parent))
        TFramework::Dispatch(Parent, WM_COMMAND, static_cast<WPARAM>(Attr.Id), MAKELONG(0, static_cast<WORD>(code)));
}

// ---- TStatic -------------------------------------------------------------

TStatic::TStatic(TWindowsObject* parent, int id, int textLen) : TControl(parent, id), TextLen(textLen) {}

void TStatic::MakeWidget(const TDialogItem& item) {
    QWidget* parent = widgetOf(Parent);
    auto* l = new QLabel(stripMnemonics(toQt(item.text)), parent);
    Qt::Alignment a = Qt::AlignTop;
    // The low four style bits choose the horizontal alignment, with SS_LEFT and any other value
    // aligning left; text is always top-aligned, wrapped and never takes focus.
    switch (item.style & 0x0F) {
    case SS_CENTER: a |= Qt::AlignHCenter; break;
    case SS_RIGHT: a |= Qt::AlignRight; break;
    default: a |= Qt::AlignLeft; break;
    }
    l->setAlignment(a);
    l->setWordWrap(true);
    l->setFocusPolicy(Qt::NoFocus);
    widgets_->widget = l;
}

void TStatic::SetText(const char* text) { SetWindowTextTo(text ? text : ""); }
int TStatic::GetText(char* buffer, int size) { return copyOut(WindowText(), buffer, size); }

// ---- TButton -----------------------------------------------------------

TButton::TButton(TWindowsObject* parent, int id) : TControl(parent, id) {}

void TButton::MakeWidget(const TDialogItem& item) {
    QWidget* parent = widgetOf(Parent);
    auto* b = new QPushButton(toQt(item.text), parent);
    // The button is default only when the low four style bits are BS_DEFPUSHBUTTON.
    bool def = (item.style & 0x0F) == BS_DEFPUSHBUTTON;
    b->setDefault(def);
    // Without auto-default, focus on another button does not move the default, so DialogWidget's
    // Enter handling always finds the template's default button.
    b->setAutoDefault(false);
    // Tab-stop controls take focus by Tab or click; the others take it by click only.
    b->setFocusPolicy(item.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(b, &QPushButton::clicked, b, [this] { Notify(BN_CLICKED); });
    widgets_->widget = b;
}

bool TButton::IsDefault() const {
    auto* b = qobject_cast<QPushButton*>(widgets_->widget);
    return b && b->isDefault();
}

// ---- TCheckBox / TRadioButton ------------------------------------------

TCheckBox::TCheckBox(TWindowsObject* parent, int id, TWindowsObject*) : TControl(parent, id) {}
TRadioButton::TRadioButton(TWindowsObject* parent, int id, TWindowsObject* group)
    : TCheckBox(parent, id, group) {}

void TCheckBox::MakeWidget(const TDialogItem& item) {
    QWidget* parent = widgetOf(Parent);
    QAbstractButton* b;
    UINT kind = item.style & 0x0F;
    // Both radio styles make a radio button; every other style, three-state ones included, makes a
    // two-state check box.
    if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
        b = new QRadioButton(toQt(item.text), parent);
        b->setAutoExclusive(false);  // groups follow WS_GROUP, handled in Click
    } else {
        b = new QCheckBox(toQt(item.text), parent);
    }
    b->setFocusPolicy(item.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
    // The widget toggles itself on a click; undo that and apply the
    // Windows rules instead.
    QObject::connect(b, &QAbstractButton::clicked, b, [this, b](bool checked) {
        // checked is the state after Qt's own toggle, so setting !checked restores the prior
        // state; with signals blocked, that restore emits nothing.
        QSignalBlocker block(b);
        b->setChecked(!checked);
        Click();
    });
    widgets_->widget = b;
}

void TCheckBox::DefWndProc(TMessage& msg) {
    switch (msg.Message) {
    // Check state is answered here without reaching the response table's default; a nonzero wParam
    // checks.
    case BM_GETCHECK: msg.Result = static_cast<LRESULT>(GetCheck()); return;
    case BM_SETCHECK: SetCheck(static_cast<UINT>(msg.WParam)); return;
    default: TControl::DefWndProc(msg);
    }
}

UINT TCheckBox::GetCheck() const {
    auto* b = qobject_cast<QAbstractButton*>(widgets_->widget);
    // Reports only 1 or 0; there is no indeterminate state.
    return b && b->isChecked() ? 1 : 0;
}

void TCheckBox::SetCheck(UINT state) {
    if (auto* b = qobject_cast<QAbstractButton*>(widgets_->widget)) {
        // Blocking signals keeps a programmatic change from emitting the widget's signals.
        QSignalBlocker block(b);
        b->setChecked(state != 0);
    }
}

void TCheckBox::Click() {
    // Uses the style recorded by Bind. BS_CHECKBOX, BS_3STATE and BS_RADIOBUTTON do not change
    // here, so the dialog's BN_CLICKED response must set their state.
    UINT kind = style_ & 0x0F;
    if (kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE) {
        Toggle();
    } else if (kind == BS_AUTORADIOBUTTON) {
        if (Parent)
            for (TWindowsObject* o : Parent->Children()) {
                // Unchecks every other auto radio button among the parent's children with the same
                // Group number, then checks this one.
                auto* other = dynamic_cast<TCheckBox*>(o);
                if (other && other != this && other->Group == Group && (other->Style() & 0x0F) == BS_AUTORADIOBUTTON)
                    other->SetCheck(0);
            }
        SetCheck(1);
    }
    if (widgets_->widget) widgets_->widget->setFocus(Qt::MouseFocusReason);
    // BN_CLICKED goes out after the state change, so the parent reads the new state.
    Notify(BN_CLICKED);
}

// ---- TEdit -------------------------------------------------------------

TEdit::TEdit(TWindowsObject* parent, int id, int textLen) : TControl(parent, id), TextLen(textLen) {
    // One byte is kept for the terminating zero: a textLen of 81 accepts 80 bytes.
    limit_ = textLen > 0 ? textLen - 1 : 0;
}

void TEdit::MakeWidget(const TDialogItem& item) {
    QWidget* parent = widgetOf(Parent);
    auto* e = new QLineEdit(toQt(item.text), parent);
    // A frame is drawn only with WS_BORDER.
    e->setFrame(item.style & WS_BORDER);
    e->setValidator(new ByteLimit(&limit_, e));
    e->setFocusPolicy(item.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
    // textEdited fires only on user edits, so SetText and Insert send no EN_CHANGE.
    QObject::connect(e, &QLineEdit::textEdited, e, [this] { Notify(EN_CHANGE); });
    widgets_->widget = e;
}

void TEdit::DefWndProc(TMessage& msg) {
    switch (msg.Message) {
    case EM_LIMITTEXT: LimitText(static_cast<int>(msg.WParam)); return;
    case EM_GETSEL: {
        int s = 0, e = 0;
        GetSelection(s, e);
        // Start goes in the low word and end in the high word; offsets above 65535 do not fit.
        msg.Result = MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
        return;
    }
    // Start and end come from lParam's low and high words as signed shorts, so 0xFFFF arrives as
    // -1.
    case EM_SETSEL: SetSelection(static_cast<short>(msg.LPLo()), static_cast<short>(msg.LPHi())); return;
    // lParam carries a pointer to the replacement text.
    case EM_REPLACESEL: Insert(reinterpret_cast<const char*>(msg.LParam)); return;
    default: TControl::DefWndProc(msg);
    }
}

int TEdit::GetText(char* buffer, int size) { return copyOut(WindowText(), buffer, size); }
void TEdit::SetText(const char* text) { SetWindowTextTo(text ? text : ""); }
// Counts Shift JIS bytes, not characters.
int TEdit::GetTextLen() { return static_cast<int>(WindowText().size()); }
// Zero or negative removes the limit; text already longer is left as it is.
void TEdit::LimitText(int bytes) { limit_ = bytes > 0 ? bytes : 0; }

void TEdit::GetSelection(int& start, int& end) {
    auto* e = qobject_cast<QLineEdit*>(widgets_->widget);
    if (!e) {
        start = end = 0;
        return;
    }
    QString t = e->text();
    // Offsets are in bytes; with nothing selected, start and end are both the caret's offset.
    if (e->hasSelectedText()) {
        start = byteOffset(t, e->selectionStart());
        end = byteOffset(t, e->selectionEnd());
    } else {
        start = end = byteOffset(t, e->cursorPosition());
    }
}

void TEdit::SetSelection(int start, int end) {
    auto* e = qobject_cast<QLineEdit*>(widgets_->widget);
    if (!e) return;
    QString t = e->text();
    // A negative end maps to the text's length, so SetSelection(0, -1) selects everything.
    int s = charIndex(t, start), f = charIndex(t, end);
    if (start == -1) {  // -1 removes the selection, as on Windows
        e->deselect();
        return;
    }
    // Reversed bounds are swapped; equal bounds only place the caret.
    if (f < s) std::swap(s, f);
    e->setSelection(s, f - s);
    if (s == f) e->setCursorPosition(s);
}

void TEdit::Insert(const char* text) {
    auto* e = qobject_cast<QLineEdit*>(widgets_->widget);
    if (!e) return;
    QString t = e->text();
    // The selection is replaced, or the text goes in at the caret when nothing is selected.
    int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int len = e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
    QString add = toQt(text ? text : "");
    QString next = t.left(s) + add + t.mid(s + len);
    // The limit applies to inserted text as to typed text: what does not fit is left out.
    while (limit_ > 0 && static_cast<int>(fromQt(next).size()) > limit_ && !add.isEmpty()) {
        add.chop(1);
        next = t.left(s) + add + t.mid(s + len);
    }
    e->setText(next);
    // The caret lands just after the inserted text.
    e->setCursorPosition(s + static_cast<int>(add.size()));
}

// ---- TListBox ----------------------------------------------------------

TListBox::TListBox(TWindowsObject* parent, int id) : TControl(parent, id) {}

void TListBox::MakeWidget(const TDialogItem& item) {
    QWidget* parent = widgetOf(Parent);
    auto* l = new QListWidget(parent);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every item is one line of the dialog font: the view need not lay out
    // each item's text to learn its height, which a list of tens of
    // thousands of lines (a directory tree) would feel.
    l->setUniformItemSizes(true);
    l->setFocusPolicy(item.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
    // WS_BORDER chooses a box frame; without WS_VSCROLL the scroll bar is never shown.
    l->setFrameShape(item.style & WS_BORDER ? QFrame::Box : QFrame::NoFrame);
    l->setVerticalScrollBarPolicy(item.style & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Selection and double-click notifications are sent only with LBS_NOTIFY.
    if (item.style & LBS_NOTIFY) {
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Notify(LBN_DBLCLK); });
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] { Notify(LBN_SELCHANGE); });
    }
    widgets_->widget = l;
}

void TListBox::DefWndProc(TMessage& msg) {
    const char* text = reinterpret_cast<const char*>(msg.LParam);
    // wParam is narrowed to a signed short, so 0xFFFF means -1, as in an insert at the end or a
    // cleared selection.
    int index = static_cast<int>(static_cast<short>(msg.WParam));
    switch (msg.Message) {
    case LB_ADDSTRING: msg.Result = AddString(text); return;
    case LB_INSERTSTRING: msg.Result = InsertString(text, index); return;
    case LB_DELETESTRING: msg.Result = DeleteString(index); return;
    case LB_RESETCONTENT: ClearList(); return;
    case LB_SETCURSEL: msg.Result = SetSelIndex(index); return;
    case LB_GETCURSEL: msg.Result = GetSelIndex(); return;
    case LB_GETTEXT: msg.Result = GetString(reinterpret_cast<char*>(msg.LParam), index); return;
    case LB_GETTEXTLEN: msg.Result = GetStringLen(index); return;
    case LB_GETCOUNT: msg.Result = GetCount(); return;
    default: TControl::DefWndProc(msg);
    }
}

static QListWidgetItem* newItem(const std::string& raw) {
    // The displayed text is converted and tab-expanded; the raw bytes are kept under kRawText for
    // rawOf.
    auto* it = new QListWidgetItem(expandTabs(toQt(raw)));
    it->setData(kRawText, QByteArray(raw.data(), static_cast<int>(raw.size())));
    return it;
}

static std::string rawOf(const QListWidgetItem* it) {
    QByteArray b = it->data(kRawText).toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

int TListBox::AddString(const char* text) {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    if (!l || !text) return LB_ERR;
    std::string raw(text);
    int at = l->count();
    if (style_ & LBS_SORT) {
        // Linear scan to the first item that sorts after the new string, so equal strings go after
        // existing ones. Adding "Banana" to "APPLE", "pear" compares "BANANA" with "APPLE" (not
        // less) and then with "PEAR" (less), so it goes in at 1.
        at = 0;
        while (at < l->count() && !lessNoCase(raw, rawOf(l->item(at)))) ++at;
    }
    // Blocked signals keep an insertion from sending LBN_SELCHANGE.
    QSignalBlocker block(l);
    l->insertItem(at, newItem(raw));
    return at;
}

int TListBox::InsertString(const char* text, int index) {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    // An index past the count fails; a negative index appends. LBS_SORT is not applied here.
    if (!l || !text || index > l->count()) return LB_ERR;
    if (index < 0) index = l->count();
    QSignalBlocker block(l);
    l->insertItem(index, newItem(text));
    return index;
}

int TListBox::DeleteString(int index) {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    QSignalBlocker block(l);
    // takeItem hands over the item, so it is deleted here; the remaining count is returned.
    delete l->takeItem(index);
    return l->count();
}

void TListBox::ClearList() {
    if (auto* l = qobject_cast<QListWidget*>(widgets_->widget)) {
        QSignalBlocker block(l);
        l->clear();
    }
}

int TListBox::GetCount() {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    return l ? l->count() : LB_ERR;
}

int TListBox::GetSelIndex() {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    if (!l) return LB_ERR;
    const auto sel = l->selectedItems();
    // The row of the selected item, or LB_ERR when nothing is selected.
    return sel.isEmpty() ? LB_ERR : l->row(sel.first());
}

int TListBox::SetSelIndex(int index) {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    if (!l) return LB_ERR;
    // Signals are blocked, so a programmatic selection sends no LBN_SELCHANGE.
    QSignalBlocker block(l);
    if (index < 0 || index >= l->count()) {
        l->clearSelection();
        // A negative index clears the selection and returns 0; an index past the end clears it and
        // returns LB_ERR.
        return index < 0 ? 0 : LB_ERR;
    }
    l->setCurrentRow(index);
    l->item(index)->setSelected(true);
    l->scrollToItem(l->item(index));
    return index;
}

int TListBox::GetString(char* buffer, int index) {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    if (!l || !buffer || index < 0 || index >= l->count()) return LB_ERR;
    // The buffer is not size-checked and must hold the string's length plus one byte for the
    // terminator.
    std::string raw = rawOf(l->item(index));
    std::copy(raw.begin(), raw.end(), buffer);
    buffer[raw.size()] = '\0';
    return static_cast<int>(raw.size());
}

int TListBox::GetStringLen(int index) {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    return static_cast<int>(rawOf(l->item(index)).size());
}

int TListBox::GetSelString(char* buffer, int size) {
    auto* l = qobject_cast<QListWidget*>(widgets_->widget);
    int i = GetSelIndex();
    if (!l || i < 0) return LB_ERR;
    return copyOut(rawOf(l->item(i)), buffer, size);
}

// ---- dialog items by id --------------------------------------------------

HWND GetDlgItem(HWND dialog, int id) {
    // A dialog answers through GetItemHandle; any other live window is searched for a bound child
    // with that id, first match first. A dead handle yields null.
    auto* d = TFramework::Alive(dialog) ? dynamic_cast<TDialog*>(dialog) : nullptr;
    if (d) return d->GetItemHandle(id);
    if (!TFramework::Alive(dialog)) return nullptr;
    for (TWindowsObject* c : dialog->Children())
        if (c->Attr.Id == id && c->HWindow) return c;
    return nullptr;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    // A missing item gives 0.
    return item ? item->HandleMessage(msg, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, const char* text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

// Goes through BM_SETCHECK, so only check boxes and radio buttons act on it.
void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
