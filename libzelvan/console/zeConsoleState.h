// The console's run state: an effect state (the console's own tempo, alpha
// and tint) with the console mode, the image format of rendered session
// frames and the switches that the frame loop obeys. The console holds one;
// master effects receive a pointer to it and may flip its switches.
//
// Switches are 1 for on and -1 for off; master effects toggle them by
// negating them.
#ifndef ZE_CONSOLE_ZECONSOLESTATE_H
#define ZE_CONSOLE_ZECONSOLESTATE_H

#include <cstdint>

#include "foundation/zeText0.h"
#include "resources/zeEffectState.h"

enum zeConsoleMode : int32_t
{
    ZE_CONSOLE_LIVE = 0,
    ZE_CONSOLE_RECORD_SESSION = 1,
    ZE_CONSOLE_PLAY_SESSION = 2,
    ZE_CONSOLE_RENDER_SESSION = 3
};

class zeConsoleState : public zeEffectState
{
public:
    // Live, "JPGGOOD", every switch off, fps 30, lastframeticks 0,
    // frameticks 1, stepinterval 41.
    zeConsoleState();
    zeConsoleState(const zeConsoleState& other) = default;
    zeConsoleState& operator=(const zeConsoleState& other) = default;
    // Finish.
    ~zeConsoleState() override;

    // pause, auxswitch1 and framelimiter off, reinit and quit cleared, fps
    // 30, lastframeticks 0, frameticks 1, mode live; renderformat,
    // stereodraw, auxswitch2 and stepinterval stay. True.
    bool Init() override;
    // Init's resets without the mode. True.
    bool Finish() override;
    // {'mode': 'live','effectstate':{...}}
    zeText0& ToJSON() override;

    // "live", "recordsession", "playsession", "rendersession"; "" for any
    // other mode value.
    static const char* ModeText(int mode);

    int32_t mode;
    zeText0 renderformat;
    ZEswitch pause;
    ZEswitch auxswitch1;
    // Set to have the next Interaction restart the console.
    int8_t reinit;
    // Set to have the next Interaction end the host's frame loop.
    int8_t quit;
    ZEswitch framelimiter;
    uint32_t fps;
    uint32_t lastframeticks;
    uint32_t frameticks;
    ZEswitch stereodraw;
    ZEswitch auxswitch2;
    int32_t stepinterval;

private:
    void Reset();
};

#endif
