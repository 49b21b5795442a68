/*
 * Shows a Windows-style message box with QMessageBox. The style's type bits choose the buttons and
 * their Qt roles, and its icon bits choose the icon. Each Qt button is paired with its Windows id,
 * so the click maps back to IDOK, IDNO and so on. When a modal answerer is set, it answers instead
 * and no box is shown. Both paths raise the dispatch gate while they run.
 */
#include "platform/owl/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/owl/framework_p.h"

namespace {

struct ButtonSpec {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
};

// Any type not listed, MB_OK included, gives a single OK button.
std::vector<ButtonSpec> buttonsFor(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort", QMessageBox::RejectRole}, {IDRETRY, "&Retry", QMessageBox::AcceptRole},
                {IDIGNORE, "&Ignore", QMessageBox::ActionRole}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes", QMessageBox::YesRole}, {IDNO, "&No", QMessageBox::NoRole},
                {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
    case MB_YESNO: return {{IDYES, "&Yes", QMessageBox::YesRole}, {IDNO, "&No", QMessageBox::NoRole}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
    default: return {{IDOK, "OK", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon iconFor(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    std::string t = text ? text : "";
    std::string c = caption ? caption : "Error";
    if (modalAnswerer) {
        TModalScope modal;
        return modalAnswerer->MessageBox(owner, t, c, style);
    }
    QWidget* parent = nullptr;
    // The box is parented to the owner's top-level window only when the owner is a live object
    // with a widget; otherwise it has no parent.
    if (TFramework::Alive(owner) && widgetOf(owner)) parent = widgetOf(owner)->window();
    QMessageBox box(iconFor(style), toQt(c), toQt(t), QMessageBox::NoButton, parent);
    const auto specs = buttonsFor(style);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const ButtonSpec& s : specs) buttons.emplace_back(box.addButton(QString::fromLatin1(s.text), s.role), s.id);
    // MB_DEFBUTTON2 makes the second button the default when there are two or more, so MB_YESNO |
    // MB_DEFBUTTON2 defaults to No; otherwise the first button is the default.
    std::size_t def = (style & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(static_cast<QPushButton*>(buttons[def].first));
    // Escape answers Cancel where there is one, else the only button.
    for (auto& b : buttons)
        if (b.second == IDCANCEL || buttons.size() == 1) box.setEscapeButton(b.first);
    {
        TModalScope modal;
        box.exec();
    }
    for (auto& b : buttons)
        if (box.clickedButton() == b.first) return b.second;
    // When no listed button was clicked, a one-button box answers with that button's id and any
    // other box answers IDCANCEL.
    return buttons.size() == 1 ? buttons[0].second : IDCANCEL;
}
