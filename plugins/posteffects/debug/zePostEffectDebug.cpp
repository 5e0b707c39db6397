#include "zePostEffectDebug.h"

#include <GL/glew.h>

#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "render/zeFont.h"
#include "render/zeRenderManager.h"
#include "zeEffectFrame.h"

namespace
{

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
    m_Interval = m_LastTicks - m_PreviousTicks;
    m_FrameRate = 1000.0 / static_cast<double>(m_Interval);
    m_RateSum += m_FrameRate;
    m_FrameCount++;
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
    m_StatusLine = StatusLine(m_FrameRateText, zeGetTicks(), angle);
    if (configured != nullptr)
    {
        zeFont font(*configured);
        const float size =
            static_cast<float>(m_Config[zeRef(FONT)].GetValue(-1).GetSubValue(2).Int());
        font.Draw(0.0f, 0.0f, m_StatusLine, size, 0, 1.0f, 1.0f, 0.0f);
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

ZE_EFFECT_PLUGIN(PostEffect, zePostEffectDebugFactory, zePostEffectDebug)
