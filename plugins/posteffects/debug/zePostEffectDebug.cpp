/*
 * Measures the time between successive Draw calls and writes the resulting rate, the tick count,
 * the tempo angle and a time code over the picture. Init ties the parameter names to the numbers
 * Draw reads them by, so it has to succeed before the first Draw. Draw then picks a form of the
 * line that fits the picture, and the m_Fit fields carry that choice into the next frame. Update
 * works apart from this: it turns the frame's events into a text list that is read through a
 * getter and is not drawn.
 */
#include "zePostEffectDebug.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "render/zeFont.h"
#include "render/zeRenderManager.h"
#include "zeEffectFrame.h"

namespace
{

// Init uses these numbers both as parameter references and as indexes into s_Names, so a new entry
// goes before REF_COUNT and at the same position in both lists.
enum Ref
{
    ALPHA = 0,
    COLOR,
    SYNCRO,
    PHASE,
    FONT,
    REF_COUNT
};

const char* const s_Names[REF_COUNT] = {"alpha", "color", "syncro", "phase", "font"};

} // namespace

zePostEffectDebug::zePostEffectDebug()
    : m_LastTicks(0), m_PreviousTicks(0), m_Interval(0), m_FrameRate(0.0), m_RateSum(0.0),
      m_FrameCount(0)
{
    SetName("debug");
    SetType(ZE_ZOB_POSTEFFECT);
}

zePostEffectDebug::~zePostEffectDebug()
{
    Finish();
}

zeConfigDefinition* zePostEffectDebug::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    // The default packs three sub-values into one parameter; Draw reads the third, index 2, as the
    // size it asks for, here 32.
    def->Add("font", ZE_PARAM_FONT, FONT, zeValue("Default", "TXT", "0", "NUM", "32.0", "NUM"), "");
    return def;
}

bool zePostEffectDebug::Init()
{
    if (!PreInit())
        return false;
    for (int r = 0; r < REF_COUNT; r++)
        m_Config.DefineParamIndex(r, s_Names[r]);
    m_LastTicks = 0;
    m_FrameRate = 0.0;
    m_RateSum = 0.0;
    m_FrameCount = 0;
    ZEDebug2->Message("Debug initialized");
    return true;
}

bool zePostEffectDebug::Finish()
{
    return PreFinish();
}

void zePostEffectDebug::Update(zeEventList* events)
{
    m_EventSummary.Empty();
    m_EventSummary.Add("Events List:");
    if (events == nullptr)
        return;
    int count = 0;
    zeEventListLock lock(events);
    for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
    {
        if (e->m_iReserved3 == ZE_MESSAGE)
        {
            const zeMessage* m = static_cast<const zeMessage*>(e);
            m_EventSummary.Add(zeText0("Did:") + IntToStr(m->m_iDestinationZelvanId) +
                               "SrcId:" + IntToStr(m->m_iSourceZelvanId));
        }
        else
            m_EventSummary.Add(zeText0("Did:") + IntToStr(e->m_iDeviceId));
        count++;
    }
    // Entry 0 was added first as a placeholder because the count is known only after the walk;
    // with a null list it keeps the heading without a number.
    m_EventSummary.Set(0, zeText0("Events List:") + IntToStr(count));
}

void zePostEffectDebug::Draw(zeTempo* tempo, zeEffectState* parent)
{
    BeginDraw(tempo, parent);
    zeRenderManager* render = zeFrameRenderManager(*this);
    const int width = render != nullptr ? render->ScreenWidth() : 0;
    const int height = render != nullptr ? render->ScreenHeight() : 0;

    m_PreviousTicks = m_LastTicks;
    m_LastTicks = zeGetTicksAbsolute(false);
    // Unsigned subtraction keeps the interval right when the tick counter wraps: from 4294967290
    // to 5 gives 11.
    m_Interval = m_LastTicks - m_PreviousTicks;
    m_FrameRate = 1000.0 / static_cast<double>(m_Interval);
    m_RateSum += m_FrameRate;
    m_FrameCount++;
    // Sum and counter both restart here, so each text averages its own ten frames: five rates of
    // 50 and five of 60 sum to 550 and show 55.
    if (m_FrameCount % 10 == 0)
    {
        m_FrameRateText = zeText0("FPS = ") + FloatToStr(m_RateSum / 10.0);
        m_RateSum = 0.0;
        m_FrameCount = 0;
    }

    zeFont* configured = m_Config.Font(zeRef(FONT));

    PreDraw(tempo, parent);

    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);

    SetColor(m_Config[zeRef(COLOR)], m_Config[zeRef(ALPHA)], m_EffectState);

    const double angle = tempo != nullptr ? tempo->m_Angle : 0.0;
    const uint32_t ticks = zeGetTicks();
    m_StatusLine = StatusLine(m_FrameRateText, ticks, angle);
    m_LineSize = 0.0f;
    if (configured != nullptr)
    {
        zeFont font(*configured);
        const float asked =
            static_cast<float>(m_Config[zeRef(FONT)].GetValue(-1).GetSubValue(2).Int());
        const float margin = static_cast<float>(Margin(width, height));
        const float roomWidth = static_cast<float>(width) - 2.0f * margin;
        const float roomHeight = static_cast<float>(height) - 2.0f * margin;
        const auto fits = [&](const zeText0& text, float size)
        {
            return font.Advance(text, size) <= roomWidth &&
                   font.Ascent(size) + font.Descent(size) <= roomHeight;
        };
        const zeTextArray lines = StatusLines(m_FrameRateText, ticks, angle);
        int form = -1;
        float size = asked;
        // The form and size of the last frame while the picture and the
        // asked size stay and the line still fits: the face is then not
        // resized back and forth every frame.
        if (m_FitForm >= 0 && width == m_FitWidth && height == m_FitHeight && asked == m_FitAsked &&
            fits(lines.Get(static_cast<unsigned>(m_FitForm)), m_FitSize))
        {
            form = m_FitForm;
            size = m_FitSize;
        }
        for (unsigned i = 0; i < lines.Count() && form < 0; i++)
            if (fits(lines.Get(i), asked))
                form = static_cast<int>(i);
        // None fits at the asked size: the shortest form at the largest
        // whole size that fits (faces come in whole sizes), looked for from
        // the size its measures at the asked size scale to.
        if (form < 0)
        {
            const unsigned last = lines.Count() - 1;
            const float across = font.Advance(lines.Get(last), asked);
            const float up = font.Ascent(asked) + font.Descent(asked);
            float scale = 1.0f;
            if (across > 0.0f)
                scale = std::min(scale, roomWidth / across);
            if (up > 0.0f)
                scale = std::min(scale, roomHeight / up);
            // The shortest form has just failed at the asked size, so the start lies at least one
            // below it. Asked 32 with room for half the width gives a scale of 0.5 and a start of
            // 16; the loop then tries 16 down to 9, and if none fits form stays -1.
            const float start = std::min(std::floor(asked * scale), std::floor(asked) - 1.0f);
            for (size = start; size >= 1.0f && size > start - 8.0f; size -= 1.0f)
                if (fits(lines.Get(last), size))
                {
                    form = static_cast<int>(last);
                    break;
                }
        }
        // Stored even when form is -1, which makes the next frame search again. A short form once
        // chosen stays in use while it fits and the picture and asked size stay, even if a longer
        // one would fit by then.
        m_FitWidth = width;
        m_FitHeight = height;
        m_FitAsked = asked;
        m_FitForm = form;
        m_FitSize = size;
        const zeText0 chosen = form >= 0 ? lines.Get(static_cast<unsigned>(form)) : zeText0();
        if (chosen.Length() > 0 && roomWidth > 0.0f && roomHeight > 0.0f)
        {
            m_StatusLine = chosen;
            m_LineSize = size;
            m_LineX = margin;
            // Rounding the descent up keeps the lower parts of letters above the margin: margin 8
            // and descent 6.3 give a baseline of 15.
            m_LineY = margin + std::ceil(font.Descent(size));
            // The pixel-based renderers move from the raster position: the
            // corner, whatever an effect before left it at.
            glRasterPos2i(0, 0);
            font.Draw(m_LineX, m_LineY, m_StatusLine, size, 0, 1.0f, 1.0f, 0.0f);
        }
        else
            m_StatusLine = zeText0();
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

ZE_EFFECT_PLUGIN(PostEffect, zePostEffectDebugFactory, zePostEffectDebug)
