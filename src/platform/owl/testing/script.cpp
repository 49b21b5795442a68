// Scripted answers of modal dialogs and message boxes, and the driver that
// works a running dialog's controls.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <deque>

#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/testing/driver_p.h"

namespace {

// A message box step uses answer and shift; a dialog step uses only actions.
struct Step {
    bool messageBox = false;
    int answer = 0;
    bool shift = false;
    std::function<void(owltest::DialogDriver&)> actions;
};

// Shared by all Scripts: active counts live ones, steps is consumed from the front, and shiftHeld
// records that a scripted answer pressed Shift.
struct ScriptState {
    int active = 0;
    std::deque<Step> steps;
    std::vector<owltest::Seen> log;
    std::vector<std::string> errors;
    bool shiftHeld = false;
};

ScriptState& state() {
    static ScriptState s;
    return s;
}

void releaseScriptShift() {
    // Only Shift pressed by a script is released, so a key a test set itself stays down.
    if (state().shiftHeld) {
        setKeyDown(VK_SHIFT, false);
        state().shiftHeld = false;
    }
}

bool buttonAvailable(UINT style, int id) {
    // Any style type not listed is treated as showing OK alone.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return id == IDOK || id == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return id == IDABORT || id == IDRETRY || id == IDIGNORE;
    case MB_YESNOCANCEL: return id == IDYES || id == IDNO || id == IDCANCEL;
    case MB_YESNO: return id == IDYES || id == IDNO;
    case MB_RETRYCANCEL: return id == IDRETRY || id == IDCANCEL;
    default: return id == IDOK;
    }
}

int answerDialog(TDialog* dialog) {
    ScriptState& s = state();
    owltest::Seen seen;
    seen.resource = dialog->ResourceName();
    seen.caption = dialog->GetCaption();
    if (dialog->Parent) seen.ownerCaption = dialog->Parent->GetCaption();
    // A dialog meeting a message box step, or an empty queue, is cancelled without consuming a
    // step, so the queue stays in order for the expected message box.
    if (s.steps.empty() || s.steps.front().messageBox) {
        s.errors.push_back("unexpected dialog " + seen.resource);
        dialog->EndDialog(IDCANCEL);
    } else {
        Step step = std::move(s.steps.front());
        s.steps.pop_front();
        // Shift left by the previous answer is released before this dialog's actions run.
        releaseScriptShift();
        owltest::DialogDriver driver(dialog);
        if (step.actions) step.actions(driver);
        // If the actions destroyed the dialog, IDCANCEL comes back and nothing is logged.
        if (!TFramework::Alive(dialog)) return IDCANCEL;
        if (!dialog->Ended()) {
            s.errors.push_back("dialog " + seen.resource + " still open after its actions");
            dialog->EndDialog(IDCANCEL);
        }
    }
    seen.result = dialog->Result();
    s.log.push_back(seen);
    return dialog->Result();
}

int answerMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    ScriptState& s = state();
    owltest::Seen seen;
    seen.messageBox = true;
    if (owner) {
        char ownerCaption[256] = "";
        GetWindowText(owner, ownerCaption, sizeof ownerCaption);
        seen.ownerCaption = ownerCaption;
    }
    seen.caption = caption;
    seen.text = text;
    seen.style = style;
    if (s.steps.empty() || !s.steps.front().messageBox) {
        s.errors.push_back("unexpected message box " + caption);
        // An unexpected box is answered Cancel if it has one, else No, else OK: MB_YESNO gets
        // IDNO.
        seen.result = buttonAvailable(style, IDCANCEL) ? IDCANCEL : (buttonAvailable(style, IDNO) ? IDNO : IDOK);
    } else {
        Step step = s.steps.front();
        s.steps.pop_front();
        releaseScriptShift();
        // A missing button is only reported; the scripted answer is still returned.
        if (!buttonAvailable(style, step.answer)) s.errors.push_back("message box " + caption + " has no such button");
        // Shift stays down after the box returns, so the asking code sees it through GetKeyState;
        // the next answer, the Script's end or ReleaseAllKeys lets it go.
        if (step.shift) {
            setKeyDown(VK_SHIFT, true);
            s.shiftHeld = true;
        }
        seen.result = step.answer;
    }
    s.log.push_back(seen);
    return seen.result;
}

struct ScriptAnswerer : TModalAnswerer {
    int Dialog(TDialog* dialog) override { return answerDialog(dialog); }
    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override {
        return answerMessageBox(owner, text, caption, style);
    }
};

ScriptAnswerer answerer;

}  // namespace

namespace owltest {

// Clears the flag only, leaving the key state to the caller.
void forgetScriptedShift() { state().shiftHeld = false; }

// ---- DialogDriver --------------------------------------------------------

std::string DialogDriver::Caption() const { return d_->WindowText(); }

std::string DialogDriver::Text(int id) const {
    HWND c = d_->GetItemHandle(id);
    return c ? c->WindowText() : std::string();
}

bool DialogDriver::Checked(int id) const {
    auto* c = dynamic_cast<TCheckBox*>(d_->GetItemHandle(id));
    return c && c->GetCheck();
}

int DialogDriver::Selection(int id) const {
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    return l ? l->GetSelIndex() : -1;
}

std::vector<std::string> DialogDriver::Items(int id) const {
    std::vector<std::string> out;
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    if (!l) return out;
    for (int i = 0; i < l->GetCount(); ++i) {
        // GetString writes a terminator, so the buffer has one extra char, cut off afterwards.
        std::string s(static_cast<std::size_t>(l->GetStringLen(i)) + 1, '\0');
        l->GetString(&s[0], i);
        s.resize(s.size() - 1);
        out.push_back(s);
    }
    return out;
}

RECT DialogDriver::WindowRect() const {
    RECT r;
    GetWindowRect(d_, &r);
    return r;
}

RECT DialogDriver::ItemRect(int id) const {
    HWND c = d_->GetItemHandle(id);
    if (!c || !widgetOf(c)) return RECT{};
    // geometry() is relative to the control's parent widget; an unknown id gives an all-zero
    // rectangle.
    QRect g = widgetOf(c)->geometry();
    return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

int DialogDriver::FocusId() const {
    QWidget* f = widgetOf(d_) ? widgetOf(d_)->focusWidget() : nullptr;
    TWindowsObject* o = f ? TFramework::ObjectOf(f) : nullptr;
    // 0 also when the focused widget is not a framework control.
    return o && o->IsFlagSet(WB_CONTROL) ? o->Attr.Id : 0;
}

void DialogDriver::Focus(int id) {
    if (HWND c = d_->GetItemHandle(id))
        if (widgetOf(c)) widgetOf(c)->setFocus(Qt::TabFocusReason);
}

void DialogDriver::SetText(int id, const char* text) {
    auto* e = dynamic_cast<TEdit*>(d_->GetItemHandle(id));
    if (!e) return;
    // Selecting all and then deleting it empties the edit, and Type then inserts the new text.
    e->SetSelection(0, e->GetTextLen());
    // Deleting the selection first, as a user would, so an empty text empties the edit.
    if (auto* line = qobject_cast<QLineEdit*>(widgetOf(e))) line->del();
    Type(id, text);
}

void DialogDriver::Type(int id, const char* text) {
    auto* e = dynamic_cast<TEdit*>(d_->GetItemHandle(id));
    if (!e || !text) return;
    auto* line = qobject_cast<QLineEdit*>(widgetOf(e));
    // insert() goes through the edit's validator, as typing does.
    if (line) {
        line->setFocus(Qt::OtherFocusReason);
        QString add = toQt(text);
        // One character at a time, so a length limit stops the text where typing would.
        for (QChar ch : add) line->insert(QString(ch));
    }
}

void DialogDriver::SetCaret(int id, int start, int end) {
    if (auto* e = dynamic_cast<TEdit*>(d_->GetItemHandle(id))) e->SetSelection(start, end);
}

void DialogDriver::Click(int id) {
    HWND c = d_->GetItemHandle(id);
    if (auto* b = c ? qobject_cast<QAbstractButton*>(widgetOf(c)) : nullptr) b->click();
}

void DialogDriver::Select(int id, int index) {
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    auto* w = l ? qobject_cast<QListWidget*>(widgetOf(l)) : nullptr;
    if (!w || index < 0 || index >= w->count()) return;
    // Focus comes first, as a click on the item would give it.
    w->setFocus(Qt::MouseFocusReason);
    w->setCurrentRow(index);
}

void DialogDriver::DoubleClick(int id, int index) {
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    auto* w = l ? qobject_cast<QListWidget*>(widgetOf(l)) : nullptr;
    if (!w || index < 0 || index >= w->count()) return;
    Select(id, index);
    // The signal is emitted directly instead of through mouse events, after the item was selected
    // as the first click would.
    emit w->itemDoubleClicked(w->item(index));
}

void DialogDriver::Key(int vk, bool shift, bool ctrl) { pressKey(keyTarget(d_), vk, shift, ctrl, false); }

// ---- Script ------------------------------------------------------------

Script::Script() {
    ScriptState& s = state();
    // Constructing a Script clears steps, log and errors even while another lives, so nested
    // Scripts share one queue and restart it.
    ++s.active;
    modalAnswerer = &answerer;
    s.steps.clear();
    s.log.clear();
    s.errors.clear();
}

Script::~Script() {
    releaseScriptShift();
    // Only the last live Script drops the leftover steps and removes the answerer; log and errors
    // stay as they are.
    if (--state().active == 0) {
        state().steps.clear();
        modalAnswerer = nullptr;
    }
}

Script& Script::Dialog(std::function<void(DialogDriver&)> actions) {
    Step s;
    s.actions = std::move(actions);
    state().steps.push_back(std::move(s));
    return *this;
}

Script& Script::DialogButton(int id, bool shift) {
    return Dialog([id, shift](DialogDriver& d) {
        if (shift) {
            // Shift goes down inside the actions, after answerDialog released any earlier scripted
            // Shift, and stays until the next answer or the Script's end.
            setKeyDown(VK_SHIFT, true);
            state().shiftHeld = true;
        }
        d.Click(id);
    });
}

Script& Script::MessageBox(int answer, bool shift) {
    Step s;
    s.messageBox = true;
    s.answer = answer;
    s.shift = shift;
    state().steps.push_back(std::move(s));
    return *this;
}

std::size_t Script::Pending() const { return state().steps.size(); }
const std::vector<Seen>& Script::Log() const { return state().log; }
const std::vector<std::string>& Script::Errors() const { return state().errors; }


}  // namespace owltest
