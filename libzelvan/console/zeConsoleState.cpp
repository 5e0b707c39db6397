/*
 * Gives the console's run state its starting values, returns most of them to those values through
 * one Reset shared by Init and Finish, and writes the mode with the inherited effect state as
 * text.
 */
#include "console/zeConsoleState.h"

zeConsoleState::zeConsoleState()
    : mode(ZE_CONSOLE_LIVE), renderformat("JPGGOOD"), pause(ZE_OFF), auxswitch1(ZE_OFF), reinit(0),
      quit(0), framelimiter(ZE_OFF), fps(30), lastframeticks(0), frameticks(1), stereodraw(ZE_OFF),
      auxswitch2(ZE_OFF), stepinterval(41)
{
}

zeConsoleState::~zeConsoleState()
{
    zeConsoleState::Finish();
}

void zeConsoleState::Reset()
{
    pause = ZE_OFF;
    auxswitch1 = ZE_OFF;
    framelimiter = ZE_OFF;
    reinit = 0;
    quit = 0;
    fps = 30;
    lastframeticks = 0;
    frameticks = 1;
}

bool zeConsoleState::Init()
{
    Reset();
    mode = ZE_CONSOLE_LIVE;
    return true;
}

bool zeConsoleState::Finish()
{
    Reset();
    return true;
}

const char* zeConsoleState::ModeText(int m)
{
    switch (m)
    {
        case ZE_CONSOLE_LIVE:
            return "live";
        case ZE_CONSOLE_RECORD_SESSION:
            return "recordsession";
        case ZE_CONSOLE_PLAY_SESSION:
            return "playsession";
        case ZE_CONSOLE_RENDER_SESSION:
            return "rendersession";
        default:
            return "";
    }
}

zeText0& zeConsoleState::ToJSON()
{
    // The base class's text is copied into a local before m_JSON, an inherited member, is
    // overwritten. The returned reference shows the new text after the next call.
    const zeText0 effectstate = zeEffectState::ToJSON();
    m_JSON = zeText0("{'mode': '") + ModeText(mode) + "','effectstate':" + effectstate + "}";
    return m_JSON;
}
