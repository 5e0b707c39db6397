// The editor's keyboard and mouse: key and mouse events of the output canvas
// become keyboard (device 0) and mouse (device 1) events on the device
// manager's event list, in the system's own key and event numbering, where
// the console's next frame reads them.
#ifndef ZE_EDITOR_ZECONDUCTORIODEVICEMANAGER_H
#define ZE_EDITOR_ZECONDUCTORIODEVICEMANAGER_H

#include <wx/event.h>

#include "objects/zeIODeviceManager.h"

class zeConductorIODeviceManager : public wxEvtHandler, public zeIODeviceManager
{
public:
    zeConductorIODeviceManager();

    // Event codes of the system's input numbering.
    enum
    {
        KEY_DOWN = 2,
        KEY_UP = 3,
        MOUSE_MOTION = 4,
        MOUSE_BUTTON_DOWN = 5,
        MOUSE_BUTTON_UP = 6
    };

    // The system's key code of a toolkit key code; -1 for keys the system has
    // no code for. *modifiers becomes 4096 for num lock.
    static int TranslateKey(int toolkitCode, int* modifiers);
    // 3 with shift, + 192 with control.
    static int Modifiers(bool shift, bool control);

    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    // The input is queued by the handlers already.
    void PollEvents() override {}

    int GetLastMouseX() const { return m_LastMouseX; }
    int GetLastMouseY() const { return m_LastMouseY; }

private:
    void Key(wxKeyEvent& event, int code, const char* text);

    int m_LastMouseX;
    int m_LastMouseY;

    wxDECLARE_EVENT_TABLE();
};

#endif
