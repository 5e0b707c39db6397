/*
 * Turns the toolkit's key and mouse events into device events and adds them to the list that
 * GetEvents returns. Both key handlers share one path that gathers the modifiers and translates
 * the key code. Mouse handling remembers the last position to report relative motion, and reports
 * button changes separately. Without an event list nothing is added.
 */
#include "zeConductorIODeviceManager.h"

#include "foundation/zeAbstract.h"
#include "foundation/zeDebug.h"
#include "objects/zeEvent.h"

// EVT_MOUSE_EVENTS delivers every kind of mouse event to one handler, so OnMouseEvent has to sort
// them itself.
wxBEGIN_EVENT_TABLE(zeConductorIODeviceManager, wxEvtHandler)
    EVT_MOUSE_EVENTS(zeConductorIODeviceManager::OnMouseEvent)
        EVT_KEY_DOWN(zeConductorIODeviceManager::OnKeyDown)
            EVT_KEY_UP(zeConductorIODeviceManager::OnKeyUp) wxEND_EVENT_TABLE()

                namespace
{
    const int DEVICE_KEYBOARD = 0;
    const int DEVICE_MOUSE = 1;
} // namespace

zeConductorIODeviceManager::zeConductorIODeviceManager() : m_LastMouseX(0), m_LastMouseY(0) {}

int zeConductorIODeviceManager::Modifiers(bool shift, bool control)
{
    // The two values share no bits, so adding them is the same as combining flags: Shift and
    // Control together give 195.
    return (shift ? 3 : 0) + (control ? 192 : 0);
}

// Returns -1 for a key without a translation. The modifiers are touched only for Num Lock.
int zeConductorIODeviceManager::TranslateKey(int code, int* modifiers)
{
    if (code == WXK_SHIFT)
        return 304;
    if (code == WXK_CONTROL)
        return 306;
    if (code >= 0 && code <= 7)
        return -1;
    // Letters arrive as capitals: 'A' is 65 and becomes 97, 'a'.
    if (code >= 'A' && code <= 'Z')
        return code + 32;
    if ((code >= 8 && code <= 64) || (code >= 91 && code <= 127))
        return code;
    // Numpad 3 becomes 259; F1 to F15 below become 282 to 296.
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        return code - WXK_NUMPAD0 + 256;
    if (code >= WXK_F1 && code <= WXK_F15)
        return code - WXK_F1 + 282;
    switch (code)
    {
        case WXK_LEFT:
            return 276;
        case WXK_UP:
            return 273;
        case WXK_RIGHT:
            return 275;
        case WXK_DOWN:
            return 274;
        // Replaces the Shift and Control value instead of adding to it.
        case WXK_NUMLOCK:
            *modifiers = 4096;
            return 300;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            return 280;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            return 281;
        case WXK_NUMPAD_ENTER:
            return 271;
        case WXK_NUMPAD_MULTIPLY:
            return 268;
        case WXK_NUMPAD_ADD:
            return 270;
        case WXK_NUMPAD_SUBTRACT:
            return 269;
        case WXK_NUMPAD_DECIMAL:
            return 266;
        case WXK_NUMPAD_DIVIDE:
            return 267;
        default:
            return -1;
    }
}

void zeConductorIODeviceManager::Key(wxKeyEvent& event, int code, const char* text)
{
    const int toolkitCode = event.GetKeyCode();
    // Traced before translation, so keys that are dropped below show up too.
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Push(zeText0(text) + IntToStr(toolkitCode));
    int modifiers = Modifiers(event.ShiftDown(), event.ControlDown());
    const int key = TranslateKey(toolkitCode, &modifiers);
    if (key < 0 || GetEvents() == nullptr)
        return;
    GetEvents()->Add(DEVICE_KEYBOARD, code, key, modifiers, 0, 0, nullptr);
}

void zeConductorIODeviceManager::OnKeyDown(wxKeyEvent& event)
{
    Key(event, KEY_DOWN, "keycode down: ");
}

void zeConductorIODeviceManager::OnKeyUp(wxKeyEvent& event)
{
    Key(event, KEY_UP, "keycode up: ");
}

void zeConductorIODeviceManager::OnMouseEvent(wxMouseEvent& event)
{
    const int x = event.GetX();
    const int y = event.GetY();
    zeEventList* events = GetEvents();
    if (event.Moving() || event.Dragging())
    {
        // From (100, 50) to (110, 45) this adds 10 and -5, then the new position.
        if (events != nullptr)
            events->Add(DEVICE_MOUSE, MOUSE_MOTION, x - m_LastMouseX, y - m_LastMouseY, x, y,
                        nullptr);
    }
    // Updated after the difference is taken, and for every mouse event, even without a list.
    m_LastMouseX = x;
    m_LastMouseY = y;
    int button = 0;
    if (event.LeftDown() || event.LeftUp())
        button = 1;
    else if (event.MiddleDown() || event.MiddleUp())
        button = 2;
    else if (event.RightDown() || event.RightUp())
        button = 3;
    // Still 0 for plain motion, so only button changes go on.
    if (button == 0 || events == nullptr)
        return;
    const bool down = event.LeftDown() || event.MiddleDown() || event.RightDown();
    events->Add(DEVICE_MOUSE, down ? MOUSE_BUTTON_DOWN : MOUSE_BUTTON_UP, button, x, y, 0, nullptr);
}
