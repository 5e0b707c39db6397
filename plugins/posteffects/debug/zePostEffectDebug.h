// debug: a post-effect that writes one status line at the lower left of the
// output, in the font, colour and size of its parameters:
//   FPS = <average of the last ten frames> ticks: <ten-digit tick count>
//   ang: <tempo angle> timecode: <minutes>:<seconds>:<frames at 25 fps>
// It draws over the frame and changes nothing the effects drew. The console
// starts it as soon as it has created it.
#ifndef ZE_PLUGINS_ZEPOSTEFFECTDEBUG_H
#define ZE_PLUGINS_ZEPOSTEFFECTDEBUG_H

#include <cstdint>

#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "resources/zeEffect.h"

class zePostEffectDebug : public zePostEffect
{
public:
    zePostEffectDebug();
    ~zePostEffectDebug() override;

    bool Init() override;
    bool Finish() override;
    // Rebuilds the event summary from the frame's events; the object base's
    // data flow and the script's "Update" do not run for this overlay.
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;

    // The line drawn by the last Draw.
    const zeText0& GetStatusLine() const { return m_StatusLine; }
    // "Events List:<n>", then one text per event of the last Update.
    const zeTextArray& GetEventSummary() const { return m_EventSummary; }

    // The status line's text for a frame-rate text, a tick count and an
    // angle: the time code counts minutes, seconds and frames at 25 per
    // second (minutes are not limited to two digits).
    static zeText0 StatusLine(const zeText0& rate, uint32_t ticks, double angle)
    {
        const uint32_t minutes = ticks / 60000u;
        const uint32_t seconds = (ticks % 60000u) / 1000u;
        const uint32_t frames = (ticks % 1000u) * 25u / 1000u;
        return rate + " ticks: " + IntToStr(static_cast<int>(ticks), 10) +
               " ang: " + FloatToStr(static_cast<float>(angle)) +
               " timecode: " + IntToStr(static_cast<int>(minutes), 2) + ":" +
               IntToStr(static_cast<int>(seconds), 2) + ":" + IntToStr(static_cast<int>(frames), 2);
    }

private:
    zeTextArray m_EventSummary;
    uint32_t m_LastTicks;
    uint32_t m_PreviousTicks;
    uint32_t m_Interval;
    double m_FrameRate;
    double m_RateSum;
    int32_t m_FrameCount;
    zeText0 m_FrameRateText;
    zeText0 m_StatusLine;
};

#endif
