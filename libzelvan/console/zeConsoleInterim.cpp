// Interim forms of the start-up animation and of the clock start, enough for
// a host program to start a project: the animation only fades its background
// from white to black on the stepped clock.
#include <GL/glew.h>

#include "console/zeConsole.h"
#include "foundation/zeTimer.h"

bool zeConsole::TestScreen(zeDisplay const& display)
{
    (void)display;
    m_ConsoleState.stepinterval = 40;
    const float t = static_cast<float>(zeGetTicksAbsoluteStep(40)) / 40.0f / 120.0f;
    glClearColor(1.0f - t, 1.0f - t, 1.0f - t, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return false;
}

void zeConsole::ConsolePlay()
{
    if (m_ConsoleState.tempo.State() != ZE_TIMER_PLAYING)
        m_ConsoleState.tempo.Start();
    if (zeGetTimerState() == ZE_TIMER_PAUSED)
        zeContinueTimer();
    else
        zeStartTimer();
}
