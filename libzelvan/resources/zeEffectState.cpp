#include "resources/zeEffectState.h"

#include <cmath>
#include <cstdlib>

#include <tinyxml.h>

#include "foundation/zeCommon.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeTimer.h"

namespace
{

// The C conversions of an attribute's text; a missing attribute reads as 0.
int AttrInt(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text != nullptr ? std::atoi(text) : 0;
}

double AttrDouble(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text != nullptr ? std::atof(text) : 0.0;
}

ZEswitch AttrSwitch(const TiXmlElement* element, const char* name)
{
    return static_cast<ZEswitch>(AttrInt(element, name));
}

zeText0 SwitchStr(ZEswitch s)
{
    return IntToStr(static_cast<int>(s));
}

// Truncates toward zero into a 16-bit signed number (wrapping as such a
// number does) and clamps to [0, max].
short ToChannel(float x, short max)
{
    if (!std::isfinite(x) || x >= 2147483648.0f || x <= -2147483648.0f)
        return 0;
    int value = static_cast<short>(static_cast<uint16_t>(static_cast<int32_t>(x)));
    if (value > max)
        value = max;
    if (value < 0)
        value = 0;
    return static_cast<short>(value);
}

} // namespace

zeEffectState::zeEffectState()
{
    Init();
}

zeEffectState::zeEffectState(const zeEffectState& other) : zeZobState(other)
{
    Init();
    operator=(other);
}

zeEffectState& zeEffectState::operator=(const zeEffectState& other)
{
    if (this == &other)
        return *this;
    zeZobState::operator=(other);
    on = other.on;
    synchronized = other.synchronized;
    enabled = other.enabled;
    magnitude = other.magnitude;
    amplitude = other.amplitude;
    alpha = other.alpha;
    tintr = other.tintr;
    tintg = other.tintg;
    tintb = other.tintb;
    tint = other.tint;
    tintc = other.tintc;
    tints = other.tints;
    stereo = other.stereo;
    stereoside = other.stereoside;
    fulldebug = other.fulldebug;
    tempo = other.tempo;
    mousex = other.mousex;
    mousey = other.mousey;
    mousefactor = other.mousefactor;
    return *this;
}

zeEffectState::~zeEffectState() {}

bool zeEffectState::Init()
{
    tempo.Init();
    on = -1;
    synchronized = 1;
    enabled = 1;
    magnitude = 1.0f;
    amplitude = 1.0f;
    alpha = 1.0f;
    tint = 1.0f;
    tintr = 1.0f;
    tintg = 1.0f;
    tintb = 1.0f;
    tintc = 0.0f;
    tints = 0.0f;
    fulldebug = -1;
    stereo = -1;
    stereoside = 0;
    mousex = 0.0f;
    mousey = 0.0f;
    mousefactor = 0.0f;
    return true;
}

bool zeEffectState::Init(ZEswitch debug)
{
    Init();
    fulldebug = debug;
    return true;
}

void zeEffectState::SetColorRGB(float r, float g, float b)
{
    tintr = r;
    tintg = g;
    tintb = b;
}

void zeEffectState::SetColorCSV(float c, float s, float v)
{
    tintc = c;
    tints = s;
    tint = v;
    CSV2RGB();
}

void zeEffectState::CSV2RGB()
{
    const short h = ToChannel(tintc * 360.0f, 360);
    const short s = ToChannel(tints * 255.0f, 255);
    const short v = ToChannel(tint * 255.0f, 255);
    HSVtoRGB(h, s, v, &tintr, &tintg, &tintb);
}

zeText0& zeEffectState::ToJSON()
{
    const uint32_t duration = tempo.Duration();
    const double angle = tempo.getTempo();
    zeText0 json = "{";
    json += zeText0("'activated': '") + SwitchStr(m_Activated) + "'";
    json += zeText0(",'selected': '") + SwitchStr(m_Selected) + "'";
    json += ",'tempo': {";
    json += zeText0("'tempo': '") + FloatToStr(angle) + "'";
    json += zeText0(",'syncro': '") + FloatToStr(tempo.m_Syncro) + "'";
    json += zeText0(",'delta': '") + FloatToStr(tempo.m_Delta) + "'";
    json += zeText0(",'duration': '") + IntToStr(static_cast<long>(duration)) + "'";
    json += zeText0(",'state': '") + tempo.StateToStr() + "'";
    json += zeText0(",'started': '") + IntToStr(tempo.Started() ? 1 : 0) + "'";
    json += zeText0(",'factor': '") + FloatToStr(tempo.m_Factor) + "'";
    json += zeText0(",'globaltimer_state': '") + zeGetTimerStateStr() + "'";
    json += zeText0(",'globaltimer_duration': '") +
            IntToStr(static_cast<unsigned long>(zeGetDuration())) + "'";
    json += "}";
    json += zeText0(",'on': '") + SwitchStr(on) + "'";
    json += zeText0(",'synchronized': '") + SwitchStr(synchronized) + "'";
    json += zeText0(",'enabled': '") + SwitchStr(enabled) + "'";
    json += zeText0(",'magnitude': '") + FloatToStr(magnitude) + "'";
    json += zeText0(",'amplitude': '") + FloatToStr(amplitude) + "'";
    json += zeText0(",'alpha': '") + FloatToStr(alpha) + "'";
    json += zeText0(",'tint': '") + FloatToStr(tint) + "'";
    json += zeText0(",'tintr': '") + FloatToStr(tintr) + "'";
    json += zeText0(",'tintg': '") + FloatToStr(tintg) + "'";
    json += zeText0(",'tintb': '") + FloatToStr(tintb) + "'";
    json += zeText0(",'tintc': '") + FloatToStr(tintc) + "'";
    json += zeText0(",'tints': '") + FloatToStr(tints) + "'";
    json += zeText0(",'stereo': '") + SwitchStr(stereo) + "'";
    json += zeText0(",'stereoside': '") + IntToStr(static_cast<int>(stereoside)) + "'";
    json += zeText0(",'fulldebug': '") + SwitchStr(fulldebug) + "'";
    json += zeText0(",'mousex': '") + FloatToStr(mousex) + "'";
    json += zeText0(",'mousey': '") + FloatToStr(mousey) + "'";
    json += zeText0(",'mousefactor': '") + FloatToStr(mousefactor) + "'";
    json += "}";
    m_JSON = json;
    return m_JSON;
}

zeText0& zeEffectState::ToXML()
{
    const uint32_t duration = tempo.Duration();
    const double angle = tempo.getTempo();
    zeText0 xml = zeText0("<zeEffectState Activated='") + SwitchStr(m_Activated) + "'";
    xml += zeText0(" Selected='") + SwitchStr(m_Selected) + "'";
    xml += zeText0(" on='") + SwitchStr(on) + "'";
    xml += zeText0(" synchronized='") + SwitchStr(synchronized) + "'";
    xml += zeText0(" enabled='") + SwitchStr(enabled) + "'";
    xml += zeText0(" magnitude='") + FloatToStr(magnitude) + "'";
    xml += zeText0(" amplitude='") + FloatToStr(amplitude) + "'";
    xml += zeText0(" alpha='") + FloatToStr(alpha) + "'";
    xml += zeText0(" tint='") + FloatToStr(tint) + "'";
    xml += zeText0(" tintr='") + FloatToStr(tintr) + "'";
    xml += zeText0(" tintg='") + FloatToStr(tintg) + "'";
    xml += zeText0(" tintb='") + FloatToStr(tintb) + "'";
    xml += zeText0(" tintc='") + FloatToStr(tintc) + "'";
    xml += zeText0(" tints='") + FloatToStr(tints) + "'";
    xml += zeText0(" stereo='") + SwitchStr(stereo) + "'";
    xml += zeText0(" stereoside='") + IntToStr(static_cast<int>(stereoside)) + "'";
    xml += zeText0(" fulldebug='") + SwitchStr(fulldebug) + "' >";
    xml += zeText0(" <zeTempo tempo='") + FloatToStr(angle) + "'";
    xml += zeText0(" syncro='") + FloatToStr(tempo.m_Syncro) + "'";
    xml += zeText0(" delta='") + FloatToStr(tempo.m_Delta) + "'";
    xml += zeText0(" duration='") + IntToStr(static_cast<long>(duration)) + "'";
    xml += zeText0(" state='") + tempo.StateToStr() + "'";
    xml += zeText0(" started='") + IntToStr(tempo.Started() ? 1 : 0) + "'";
    xml += zeText0(" factor='") + FloatToStr(tempo.m_Factor) + "'";
    xml += zeText0(" globaltimer_state='") + zeGetTimerStateStr() + "'";
    xml += zeText0(" globaltimer_duration='") +
           IntToStr(static_cast<unsigned long>(zeGetDuration())) + "' >";
    xml += "</zeTempo></zeEffectState>";
    m_XML = xml;
    return m_XML;
}

int zeEffectState::Set(const zeText0& xml)
{
    TiXmlDocument doc;
    doc.Parse(static_cast<char*>(xml), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* element = doc.FirstChildElement("zeEffectState");
    if (element == nullptr)
    {
        zeDebugManager::Log(zeText0("No XML zeEffectState in: ") + xml);
        return -1;
    }
    m_Activated = AttrSwitch(element, "Activated");
    m_Selected = AttrSwitch(element, "Selected");
    on = AttrSwitch(element, "on");
    synchronized = AttrSwitch(element, "synchronized");
    alpha = static_cast<float>(AttrDouble(element, "alpha"));
    tint = static_cast<float>(AttrDouble(element, "tint"));
    tintb = static_cast<float>(AttrDouble(element, "tintb"));
    tintc = static_cast<float>(AttrDouble(element, "tintc"));
    tintg = static_cast<float>(AttrDouble(element, "tintg"));
    tintr = static_cast<float>(AttrDouble(element, "tintr"));
    tints = static_cast<float>(AttrDouble(element, "tints"));

    const TiXmlElement* t = element->FirstChildElement("zeTempo");
    if (t != nullptr)
    {
        tempo.m_Angle = AttrDouble(t, "tempo");
        tempo.m_Syncro = AttrDouble(t, "syncro");
        tempo.m_Delta = AttrDouble(t, "delta");
        // The elapsed time as last measured; the next measurement replaces it.
        tempo.m_Ticks = static_cast<uint32_t>(AttrInt(t, "duration"));
        tempo.m_Factor = AttrDouble(t, "factor");
        if (AttrInt(t, "started") == 1)
        {
            if (tempo.Paused())
                tempo.Continue();
            else if (!tempo.Started())
                tempo.Start();
        }
    }
    return 0;
}
