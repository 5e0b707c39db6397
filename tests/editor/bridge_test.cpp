// The editor's keyboard and mouse: key and mouse events handed to the bridge
// become keyboard and mouse events of the system's numbering on its list.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <wx/event.h>

#include "objects/zeEvent.h"
#include "ze_log_util.h"
#include "zeConductorIODeviceManager.h"

using namespace zetest;

namespace
{

// One event as device id, device code and the four reserved fields in order. Keys use device 0
// with code 2 for a press and 3 for a release; the mouse uses device 1 with 4 for motion, 5 for
// button down and 6 for button up.
typedef std::array<int, 6> Row;

// Every event on the list, oldest first, then the list emptied.
std::vector<Row> Take(zeIODeviceManager& devices)
{
    std::vector<Row> rows;
    zeEventList* list = devices.GetEvents();
    while (list->First() != nullptr)
    {
        zeEvent* e = list->First();
        // The fields are copied before Delete, as the event must not be read after it. Deleting
        // the head also brings the next event to First and so ends the loop.
        rows.push_back({e->m_iDeviceId, e->m_iDeviceCode, e->m_iReserved0, e->m_iReserved1,
                        e->m_iReserved2, e->m_iReserved3});
        list->Delete(e);
    }
    return rows;
}

void Key(wxEvtHandler& handler, wxEventType type, int code, bool shift = false,
         bool control = false)
{
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetShiftDown(shift);
    event.SetControlDown(control);
    // ProcessEvent runs the handler before it returns, so the list can be read at once, without an
    // event loop.
    handler.ProcessEvent(event);
}

void Mouse(wxEvtHandler& handler, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    handler.ProcessEvent(event);
}

} // namespace

TEST(ConductorInput, KeysTranslateToTheSystemsCodes)
{
    zeConductorIODeviceManager devices;
    // Before the list exists, input is dropped.
    Key(devices, wxEVT_KEY_DOWN, 'A');
    ASSERT_TRUE(devices.Init());
    ASSERT_NE(devices.GetEvents(), nullptr);
    // Takes the lines logged so far, so that the log checked at the end comes from the table's
    // keys.
    TakeLog();

    struct Case
    {
        int code;
        bool shift;
        bool control;
        int key; // -1: no event
        // Shift gives 3 and control 192, both together 195. Num Lock gives 4096 even with shift
        // held, not 4099.
        int modifiers;
    };
    // Letters come in as capitals and go out as small letters whatever shift says: 'A' is 65 and
    // becomes 97. F1 to F15 run from 282 to 296, and F16 has no code. Both page-up keys share 280.
    const Case cases[] = {
        {'A', true, false, 97, 3},
        {'C', false, true, 99, 192},
        {'Z', true, true, 122, 195},
        {'1', false, false, '1', 0},
        {WXK_ESCAPE, false, false, 27, 0},
        {WXK_F1, false, false, 282, 0},
        {WXK_F15, false, false, 296, 0},
        {WXK_F16, false, false, -1, 0},
        {WXK_NUMPAD7, false, false, 263, 0},
        {WXK_NUMPAD_ENTER, false, false, 271, 0},
        {WXK_PAGEUP, false, false, 280, 0},
        {WXK_NUMPAD_PAGEUP, false, false, 280, 0},
        {WXK_NUMLOCK, true, false, 300, 4096},
        {WXK_SHIFT, true, false, 304, 3},
        {WXK_CONTROL, false, true, 306, 192},
        {WXK_LEFT, false, false, 276, 0},
        {WXK_UP, false, false, 273, 0},
        {WXK_ALT, false, false, -1, 0},
        {WXK_HOME, false, false, -1, 0},
        {WXK_INSERT, false, false, -1, 0},
        {WXK_NUMPAD_LEFT, false, false, -1, 0},
        {5, false, false, -1, 0},
    };
    for (const Case& c : cases)
    {
        Key(devices, wxEVT_KEY_DOWN, c.code, c.shift, c.control);
        Key(devices, wxEVT_KEY_UP, c.code, c.shift, c.control);
        const std::vector<Row> rows = Take(devices);
        if (c.key < 0)
        {
            EXPECT_TRUE(rows.empty()) << c.code;
            continue;
        }
        EXPECT_EQ(rows, (std::vector<Row>{{0, 2, c.key, c.modifiers, 0, 0},
                                          {0, 3, c.key, c.modifiers, 0, 0}}))
            << c.code;
    }
    // Every key is logged, with or without an event.
    const std::vector<std::string> log = TakeLog();
    // The log shows the code as it came in, 65 for 'A', not the translated 97.
    EXPECT_TRUE(LoggedExactly(log, "keycode down: 65"));
    EXPECT_TRUE(LoggedExactly(log, "keycode up: " + std::to_string(WXK_ALT)));
}

TEST(ConductorInput, MouseMotionIsMeasuredFromTheLastEvent)
{
    zeConductorIODeviceManager devices;
    ASSERT_TRUE(devices.Init());
    Mouse(devices, wxEVT_MOTION, 10, 10);
    Mouse(devices, wxEVT_MOTION, 15, 8);
    // A double click adds no event but still moves the remembered position: the next motion to 31,
    // 42 is measured from 30, 40 and gives 1, 2.
    Mouse(devices, wxEVT_LEFT_DCLICK, 30, 40);
    Mouse(devices, wxEVT_MOTION, 31, 42);
    Mouse(devices, wxEVT_LEFT_DOWN, 31, 42);
    Mouse(devices, wxEVT_MIDDLE_UP, 5, 6);
    Mouse(devices, wxEVT_RIGHT_UP, 100, 50);
    Mouse(devices, wxEVT_MOUSEWHEEL, 1, 2);
    // Motion rows hold the step and then the position; the first step is counted from 0, 0. Button
    // rows hold the button, 1 left, 2 middle or 3 right, and then the position.
    EXPECT_EQ(Take(devices), (std::vector<Row>{{1, 4, 10, 10, 10, 10},
                                               {1, 4, 5, -2, 15, 8},
                                               {1, 4, 1, 2, 31, 42},
                                               {1, 5, 1, 31, 42, 0},
                                               {1, 6, 2, 5, 6, 0},
                                               {1, 6, 3, 100, 50, 0}}));
    // The wheel event at 1, 2 has no row either, yet it replaced the 100 left by the right button.
    EXPECT_EQ(devices.GetLastMouseX(), 1);
}
