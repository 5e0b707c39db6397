// debug: a post-effect that writes one status line at the lower left of the
// output, a margin clear of its edges, in the font, colour and size of its
// parameters:
//   FPS = <average of the last ten frames> ticks: <ten-digit tick count>
//   ang: <tempo angle> timecode: <minutes>:<seconds>:<frames at 25 fps>
// In a picture too narrow for the whole line it leaves fields out, and
// then makes the text smaller, so that what it writes stays inside.
// It draws over the frame and changes nothing the effects drew. The console
// starts it as soon as it has created it.
#ifndef ZE_PLUGINS_ZEPOSTEFFECTDEBUG_H
#define ZE_PLUGINS_ZEPOSTEFFECTDEBUG_H

#include <algorithm>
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
        return rate + " ticks: " + IntToStr(static_cast<int>(ticks), 10) +
               " ang: " + FloatToStr(static_cast<float>(angle)) + " timecode: " + TimeCode(ticks);
    }
    // "<minutes>:<seconds>:<frames>", two digits each at least.
    static zeText0 TimeCode(uint32_t ticks)
    {
        const uint32_t minutes = ticks / 60000u;
        const uint32_t seconds = (ticks % 60000u) / 1000u;
        const uint32_t frames = (ticks % 1000u) * 25u / 1000u;
        return IntToStr(static_cast<int>(minutes), 2) + ":" +
               IntToStr(static_cast<int>(seconds), 2) + ":" + IntToStr(static_cast<int>(frames), 2);
    }
    // The line and its shorter forms for a narrow picture, longest first:
    // the whole line, without the tick count, without the angle as well,
    // and the time code alone.
    static zeTextArray StatusLines(const zeText0& rate, uint32_t ticks, double angle)
    {
        const zeText0 time = zeText0("timecode: ") + TimeCode(ticks);
        const zeText0 lead = rate.Length() > 0 ? rate + " " : zeText0();
        zeTextArray lines;
        lines.Add(StatusLine(rate, ticks, angle));
        lines.Add(lead + "ang: " + FloatToStr(static_cast<float>(angle)) + " " + time);
        lines.Add(lead + time);
        lines.Add(TimeCode(ticks));
        return lines;
    }

    // The gap the line keeps from every edge of a picture of that size.
    static int Margin(int width, int height)
    {
        return std::clamp(std::min(width, height) / 40, 2, 8);
    }

    // Where and how large the last Draw wrote its line: the left end and the
    // baseline in pixels from the picture's lower left corner, and the font
    // size. The line lies inside the picture, a margin clear of its edges:
    // where the whole line does not fit at the font's size a shorter form
    // is drawn, and where none fits the shortest is drawn smaller (nothing
    // is drawn, and the line is empty, where not even that fits).
    float GetLineX() const { return m_LineX; }
    float GetLineY() const { return m_LineY; }
    float GetLineSize() const { return m_LineSize; }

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
    float m_LineX = 0.0f;
    float m_LineY = 0.0f;
    float m_LineSize = 0.0f;
    // The picture, the asked size, the form chosen (-1 none) and its size,
    // of the last frame.
    int m_FitWidth = 0;
    int m_FitHeight = 0;
    float m_FitAsked = 0.0f;
    int m_FitForm = -1;
    float m_FitSize = 0.0f;
};

#endif
