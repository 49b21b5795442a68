// Windows: Qt input as Windows messages (virtual-key codes, client
// coordinates, button state), painting with and without erasing, capture.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <vector>

#include "platform/owl/framework_p.h"
#include "support/owl_fixture.h"

namespace {

struct Msg {
    UINT msg;
    WPARAM w;
    LPARAM l;
    bool shiftDown;
};

class TProbe : public TWindow {
public:
    explicit TProbe(DWORD classStyle = 0) : TWindow(nullptr, "probe"), classStyle_(classStyle) {}
    DECLARE_RESPONSE_TABLE(TProbe);
    void GetWindowClass(WNDCLASS& wc) override {
        TWindow::GetWindowClass(wc);
        wc.style |= classStyle_;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOWTEXT + 1));
    }
    void Record(TMessage& m) { msgs.push_back({m.Message, m.WParam, m.LParam, GetKeyState(VK_SHIFT) < 0}); }
    void Paint(HDC dc, bool, const RECT&) override {
        ++paints;
        HBRUSH b = CreateSolidBrush(paintColor);
        RECT r{0, 0, 10, 10};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    std::vector<Msg> msgs;
    int paints = 0;
    COLORREF paintColor = RGB(255, 0, 0);
    DWORD classStyle_;
};
DEFINE_RESPONSE_TABLE(TProbe, TWindow)
    EV_MESSAGE(WM_KEYDOWN, Record),
    EV_MESSAGE(WM_SYSKEYDOWN, Record),
    EV_MESSAGE(WM_CHAR, Record),
    EV_MESSAGE(WM_LBUTTONDOWN, Record),
    EV_MESSAGE(WM_LBUTTONUP, Record),
    EV_MESSAGE(WM_LBUTTONDBLCLK, Record),
    EV_MESSAGE(WM_RBUTTONDOWN, Record),
    EV_MESSAGE(WM_MOUSEMOVE, Record),
END_RESPONSE_TABLE;

std::vector<WPARAM> keyDowns(const TProbe& p) {
    std::vector<WPARAM> out;
    for (const Msg& m : p.msgs)
        if (m.msg == WM_KEYDOWN) out.push_back(m.w);
    return out;
}

TEST(WindowInput, QtKeysArriveWithWindowsVirtualKeyCodes) {
    auto* w = ShowWindowObject(new TProbe);
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        quint32 scanCode;  // X11 key code, 0 when the platform gives none
        int vk;
    } cases[] = {
        {Qt::Key_Up, {}, 0, VK_UP},           {Qt::Key_Down, {}, 0, VK_DOWN},
        {Qt::Key_Left, {}, 0, VK_LEFT},       {Qt::Key_Right, {}, 0, VK_RIGHT},
        {Qt::Key_Space, {}, 0, VK_SPACE},     {Qt::Key_Home, {}, 0, VK_HOME},
        {Qt::Key_Return, {}, 0, VK_RETURN},   {Qt::Key_Enter, Qt::KeypadModifier, 0, VK_RETURN},
        {Qt::Key_Backspace, {}, 0, VK_BACK},  {Qt::Key_Escape, {}, 0, VK_ESCAPE},
        {Qt::Key_Backslash, {}, 0, 0xDC},     {Qt::Key_Slash, {}, 0, 0xBF},
        {Qt::Key_Comma, {}, 0, 0xBC},         {Qt::Key_Period, {}, 0, 0xBE},
        {Qt::Key_L, {}, 0, 0x4C},             {Qt::Key_T, Qt::ControlModifier, 0, 0x54},
        {Qt::Key_1, {}, 0, 0x31},             {Qt::Key_9, {}, 0, 0x39},
        {Qt::Key_F1, {}, 0, VK_F1},           {Qt::Key_F10, {}, 0, VK_F10},
        // Shift+digit keeps the digit's code, whatever character the layout gives.
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, 0x31},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 3 + 8, 0x32},  // Japanese Shift+2, by its key
        {Qt::Key_Question, Qt::ShiftModifier, 53 + 8, 0xBF},
        {Qt::Key_yen, {}, 124 + 8, 0xDC},
        {Qt::Key_2, Qt::KeypadModifier, 0, VK_NUMPAD0 + 2},
        // Letters by the character the layout gives the key, not by its US
        // position: German Z and Y, French A, Q, W and M.
        {Qt::Key_Z, {}, 21 + 8, 'Z'},         {Qt::Key_Y, Qt::ShiftModifier, 44 + 8, 'Y'},
        {Qt::Key_A, {}, 16 + 8, 'A'},         {Qt::Key_Q, Qt::ControlModifier, 30 + 8, 'Q'},
        {Qt::Key_W, {}, 44 + 8, 'W'},         {Qt::Key_M, {}, 39 + 8, 'M'},
        // French digits are shifted; unshifted the digit keys give é, &...:
        // the digit row keeps its digit codes either way.
        {Qt::Key_Ampersand, {}, 2 + 8, '1'},  {Qt::Key_Eacute, {}, 3 + 8, '2'},
        {Qt::Key_3, Qt::ShiftModifier, 4 + 8, '3'},
        // A layout without Latin letters keeps the US positions.
        {0x0419, {}, 16 + 8, 'Q'},
    };
    for (const Case& c : cases) {
        w->msgs.clear();
        QKeyEvent ev(QEvent::KeyPress, c.qtKey, c.mods, c.scanCode, 0, 0);
        QApplication::sendEvent(clientAreaOf(w), &ev);
        QKeyEvent up(QEvent::KeyRelease, c.qtKey, c.mods, c.scanCode, 0, 0);
        QApplication::sendEvent(clientAreaOf(w), &up);
        ASSERT_EQ(keyDowns(*w), std::vector<WPARAM>{static_cast<WPARAM>(c.vk)}) << "Qt key 0x" << std::hex << c.qtKey;
    }
    owltest::ReleaseAllKeys();
    delete w;
}

TEST(WindowInput, ShiftIsHeldDuringTheKeyAndCharactersFollowAsShiftJisBytes) {
    auto* w = ShowWindowObject(new TProbe);
    owltest::PressKey(w, '2', true);
    ASSERT_FALSE(w->msgs.empty());
    bool sawTwo = false;
    for (const Msg& m : w->msgs)
        if (m.msg == WM_KEYDOWN && m.w == '2') {
            sawTwo = true;
            EXPECT_TRUE(m.shiftDown);
        }
    EXPECT_TRUE(sawTwo);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // released again

    // With Alt a key is a system key: it never reaches the key-down response.
    w->msgs.clear();
    owltest::PressKey(w, 'D', false, false, true);
    EXPECT_TRUE(keyDowns(*w).empty());
    bool sysD = false;
    for (const Msg& m : w->msgs) sysD = sysD || (m.msg == WM_SYSKEYDOWN && m.w == 'D');
    EXPECT_TRUE(sysD);

    w->msgs.clear();
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("表"));
    QApplication::sendEvent(clientAreaOf(w), &ev);
    std::vector<WPARAM> chars;
    for (const Msg& m : w->msgs)
        if (m.msg == WM_CHAR) chars.push_back(m.w);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0x95, 0x5C}));  // 表 in Shift JIS, second byte "\"
    delete w;
}

TEST(WindowInput, MouseMessagesCarryClientCoordinatesAndButtonState) {
    for (DWORD style : {0u, static_cast<DWORD>(CS_DBLCLKS)}) {
        auto* w = ShowWindowObject(new TProbe(style));
        owltest::MouseDown(w, 30, 40, owltest::Button::Left, true);
        owltest::MouseMove(w, 35, 45, true);
        owltest::MouseUp(w, 35, 45);
        w->msgs.clear();
        owltest::DoubleClick(w, 7, 9);
        ASSERT_EQ(w->msgs.size(), 4u);
        UINT second = style ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        EXPECT_EQ(w->msgs[2].msg, second);
        EXPECT_EQ(LOWORD(w->msgs[2].l), 7);
        EXPECT_EQ(HIWORD(w->msgs[2].l), 9);
        EXPECT_EQ(w->msgs[2].w & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
        delete w;
    }
    auto* w = ShowWindowObject(new TProbe);
    owltest::MouseDown(w, 30, 40, owltest::Button::Left, true);
    ASSERT_EQ(w->msgs.size(), 1u);
    EXPECT_EQ(w->msgs[0].w, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    owltest::MouseMove(w, 31, 41, false, true);
    EXPECT_EQ(w->msgs.back().msg, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(w->msgs.back().w, static_cast<WPARAM>(MK_RBUTTON));

    EXPECT_EQ(SetCapture(w), nullptr);
    EXPECT_EQ(GetCapture(), w);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    HCURSOR drag = LoadCursor(nullptr, IDC_ICON);
    SetCursor(drag);
    EXPECT_EQ(CursorId(GetCursor()), IDC_ICON);
    delete w;
}

TEST(WindowPaint, InvalidateWithAndWithoutErase) {
    auto* w = ShowWindowObject(new TProbe);
    owltest::Image first = owltest::Grab(w);
    EXPECT_EQ(first.Pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(first.Pixel(50, 50), RGB(0, 0, 0));  // class background: the window text colour

    // Something drawn outside painting stays until an erase.
    HDC dc = GetDC(w);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT r{40, 40, 60, 60};
    FillRect(dc, &r, green);
    DeleteObject(green);
    ReleaseDC(w, dc);

    int before = w->paints;
    w->paintColor = RGB(0, 0, 255);
    InvalidateRect(w, nullptr, FALSE);
    owltest::Image kept = owltest::Grab(w);
    EXPECT_EQ(w->paints, before + 1);
    EXPECT_EQ(kept.Pixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(kept.Pixel(50, 50), RGB(0, 255, 0));

    InvalidateRect(w, nullptr, TRUE);
    owltest::Image erased = owltest::Grab(w);
    EXPECT_EQ(erased.Pixel(50, 50), RGB(0, 0, 0));

    // Only the invalid rectangle is painted.
    RECT small{100, 100, 120, 120};
    w->paintColor = RGB(255, 255, 0);
    InvalidateRect(w, &small, TRUE);
    owltest::Image part = owltest::Grab(w);
    EXPECT_EQ(part.Pixel(5, 5), RGB(0, 0, 255));
    delete w;
}

}  // namespace
