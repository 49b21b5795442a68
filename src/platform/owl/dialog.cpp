/*
 * Builds a Qt dialog from a registered dialog template. CreateWidget sizes it in dialog units and
 * places it relative to the nearest owner with a widget. Each template item is bound to a control
 * object the program built with the same id, or to one made from the item's class. Create binds
 * the dialog and sends WM_INITDIALOG, whose default response runs SetupWindow. Execute runs it
 * modally, or hands it to modalAnswerer, and returns the result EndDialog stored. Enter, Escape
 * and the close box become WM_COMMAND IDOK or IDCANCEL, so the dialog's responses decide whether
 * it ends.
 */
#include "platform/owl/dialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "platform/gdi/dc_p.h"
#include "platform/owl/application.h"
#include "platform/owl/controls.h"
#include "platform/owl/framework_p.h"

namespace {

class DialogWidget : public QDialog {
public:
    DialogWidget(TDialog* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

    void reject() override { command(IDCANCEL); }  // Escape

protected:
    // While the dialog has not ended, the close box is refused and sent as IDCANCEL; once
    // EndDialog has run, or the owner is gone, the close goes ahead.
    void closeEvent(QCloseEvent* e) override {
        if (TFramework::Alive(owner_) && !owner_->Ended()) {
            e->ignore();
            command(IDCANCEL);
            return;
        }
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Return or keypad Enter without Alt or Ctrl clicks the first default, enabled, visible
        // push button, which reaches the dialog as that button's BN_CLICKED. When there is none,
        // IDOK is sent.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            // Enter presses the default button, or stands for IDOK.
            for (QPushButton* b : findChildren<QPushButton*>())
                if (b->isDefault() && b->isEnabled() && b->isVisible()) {
                    b->click();
                    return;
                }
            command(IDOK);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            command(IDCANCEL);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // The command carries the id in wParam and 0 in lParam.
    void command(int id) { TFramework::Dispatch(owner_, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    TDialog* owner_;
};

// The framework's own plain input dialog, used when the program registers
// no template under 32514.
const TDialogTemplate& defaultInputTemplate() {
    // Positions are in dialog units: a prompt label ID_PROMPT, an edit ID_INPUT, a default OK
    // button and Cancel.
    static const TDialogTemplate t = {
        "", 20, 24, 180, 64, WS_POPUP | WS_CAPTION,
        {
            {TControlClass::Static, ID_PROMPT, "", 10, 8, 160, 10, SS_LEFT | WS_GROUP},
            {TControlClass::Edit, ID_INPUT, "", 10, 20, 160, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
            {TControlClass::Button, IDOK, "&OK", 47, 42, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {TControlClass::Button, IDCANCEL, "Cancel", 93, 42, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
        },
    };
    return t;
}

TControl* makeControl(TDialog* dialog, const TDialogItem& item) {
    // Button subtypes come from the low four style bits, and unlisted styles make a push button.
    // An unknown kind yields null, and its item is skipped.
    switch (item.kind) {
    case TControlClass::Static: return new TStatic(dialog, item.id);
    case TControlClass::Edit: return new TEdit(dialog, item.id);
    case TControlClass::ListBox: return new TListBox(dialog, item.id);
    case TControlClass::Button:
        switch (item.style & 0x0F) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return new TCheckBox(dialog, item.id);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return new TRadioButton(dialog, item.id);
        default: return new TButton(dialog, item.id);
        }
    }
    return nullptr;
}

}  // namespace

// When set, Execute shows the dialog and takes its result from this answerer instead of running
// Qt's modal loop.
TModalAnswerer* modalAnswerer = nullptr;

DEFINE_RESPONSE_TABLE(TDialog, TWindowsObject)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
    EV_COMMAND(IDOK, Ok),
    EV_COMMAND(IDCANCEL, Cancel),
END_RESPONSE_TABLE;

TDialog::TDialog(TWindowsObject* parent, const TResId& resource)
    : TWindowsObject(parent), resource_(resource.Key()) {
    flags_ |= WB_DIALOG;
}

TDialog::~TDialog() = default;

void TDialog::CreateWidget() {
    // Without a template, and without the 32514 fallback, no widget is made and Create fails.
    const TDialogTemplate* t = FindDialogTemplate(resource_);
    if (!t && resource_ == TResId(32514).Key()) t = &defaultInputTemplate();
    if (!t) return;

    DWORD base = GetDialogBaseUnits();
    // The low word gives horizontal base units, the high word vertical.
    const int bx = LOWORD(base), by = HIWORD(base);
    QWidget* owner = nullptr;
    QWidget* ownerClient = nullptr;
    // The first ancestor with a widget supplies the owning top-level window and the client area
    // the dialog's position is measured from; without one, the position is measured from screen
    // origin.
    for (TWindowsObject* p = Parent; p && !owner; p = p->Parent)
        if (widgetOf(p)) {
            owner = widgetOf(p)->window();
            ownerClient = clientAreaOf(p);
        }
    auto* dlg = new DialogWidget(this, owner);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // A close button appears only with WS_SYSMENU.
    if (t->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dlg->setWindowFlags(flags);
    dlg->setFont(qtFontFor(systemLogFont()));
    // A title set beforehand, as TInputDialog does, wins over the template caption.
    if (title_.empty()) title_ = t->caption;
    dlg->setFixedSize(std::max(1, t->cx * bx / 4), std::max(1, t->cy * by / 8));
    QPoint origin = ownerClient ? ownerClient->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    dlg->move(origin + QPoint(t->x * bx / 4, t->y * by / 8));

    widgets_->widget = dlg;  // the controls find their dialog's widget through it
    int group = 0;
    bool focusSet = false;
    for (const TDialogItem& item : t->items) {
        // Each WS_GROUP item starts a new radio group number; items before the first one are in
        // group 0.
        if (item.style & WS_GROUP) ++group;
        TControl* c = nullptr;
        // An id of -1 is never matched to a program object. Otherwise the first unbound control
        // with the id is taken, so two objects with one id bind to two items in template order.
        if (item.id != -1)
            for (TWindowsObject* child : children_) {
                auto* tc = dynamic_cast<TControl*>(child);
                if (tc && tc->Attr.Id == item.id && !tc->HWindow) {
                    c = tc;
                    break;
                }
            }
        if (!c) c = makeControl(this, item);
        if (!c) continue;
        // Group is set before Bind, which runs Click's group logic only later.
        if (auto* cb = dynamic_cast<TCheckBox*>(c)) cb->Group = group;
        c->Bind(item, bx, by);
        // Focus goes to the first enabled tab-stop item.
        if (!focusSet && (item.style & WS_TABSTOP) && !(item.style & WS_DISABLED) && widgetOf(c)) {
            widgetOf(c)->setFocus(Qt::OtherFocusReason);
            focusSet = true;
        }
    }
}

bool TDialog::Create() {
    // A created dialog is not rebuilt; ended_ and result_ reset so a dialog closed without
    // EndDialog reports IDCANCEL.
    if (HWindow) return true;
    ended_ = false;
    result_ = IDCANCEL;
    CreateWidget();
    if (!widgets_->widget) return false;
    TFramework::Bind(widgets_->widget, this);
    // The dialog is bound before WM_INITDIALOG so its responses can reach the dialog and its
    // items.
    HWindow = this;
    ApplyCaption();
    LRESULT focusByDialog = HandleMessage(WM_INITDIALOG);
    // The WM_INITDIALOG response may destroy the dialog.
    if (!TFramework::Alive(this)) return false;
    // An edit that gets the first focus from the dialog has its text selected.
    if (focusByDialog && widgets_->widget)
        if (auto* edit = qobject_cast<QLineEdit*>(widgets_->widget->focusWidget())) edit->selectAll();
    return true;
}

int TDialog::Execute() {
    IsModal = true;
    // -1 when the dialog cannot be created.
    if (!Create()) return -1;
    auto* dlg = static_cast<QDialog*>(widgets_->widget);
    int result;
    {
        TModalScope modal;
        // A dialog ended during WM_INITDIALOG is never shown.
        if (ended_) {
            result = result_;
        } else if (modalAnswerer) {
            dlg->show();
            result = modalAnswerer->Dialog(this);
        } else {
            dlg->setModal(true);
            dlg->exec();
            result = result_;
        }
    }
    // The widget is only hidden here, not destroyed.
    dlg->hide();
    return result;
}

void TDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    // done ends QDialog's exec loop; result_ is what Execute returns.
    if (widgets_->widget) static_cast<QDialog*>(widgets_->widget)->done(result);
}

void TDialog::CloseWindow() { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int result) {
    // Cancel ends without asking CanClose; any other result needs CanClose to agree.
    if (result == IDCANCEL || CanClose()) EndDialog(result);
}

void TDialog::WMInitDialog(TMessage& msg) {
    SetupWindow();
    msg.Result = TRUE;
}

void TDialog::Ok(TMessage&) { CloseWindow(IDOK); }
// OK goes through CanClose; Cancel ends at once.
void TDialog::Cancel(TMessage&) { EndDialog(IDCANCEL); }

HWND TDialog::GetItemHandle(int id) {
    for (TWindowsObject* c : children_)
        if (c->IsFlagSet(WB_CONTROL) && c->Attr.Id == id && c->HWindow) return c;
    return nullptr;
}

LRESULT TDialog::SendDlgItemMsg(int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetItemHandle(id);
    return item ? item->HandleMessage(msg, wParam, lParam) : 0;
}

// ---- TInputDialog ------------------------------------------------------

DEFINE_RESPONSE_TABLE(TInputDialog, TDialog)
END_RESPONSE_TABLE;

TInputDialog::TInputDialog(TWindowsObject* parent, const char* title, const char* prompt, char* buffer,
                           int bufferSize, const TResId& resource)
    : TDialog(parent, resource), Prompt(prompt ? prompt : ""), Buffer(buffer), BufferSize(bufferSize) {
    // The title is set before Create so the template caption does not replace it.
    title_ = title ? title : "";
    // This edit accepts bufferSize - 1 bytes; CreateWidget finds it by ID_INPUT and binds it to
    // the template's edit.
    new TEdit(this, ID_INPUT, bufferSize);
}

void TInputDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetDlgItemText(this, ID_PROMPT, Prompt.c_str());
    if (auto* edit = dynamic_cast<TEdit*>(GetItemHandle(ID_INPUT))) {
        edit->SetText(Buffer ? Buffer : "");
        // The initial text is selected whole; the end is the text's byte length.
        edit->SetSelection(0, edit->GetTextLen());
    }
}

void TInputDialog::Ok(TMessage& msg) {
    if (auto* edit = dynamic_cast<TEdit*>(GetItemHandle(ID_INPUT)))
        if (Buffer && BufferSize > 0) edit->GetText(Buffer, BufferSize);
    TDialog::Ok(msg);
}
