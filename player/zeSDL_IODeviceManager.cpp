/*
 * Turns SDL's queued events into entries of the shared event list and into resize and close flags
 * for two windows. PollEvents pops the queue until it is empty and hands the events one by one to
 * HandleEvent, which also works when called directly. The list comes from the base Init, so
 * InitSDLInput has to run first; while GetEvents gives null, key and mouse events are counted and
 * then lost. Window events are matched against the two window ids, which the player has to set.
 * The flags are raised here and cleared nowhere but in the constructor, so lowering them is left
 * to whoever reads them.
 */
#include "zeSDL_IODeviceManager.h"

#include <iostream>

#include "foundation/zeText0.h"
#include "objects/zeEvent.h"

namespace
{

constexpr int kKeyboardDevice = 0;
constexpr int kMouseDevice = 1;

bool DroppedKey(SDL_Keycode key)
{
    // Tested for presses and releases alike, so the list does not receive a release without its
    // press.
    return key == SDLK_TAB || key == SDLK_LALT || key == SDLK_RALT;
}

} // namespace

zeSDL_IODeviceManager::zeSDL_IODeviceManager()
    : m_PolledEvents(0), m_OutputWindowID(static_cast<uint32_t>(-1)),
      m_PreviewWindowID(static_cast<uint32_t>(-1)), m_bOutputResized(false), m_bOutputClose(false),
      m_bPreviewResized(false), m_bPreviewClose(false)
{
}

zeSDL_IODeviceManager::~zeSDL_IODeviceManager() {}

bool zeSDL_IODeviceManager::InitSDLInput(int unused)
{
    (void)unused;
    m_PolledEvents = 0;
    // SDL leaves this event type off by default. Once enabled, such events reach HandleEvent's
    // default case, where they add to the count and do nothing else.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const int joystick = SDL_JoystickEventState(SDL_QUERY);
    zeLogMessage(zeText0("Joystick events:") + IntToStr(joystick));
    zeIODeviceManager::Init();
    m_bInitialized = true;
    return true;
}

void zeSDL_IODeviceManager::PollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event);
}

void zeSDL_IODeviceManager::HandleEvent(const SDL_Event& event)
{
    // Counted before the switch, so ignored event types and dropped keys count too.
    m_PolledEvents++;
    zeEventList* events = GetEvents();
    switch (event.type)
    {
        case SDL_WINDOWEVENT:
            // SDL sends RESIZED for a change from outside, such as the user dragging the border; a
            // size set through SDL's own calls is not reported by it.
            if (event.window.event == SDL_WINDOWEVENT_RESIZED)
            {
                if (event.window.windowID == m_OutputWindowID)
                    m_bOutputResized = true;
                if (event.window.windowID == m_PreviewWindowID)
                    m_bPreviewResized = true;
            }
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                if (event.window.windowID == m_OutputWindowID)
                    m_bOutputClose = true;
                if (event.window.windowID == m_PreviewWindowID)
                    m_bPreviewClose = true;
            }
            break;
        case SDL_QUIT:
            // An interrupt or termination signal (or the last window gone):
            // the program ends as when its output window is closed.
            m_bOutputClose = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats SDL_KEYDOWN while a key is held and the repeat field is not looked at,
            // so a held key appends several 768 entries before its one 769.
            if (events != nullptr && !DroppedKey(event.key.keysym.sym))
                events->Add(kKeyboardDevice, event.type == SDL_KEYDOWN ? 768 : 769,
                            static_cast<int>(event.key.keysym.sym),
                            static_cast<int>(static_cast<uint16_t>(event.key.keysym.mod)), 0, 0,
                            nullptr);
            break;
        case SDL_MOUSEMOTION:
            if (events != nullptr)
                events->Add(kMouseDevice, 1024, event.motion.xrel, event.motion.yrel,
                            event.motion.x, event.motion.y, nullptr);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL numbers the left button 1, so a left press at (10, 20) appends 1, 1025, 1, 10,
            // 20, 0.
            if (events != nullptr)
                events->Add(kMouseDevice, event.type == SDL_MOUSEBUTTONDOWN ? 1025 : 1026,
                            static_cast<int>(event.button.button), event.button.x, event.button.y,
                            0, nullptr);
            break;
        case SDL_JOYAXISMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            std::cout << "Joystick event" << std::endl;
            break;
        case SDL_JOYDEVICEADDED:
        {
            // SDL delivers axis, hat and button events just for joysticks that are open, so
            // without the open below the cases above would stay silent.
            const int count = SDL_NumJoysticks();
            (void)SDL_JoystickNameForIndex(0);
            // SDL keeps one reference per open; SDL_Quit closes them all.
            if (count > 0)
                (void)SDL_JoystickOpen(0);
            break;
        }
        default:
            break;
    }
}
