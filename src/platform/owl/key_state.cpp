#include "platform/owl/key_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <chrono>

#include "platform/owl/framework_p.h"

namespace {

unsigned char g_keys[256];  // bit 0x80 down, bit 0x01 toggled

struct KeyPair {
    int qt;
    int vk;
};

// Keys whose code does not depend on the keyboard layout's characters.
const KeyPair kFixedKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Help, VK_HELP},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Clear, VK_CLEAR},
};

// Punctuation by its character on a US layout, shifted or not.
const KeyPair kOemKeys[] = {
    {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS}, {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2}, {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_Bar, VK_OEM_5}, {Qt::Key_yen, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits of a US layout: the digit key's own code.
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

// The physical keys of the main block by Linux input code (X11 and Wayland
// report it + 8 as the native scan code), by their US positions: digits and
// punctuation keep their Windows code whatever Shift does to their character.
int vkOfScanCode(quint32 code) {
    if (code < 8) return 0;
    static const int table[] = {
        /* 0 */ 0, 0, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, 0, 0,
        /* 16 */ 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, 0, 0,
        /* 30 */ 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3, 0, VK_OEM_5,
        /* 44 */ 'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2,
    };
    quint32 evdev = code - 8;
    if (evdev < sizeof table / sizeof table[0]) return table[evdev];
    if (evdev == 86 || evdev == 89) return VK_OEM_102;  // ISO extra key, Japanese "ro"
    if (evdev == 124) return VK_OEM_5;                  // Japanese yen
    return 0;
}

}  // namespace

int virtualKeyOf(const QKeyEvent* e) {
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    for (const KeyPair& p : kFixedKeys)
        if (p.qt == key) return p.vk;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    // A letter is the key that types it on the active layout (German Z and
    // Y, French A and Q trade places); every other key of the main block
    // keeps its position's code, so the digit row gives digits on layouts
    // that type them only with Shift, and a layout without Latin letters
    // uses the US positions.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (!keypad)
        if (int vk = vkOfScanCode(e->nativeScanCode())) return vk;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    for (const KeyPair& p : kOemKeys)
        if (p.qt == key) return p.vk;
    return 0;
}

int qtKeyOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    for (const KeyPair& p : kFixedKeys)
        if (p.vk == vk) return p.qt;
    for (const KeyPair& p : kOemKeys)
        if (p.vk == vk) return p.qt;
    return 0;
}

WPARAM mouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    WPARAM k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

void setKeyDown(int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    if (down) {
        if (!(g_keys[vk] & 0x80)) g_keys[vk] ^= 0x01;
        g_keys[vk] |= 0x80;
    } else {
        g_keys[vk] &= static_cast<unsigned char>(~0x80);
    }
}

void recordKeyEvent(const QKeyEvent* e, bool down) {
    if (e->isAutoRepeat() && !down) return;
    if (int vk = virtualKeyOf(e)) setKeyDown(vk, down);
    // The modifiers as the event reports them (a press of Shift made before
    // the window had the focus is seen this way too).
    Qt::KeyboardModifiers m = e->modifiers();
    if (e->key() != Qt::Key_Shift) setKeyDown(VK_SHIFT, m & Qt::ShiftModifier);
    if (e->key() != Qt::Key_Control) setKeyDown(VK_CONTROL, m & Qt::ControlModifier);
    if (e->key() != Qt::Key_Alt) setKeyDown(VK_MENU, m & Qt::AltModifier);
}

namespace {

// A long response asks for Escape or Shift between small steps, tens of
// thousands of times a second when the steps are files. Taking the window
// system's events at every ask would cost more than the steps themselves (a
// repaint of what changed since the last, and a long list lays out all its
// lines again): they are taken when 20 ms have gone since they were last
// taken, and at every 512th ask in any case, so that a key is seen at once
// by a slow loop and within a bounded number of asks by a fast one.
void takeEventsNow() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    static unsigned asks = 0;
    const Clock::time_point now = Clock::now();
    if (++asks < 512 && now - last < std::chrono::milliseconds(20)) return;
    asks = 0;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    last = Clock::now();
}

}  // namespace

short GetKeyState(int vk) {
    if (!TFramework::CanDispatch() && QCoreApplication::instance()) takeEventsNow();
    if (vk <= 0 || vk > 255) return 0;
    if (vk == VK_ESCAPE && runEnding()) return static_cast<short>(0x8000);
    short s = 0;
    if (g_keys[vk] & 0x80) s = static_cast<short>(0x8000 | s);
    if (g_keys[vk] & 0x01) s = static_cast<short>(s | 0x0001);
    return s;
}
