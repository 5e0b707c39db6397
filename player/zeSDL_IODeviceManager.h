// The player's device manager: each frame, when the console updates its
// devices, it drains SDL's event queue into the shared event list and notes
// which of the player's two windows was resized or asked to close.
//
// Events appended (device id, code, value 0..3, pointer):
//   key down       0, 768,  key symbol, modifiers (16 bits), 0, 0, null
//   key up         0, 769,  key symbol, modifiers, 0, 0, null
//   mouse motion   1, 1024, relative x, relative y, x, y, null
//   button down    1, 1025, button, x, y, 0, null
//   button up      1, 1026, button, x, y, 0, null
// Tab and the two Alt keys are dropped (they belong to the window system).
// Positions are window pixels as SDL reports them.
//
// Window ids are -1 until the player sets them; -1 matches no SDL window.
// The close flags are also raised for the output window by SDL's quit
// request, which is how an interrupt (Ctrl-C) or a termination signal
// reaches the program.
//
// Runs on the frame-loop thread only.
#ifndef ZE_PLAYER_ZESDL_IODEVICEMANAGER_H
#define ZE_PLAYER_ZESDL_IODEVICEMANAGER_H

#include <cstdint>

#include <SDL.h>

#include "objects/zeIODeviceManager.h"

class zeSDL_IODeviceManager : public zeIODeviceManager
{
public:
    // Both window ids -1, every flag clear.
    zeSDL_IODeviceManager();
    ~zeSDL_IODeviceManager() override;

    zeSDL_IODeviceManager(const zeSDL_IODeviceManager&) = delete;
    zeSDL_IODeviceManager& operator=(const zeSDL_IODeviceManager&) = delete;

    // Drains SDL's queue (see above).
    void PollEvents() override;
    // The argument is not used. Counts polled events from 0, turns on SDL's
    // window-manager events, logs the joystick event state, creates the event
    // list (the base Init) and marks the manager initialized. True.
    virtual bool InitSDLInput(int unused);

    // Handles one SDL event as PollEvents does (the event is counted).
    void HandleEvent(const SDL_Event& event);

    int32_t m_PolledEvents;
    uint32_t m_OutputWindowID;
    uint32_t m_PreviewWindowID;
    bool m_bOutputResized;
    bool m_bOutputClose;
    bool m_bPreviewResized;
    bool m_bPreviewClose;
};

#endif
