/*
 * Cross-fades an animated texture when its frame number jumps further than a set distance.
 * SetInterpolation stores the limits and loads three filters, and ActivateInterpolation switches
 * fading on once all three exist. For each drawn frame, NeedsInterpolation must come before
 * Interpolate: it detects a jump, copies the two end frames and starts the clock, while
 * Interpolate turns elapsed ticks into a progress value and runs the blend. The provider pointer
 * and the texture's two flags, active and interpolating, link these steps.
 */
#include "render/zeTextureInterpolation.h"

#include <cmath>

#include "foundation/zeDebug.h"
#include "foundation/zeTimer.h"
#include "render/zeTextureAnimated.h"

namespace
{

// Fetched anew by each method that needs it, so a provider set or removed takes effect at the next
// call.
zeTextureInterpolationPasses* s_pPasses = nullptr;

} // namespace

void zeTextureInterpolationPasses::SetProvider(zeTextureInterpolationPasses* passes)
{
    s_pPasses = passes;
}

zeTextureInterpolationPasses* zeTextureInterpolationPasses::GetProvider()
{
    return s_pPasses;
}

void zeTextureAnimated::SetInterpolation(unsigned int jump, unsigned int duration)
{
    m_InterpolationJump = jump;
    m_InterpolationDuration = duration;

    zeTextureInterpolationPasses* passes = zeTextureInterpolationPasses::GetProvider();
    // The limits are already stored here, so an early return loses only the filter loading, which
    // a later call can do.
    if (passes == nullptr || m_Width == 0)
        return;

    const zeText0& n = m_Name;
    // The interpolator comes last because its text names the outputs of the two copy filters as
    // its sources.
    const struct
    {
        zeTextureFilter** filter;
        zeText0 text;
        const char* message;
    } filters[] = {
        {&m_pCopyStart, n + " shaders/Copy.cfg " + n + "copyStart", "filter loaded m_pCopyStart"},
        {&m_pCopyEnd, n + " shaders/Copy.cfg " + n + "copyEnd", "filter loaded m_pCopyEnd"},
        {&m_pInterpolator, n + "copyStart " + n + "copyEnd shaders/TexInterpolator.cfg " + n,
         "filter loaded m_pInterpolator"},
    };
    for (const auto& f : filters)
    {
        if (*f.filter != nullptr)
            continue;
        // A filter that cannot be made stays absent: interpolation then cannot
        // be switched on, and a later call tries again.
        *f.filter = passes->LoadFilter(m_pResourceManager, f.text);
        if (*f.filter != nullptr)
            zeLogMessage(f.message);
        else
            zeLogError(zeText0("zeTextureAnimated::SetInterpolation > filter not loaded: ") +
                       f.text);
    }
}

int zeTextureAnimated::ActivateInterpolation(unsigned int on)
{
    if (on != 0 && m_pCopyStart != nullptr && m_pCopyEnd != nullptr && m_pInterpolator != nullptr)
        m_bInterpolationActive = 1;
    else
    {
        // Reached for a request to switch off and also for a request to switch on while a filter
        // is absent. Either way a running fade is dropped.
        m_bInterpolationActive = 0;
        m_bInterpolating = 0;
    }
    return m_bInterpolationActive;
}

bool zeTextureAnimated::NeedsInterpolation()
{
    if (m_bInterpolationActive == 0)
        return false;

    if (m_bInterpolating != 0)
    {
        // Interpolate has already drawn the blend at 1.0 by now, so the end frame is fully shown
        // before the fade stops.
        if (m_InterpolationPosition >= 1.0f)
        {
            m_InterpolationStart = 0;
            m_bInterpolating = 0;
        }
        return m_bInterpolating != 0;
    }

    // The difference is taken in double and made positive, so backward jumps count too. With a
    // jump limit of 5, going from 16 to 10 gives 6 and starts a fade, while 10 to 15 gives exactly
    // 5 and does not.
    const double distance =
        std::fabs(static_cast<double>(m_FrameNext) - static_cast<double>(m_FramePrevious));
    if (!(distance > static_cast<double>(m_InterpolationJump)))
        return false;

    zeTextureInterpolationPasses* passes = zeTextureInterpolationPasses::GetProvider();
    if (passes == nullptr)
        return false;

    // Saved before the copy passes run, because the frame pair is restored from these values
    // afterwards.
    m_FrameStart = m_FramePrevious;
    m_FrameEnd = m_FrameNext;
    // The copy passes read this texture by frame number: switched off, it
    // hands them plain frames.
    ActivateInterpolation(0);
    passes->Apply(m_pCopyStart, m_FrameStart, 1.0f, zeTextFilterParam());
    passes->Apply(m_pCopyEnd, m_FrameEnd, 1.0f, zeTextFilterParam());
    ActivateInterpolation(1);

    // Must follow ActivateInterpolation(0), which clears this flag.
    m_bInterpolating = 1;
    m_FramePrevious = m_FrameStart;
    m_FrameNext = m_FrameEnd;
    m_InterpolationPosition = 0.0f;
    m_InterpolationStart = zeGetTicks();
    return true;
}

bool zeTextureAnimated::Interpolate()
{
    zeTextureInterpolationPasses* passes = zeTextureInterpolationPasses::GetProvider();
    if (m_pInterpolator == nullptr || m_bInterpolationActive == 0 || m_bInterpolating == 0 ||
        passes == nullptr)
        return false;

    // A cross-fade of no duration is complete at once.
    float position = 1.0f;
    if (m_InterpolationDuration > 0)
    {
        // The unsigned 32-bit difference stays right when the tick counter wraps: a start of
        // 4294967290 and a current value of 10 give 16.
        const uint32_t elapsed = zeGetTicks() - m_InterpolationStart;
        // With a duration of 1000 ticks, 250 elapsed ticks give 0.25; 1200 give 1.2, which is cut
        // to 1.0 below.
        position = static_cast<float>(elapsed) / static_cast<float>(m_InterpolationDuration);
    }
    if (!(position > 0.0f))
        position = 0.0f;
    if (position > 1.0f)
        position = 1.0f;
    m_InterpolationPosition = position;

    // Starts from the filter's own parameters to keep its uniform locations, and changes only the
    // progress in this copy.
    zeTextFilterParam param = passes->GetTextFilterParam(m_pInterpolator);
    param.m_par_flt1 = position;
    zeLogMessage(zeText0("IP:") + FloatToStr(position) +
                 " Param par_flt1:" + FloatToStr(param.m_par_flt1) +
                 " Param UNIFORM ID:" + IntToStr(param.m_ParUniformIds[0]));
    // The float argument selects the Apply overload that takes a cycle value, not a frame number.
    passes->Apply(m_pInterpolator, position, 1.0f, param);
    return true;
}
