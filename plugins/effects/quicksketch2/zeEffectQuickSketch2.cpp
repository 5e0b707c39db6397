// The quicksketch2 effect object: parameters, life cycle, the per-frame
// parameter refresh with the device adjustments, and its script function.
#include "zeEffectQuickSketch2.h"

#include <GL/glew.h>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "objects/zeConnector.h"
#include "render/zeRenderManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// One row of the parameter table. The row's position carries its reference number, row i standing
// for QS_BACK_TEXTURES + i, so rows and enum entries have to be added, removed or moved together.
struct ParamDecl
{
    const char* name;
    zeParamType type;
    // Default text and value type; null text: the type's own default.
    const char* text;
    // Read only when text is set; a row with null text gets an undefined value instead.
    const char* valueType;
    const char* options;
};

// The own parameters, in reference order from QS_BACK_TEXTURES.
const ParamDecl s_Params[] = {
    {"back_textures", ZE_PARAM_TEXTURE, "default", "TXT", ""},
    {"ico_textures", ZE_PARAM_TEXTURE, "default", "TXT", ""},
    {"shaders", ZE_PARAM_TEXT, "shaders/quicksketch/LineAntialising.cfg", "TXT", ""},
    {"scripts", ZE_PARAM_TEXT, nullptr, nullptr, ""},
    {"canvas_margin", ZE_PARAM_NUM, "40", "NUM", ""},
    {"min_pressure", ZE_PARAM_NUM, "16", "NUM", ""},
    {"max_pressure", ZE_PARAM_NUM, "1024", "NUM", ""},
    {"max_thickness", ZE_PARAM_FUNCTION, "2.0", "FUNCTION", ""},
    {"max_line_length", ZE_PARAM_FUNCTION, "200.0", "FUNCTION", ""},
    {"min_line_length", ZE_PARAM_FUNCTION, "1.0", "FUNCTION", ""},
    {"flow_velocity", ZE_PARAM_FUNCTION, "0.0", "FUNCTION", ""},
    {"flow_period", ZE_PARAM_NUM, "0", "NUM", ""},
    {"rotosketch_duration", ZE_PARAM_NUM, "0", "NUM", ""},
    {"rotosketch_start", ZE_PARAM_NUM, "0", "NUM", ""},
    {"dissolve_start", ZE_PARAM_NUM, "1000", "NUM", ""},
    {"dissolve_time", ZE_PARAM_NUM, "5000", "NUM", ""},
    {"pen_color", ZE_PARAM_COLOR, nullptr, nullptr, ""},
    {"color_sensibility", ZE_PARAM_FUNCTION, "1.0", "FUNCTION", ""},
    {"blending", ZE_PARAM_BLENDING, nullptr, nullptr, ""},
    {"translatex", ZE_PARAM_TRANSLATEX, nullptr, nullptr, ""},
    {"translatey", ZE_PARAM_TRANSLATEY, nullptr, nullptr, ""},
    {"translatez", ZE_PARAM_TRANSLATEZ, nullptr, nullptr, ""},
    {"rotatex", ZE_PARAM_ROTATEX, nullptr, nullptr, ""},
    {"rotatey", ZE_PARAM_ROTATEY, nullptr, nullptr, ""},
    {"rotatez", ZE_PARAM_ROTATEZ, nullptr, nullptr, ""},
    {"scalex", ZE_PARAM_SCALEX, nullptr, nullptr, ""},
    {"scaley", ZE_PARAM_SCALEY, nullptr, nullptr, ""},
    {"scalez", ZE_PARAM_SCALEZ, nullptr, nullptr, ""},
    {"perspective", ZE_PARAM_NUM, "0", "INT", ""},
    {"reset", ZE_PARAM_NUM, "0", "NUM", "OFF,ON"},
    {"device_number", ZE_PARAM_NUM, "0", "NUM", ""},
};

// 33 references less alpha and color leave 31 rows. This catches a missing or extra row, but not
// two rows in the wrong order, which would silently swap two parameters.
static_assert(sizeof(s_Params) / sizeof(s_Params[0]) == QS_PARAM_COUNT - QS_BACK_TEXTURES,
              "31 own parameters");

// Same order as the outlets array in Init, which pairs labels and members by index.
const char* const s_OutletLabels[6] = {"OUTCURSOR_X",  "OUTCURSOR_Y", "OUTCURSOR_VX",
                                       "OUTCURSOR_VY", "OUTCURSOR_V", "OUTCURSOR_PRESSURE"};

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
int Truncate(double v)
{
    return static_cast<int>(v);
}

} // namespace

// Maps a reference number to its name. Alpha and color are not in s_Params and are answered by
// hand; the rest are shifted by QS_BACK_TEXTURES, so reference 4 reads row 2, "shaders". Init uses
// this to bind every number to a name.
const char* zeEffectQuickSketch2::ParamName(int reference)
{
    if (reference == QS_ALPHA)
        return "alpha";
    if (reference == QS_COLOR)
        return "color";
    if (reference >= QS_BACK_TEXTURES && reference < QS_PARAM_COUNT)
        return s_Params[reference - QS_BACK_TEXTURES].name;
    return "";
}

zeConfigDefinition* zeEffectQuickSketch2::GetDefinition(zeConfigDefinition* definition)
{
    // The base class goes first and may supply the definition itself; when it returns null there
    // is nothing to add to, and null is passed on.
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    for (int r = QS_BACK_TEXTURES; r < QS_PARAM_COUNT; r++)
    {
        const ParamDecl& d = s_Params[r - QS_BACK_TEXTURES];
        // A null text must not reach the text constructor, so such rows take the undefined value,
        // which leaves the default to the parameter's type.
        const zeValue value = d.text != nullptr ? zeValue(d.text, d.valueType)
                                                : zeValue("INVALID", ZE_VALUE_UNDEFINED);
        def->Add(d.name, d.type, r, value, d.options);
    }
    return def;
}

// ---------------------------------------------------------------- life cycle

zeEffectQuickSketch2::zeEffectQuickSketch2()
    : m_DissolveStart(0), m_DissolveTime(0), m_RotosketchStart(0), m_RotosketchDuration(0),
      m_CanvasMargin(0), m_MinPressure(0), m_MaxPressure(1024), m_MaxThickness(0.0f),
      m_BlendingMode(0), m_ColorSensibility(1.0f), m_FlowVelocity(0.0f), m_FlowSpeed(0.0f),
      m_FlowPeriod(0), m_Color{1, 1, 1, 1}, m_Hue(0), m_Saturation(0), m_Lightness(1),
      m_MaxLineLength(0.0f), m_MinLineLength(0.0f), m_IconMode(false), m_SegmentTexturing(false),
      m_IconTrail(false), m_TextureBank(0), m_Perspective(0), m_Reset(0), m_DeviceNumber(0),
      m_ShaderIndex(-1), m_StrokeShaderLocations{-1, -1, -1, -1, -1, -1, -1, -1}, m_ScreenWidth(0),
      m_ScreenHeight(0), m_CursorX(0.0f), m_CursorY(0.0f), m_PrevCursorX(0.0f), m_PrevCursorY(0.0f),
      m_Pressure(0.0f), m_PenDown(false), m_NewStroke(false), m_ShowPen(true), m_ShowPalette(false),
      m_ShowTimer(false), m_ShaderOn(false), m_pFirstGesture(nullptr), m_pLastGesture(nullptr),
      m_PushDebugStringId(-1), m_TrackerActive(false), m_bTrackerPen(false),
      m_TrackerPosition(0.0f, 0.0f), m_MidiControl{1, 1, 1, 1, 1, 1, 1, 1},
      m_pInletDrawCursorX(nullptr), m_pInletDrawCursorY(nullptr), m_pOutletCursorX(nullptr),
      m_pOutletCursorY(nullptr), m_pOutletCursorVX(nullptr), m_pOutletCursorVY(nullptr),
      m_pOutletCursorV(nullptr), m_pOutletCursorPressure(nullptr), m_AlphaFactor(1.0f),
      m_ThicknessFactor(1.0f), m_HSLStep{0, 0, 0}, m_bDeviceColor(false), m_DeviceColor{0, 0, 0},
      m_RotosketchStartStep(0), m_RotosketchDurationStep(0), m_DissolveStartStep(0),
      m_DissolveTimeStep(0), m_ParamAlpha(1.0f), m_BaseHSL{0, 0, 1},
      m_ParamThickness(0.0f), m_ParamTimings{0, 0, 0, 0}, m_bEventsRead(false),
      m_bInInteraction(false), m_bMouseDrawing(false), m_RefusedMaxPressure(1)
{
    SetName("quicksketch2");
}

zeEffectQuickSketch2::~zeEffectQuickSketch2()
{
    // The qualified name makes explicit that this class's Finish runs, since virtual calls in a
    // destructor do not reach a derived class. It also runs after an earlier explicit Finish, so
    // Finish has to bear being called twice.
    zeEffectQuickSketch2::Finish();
}

zeRenderManager* zeEffectQuickSketch2::RenderManager() const
{
    // Yields null when the manager is absent or of another type, so callers have to check the
    // result.
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
    return resources != nullptr ? resources->GetRenderMan() : nullptr;
}

double zeEffectQuickSketch2::Angle() const
{
    return m_EffectState.tempo.m_Angle;
}

bool zeEffectQuickSketch2::Init()
{
    if (!PreInit())
        return false;
    // GLEW's function pointers stay null until glewInit has run, which needs a current GL context.
    // Testing one of them avoids loading them again when another part of the program already did.
    if (glActiveTextureARB == nullptr)
        glewInit();

    // The refresh below reads parameters by number through Ref, so the numbers are bound to names
    // first.
    for (int r = 0; r < QS_PARAM_COUNT; r++)
        m_Config.DefineParamIndex(r, ParamName(r));

    m_TrackerTimer.Stop();
    m_TrackerActive = false;
    m_bTrackerPen = false;
    // 1 is the neutral controller value: the refresh multiplies thickness and three of the timings
    // by these, so they must be set before updateParameters runs.
    for (float& m : m_MidiControl)
        m = 1.0f;
    // A second Init starts without the device adjustments of the first.
    m_AlphaFactor = m_ThicknessFactor = 1.0f;
    m_HSLStep[0] = m_HSLStep[1] = m_HSLStep[2] = 0.0f;
    m_bDeviceColor = false;
    m_RotosketchStartStep = m_RotosketchDurationStep = 0;
    m_DissolveStartStep = m_DissolveTimeStep = 0;
    // Cleared here so that a flag left over from an earlier run cannot make the first Update skip
    // its events.
    m_bEventsRead = false;
    m_bMouseDrawing = false;
    // This order matters: updateInteractionParameters ends in ApplyAdjustments, which works from
    // the m_ParamThickness that updateParameters stores.
    updateParameters();
    updateInteractionParameters();

    m_PenDown = false;
    m_NewStroke = false;
    // Replaces the value the refresh has just read, as do the resets of m_Perspective, m_Reset and
    // m_DeviceNumber below; the parameters' values return with the next updateParameters.
    m_MinPressure = 0;
    m_CursorY = 0.0f;
    m_CursorX = 0.0f;
    m_IconMode = m_IconTrail = m_SegmentTexturing = false;
    m_ShowPen = true;
    m_ShowPalette = m_ShowTimer = false;
    m_TextureBank = 0;
    m_Perspective = 0;
    m_Reset = 0;
    m_DeviceNumber = 0;

    zeRenderManager* render = RenderManager();
    // Without a render manager the screen size keeps its former value, 0 on a new object.
    if (render != nullptr)
    {
        m_ScreenWidth = render->ScreenWidth();
        m_ScreenHeight = render->ScreenHeight();
    }
    // Needs the velocity read by the refresh above.
    m_FlowSpeed = m_FlowVelocity;
    initShaders();
    initScripts();

    // Cursor inlets are found by label, not by position. If two inlets share a label the last one
    // wins, and a label that is not found leaves its pointer as it was.
    for (int i = 0; i < static_cast<int>(m_Inlets.Count()); i++)
    {
        zeInlet* inlet = m_Inlets.Get(i);
        if (inlet == nullptr)
            continue;
        const zeText0& label = inlet->GetConnectorLabelName();
        if (label == "DRAWCURSORX")
        {
            m_pInletDrawCursorX = inlet;
            zeLogMessage("DRAWCURSORX inlet ready.");
        }
        else if (label == "DRAWCURSORY")
        {
            m_pInletDrawCursorY = inlet;
            zeLogMessage("DRAWCURSORY inlet ready.");
        }
    }

    zeOutlet** outlets[6] = {&m_pOutletCursorX,  &m_pOutletCursorY, &m_pOutletCursorVX,
                             &m_pOutletCursorVY, &m_pOutletCursorV, &m_pOutletCursorPressure};
    for (int o = 0; o < 6; o++)
    {
        // An outlet found by an earlier Init is kept. One that is not found stays null, which the
        // publishing in updateParameters allows for.
        if (*outlets[o] != nullptr)
            continue;
        const int index = GetOutletIndex(s_OutletLabels[o]);
        if (index >= 0)
            *outlets[o] = m_Outlets.Get(index);
    }
    return true;
}

bool zeEffectQuickSketch2::Finish()
{
    clearGestures();
    return PreFinish();
}

// ---------------------------------------------------------------- refresh

void zeEffectQuickSketch2::updateParameters()
{
    zeConfig& c = m_Config;
    // One angle for the whole refresh, so all function parameters are evaluated at the same point
    // of the tempo.
    const double a = Angle();
    m_CanvasMargin = c.Int(Ref(QS_CANVAS_MARGIN));
    m_MinPressure = c.Int(Ref(QS_MIN_PRESSURE));
    // A maximum of 0 or below would make every pressure undefined: it is
    // refused (once per value) and the previous maximum kept.
    const int maxPressure = c.Int(Ref(QS_MAX_PRESSURE));
    // m_RefusedMaxPressure starts at 1, a value that can never be refused, and so means "none".
    // With 1024, 0, 0, -5 the log gets one line for 0 and one for -5, while 1024 stays in force; a
    // valid value then rearms it, so a later 0 is logged again.
    if (maxPressure > 0)
    {
        m_MaxPressure = maxPressure;
        m_RefusedMaxPressure = 1;
    }
    else if (maxPressure != m_RefusedMaxPressure)
    {
        m_RefusedMaxPressure = maxPressure;
        zeLogError(zeText0("zeEffectQuickSketch2::updateParameters > ") + GetConfigName() +
                   ": max_pressure " + IntToStr(maxPressure) + " refused (must be above 0); " +
                   IntToStr(m_MaxPressure) + " kept.");
    }
    // Kept apart from m_MaxThickness because ApplyAdjustments multiplies this value by the device
    // factor; scaling m_MaxThickness itself would compound the factor at each call.
    m_ParamThickness = static_cast<float>(c.Eval(Ref(QS_MAX_THICKNESS), a)) * m_MidiControl[4];
    m_MaxThickness = m_ParamThickness;
    m_MaxLineLength = static_cast<float>(c.Eval(Ref(QS_MAX_LINE_LENGTH), a));
    m_MinLineLength = static_cast<float>(c.Eval(Ref(QS_MIN_LINE_LENGTH), a));
    m_FlowVelocity = static_cast<float>(c.Eval(Ref(QS_FLOW_VELOCITY), a));
    m_FlowPeriod = c.Int(Ref(QS_FLOW_PERIOD));
    m_ColorSensibility = static_cast<float>(c.Eval(Ref(QS_COLOR_SENSIBILITY), a));
    m_BlendingMode = c.Int(Ref(QS_BLENDING));
    m_Perspective = c.Int(Ref(QS_PERSPECTIVE));
    m_Reset = c.Int(Ref(QS_RESET));
    m_DeviceNumber = c.Int(Ref(QS_DEVICE_NUMBER));

    auto publish = [](zeOutlet* outlet, float value)
    {
        // An outlet may be missing or carry no data; it is then skipped and the others are still
        // published.
        if (outlet == nullptr || outlet->GetData() == nullptr)
            return;
        outlet->GetData()->SetFloat(value);
        outlet->Update(true);
    };
    publish(m_pOutletCursorX, m_CursorX);
    publish(m_pOutletCursorY, m_CursorY);
    publish(m_pOutletCursorVX, m_PrevCursorX - m_CursorX);
    publish(m_pOutletCursorVY, m_PrevCursorY - m_CursorY);
    publish(m_pOutletCursorPressure, m_Pressure);
}

void zeEffectQuickSketch2::updateInteractionParameters()
{
    zeConfig& c = m_Config;
    const zeVector4<double> color = c.EvalColor(Ref(QS_COLOR), Angle());
    m_Color[0] = static_cast<float>(color.X());
    m_Color[1] = static_cast<float>(color.Y());
    m_Color[2] = static_cast<float>(color.Z());
    m_Color[3] = static_cast<float>(color.W());
    m_ParamAlpha = m_Color[3];
    // Has to follow the new red, green and blue, since ApplyAdjustments takes the resulting hue,
    // saturation and lightness as its base.
    ConvertRGBtoHSL();
    m_RotosketchDuration = c.Int(Ref(QS_ROTOSKETCH_DURATION));
    // The controller scales the parameter before any device step is added: a start of 1000 with
    // the controller at 0.5 gives 500. The duration above has no controller.
    m_RotosketchStart = Truncate(c.Int(Ref(QS_ROTOSKETCH_START)) * m_MidiControl[7]);
    m_DissolveStart = Truncate(c.Int(Ref(QS_DISSOLVE_START)) * m_MidiControl[5]);
    m_DissolveTime = Truncate(c.Int(Ref(QS_DISSOLVE_TIME)) * m_MidiControl[6]);
    m_ParamTimings[0] = m_RotosketchStart;
    m_ParamTimings[1] = m_RotosketchDuration;
    m_ParamTimings[2] = m_DissolveStart;
    m_ParamTimings[3] = m_DissolveTime;
    for (int r : {QS_BACK_TEXTURES, QS_ICO_TEXTURES})
    {
        zeParam& p = c[Ref(r)];
        p.SetIndexValue(p.GetIndexValue());
    }
    // Comes last because the reads above have overwritten the adjusted members with plain
    // parameter values.
    ApplyAdjustments();
}

void zeEffectQuickSketch2::ApplyAdjustments()
{
    // Alpha and thickness: the factor, the result within its limits.
    if (m_AlphaFactor != 1.0f)
    {
        // Starts from the parameter's alpha, not from m_Color[3], so repeated calls do not
        // compound: 0.8 with a factor of 1.5 gives 1.2, limited to 1. At a factor of exactly 1 the
        // limits are not applied.
        float a = m_ParamAlpha * m_AlphaFactor;
        a = a > 1.0f ? 1.0f : (a < 0.0f ? 0.0f : a);
        m_Color[3] = a;
    }
    if (m_ThicknessFactor != 1.0f)
    {
        // Limited to 1 to 500: a thickness of 2 with a factor of 0.25 gives 0.5, raised to 1.
        // Without a factor, a parameter below 1 stays as it is.
        float t = m_ParamThickness * m_ThicknessFactor;
        t = t > 500.0f ? 500.0f : (t < 1.0f ? 1.0f : t);
        m_MaxThickness = t;
    }
    // Colour: the device's colour in place of the parameter's, then the
    // hue, saturation and lightness steps.
    if (m_bDeviceColor)
    {
        m_Color[0] = m_DeviceColor[0];
        m_Color[1] = m_DeviceColor[1];
        m_Color[2] = m_DeviceColor[2];
        // Hue, saturation and lightness still describe the parameter's colour and must be derived
        // again before the steps are added.
        ConvertRGBtoHSL();
    }
    m_BaseHSL[0] = m_Hue;
    m_BaseHSL[1] = m_Saturation;
    m_BaseHSL[2] = m_Lightness;
    // With no steps the conversion back is skipped, so red, green and blue stay exactly as read
    // instead of picking up rounding from a round trip.
    if (m_HSLStep[0] != 0.0f || m_HSLStep[1] != 0.0f || m_HSLStep[2] != 0.0f)
    {
        float* hsl[3] = {&m_Hue, &m_Saturation, &m_Lightness};
        for (int i = 0; i < 3; i++)
        {
            // Hue is limited like the other two and does not wrap round: 0.9 with a step of 0.2
            // stops at 1.
            float v = *hsl[i] + m_HSLStep[i];
            *hsl[i] = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        }
        ConvertHSLtoRGB();
    }
    // Timings: the steps, never below 0.
    int* timings[4] = {&m_RotosketchStart, &m_RotosketchDuration, &m_DissolveStart,
                       &m_DissolveTime};
    // Same order as the timings array above and as m_ParamTimings, which
    // updateInteractionParameters fills: rotosketch start and duration, then dissolve start and
    // time.
    const int steps[4] = {m_RotosketchStartStep, m_RotosketchDurationStep, m_DissolveStartStep,
                          m_DissolveTimeStep};
    for (int i = 0; i < 4; i++)
    {
        // Added to the stored parameter value, so calling this again does not add the step twice.
        // A start of 1000 with a step of -1500 gives -500 and is stored as 0.
        const int v = m_ParamTimings[i] + steps[i];
        *timings[i] = v > 0 ? v : 0;
    }
}

void zeEffectQuickSketch2::initShaders()
{
    // An empty parameter clears the shader index; otherwise the index is left alone. Either way
    // the shader starts switched off.
    if (m_Config.Text(Ref(QS_SHADERS)).Length() == 0)
        m_ShaderIndex = -1;
    m_ShaderOn = false;
}

// ---------------------------------------------------------------- script

void zeEffectQuickSketch2::RegisterFunctions()
{
    // The id returned here is what ScriptCalling compares against; until then it is -1.
    m_PushDebugStringId = RegisterBaseFunction("PushDebugString");
    ResetScriptCalling();
}

// Dispatches a script call by the id from RegisterFunctions; an id that is not this effect's own
// gives 0.
int zeEffectQuickSketch2::ScriptCalling(zeLuaVirtualMachine& vm, int function)
{
    if (function == m_PushDebugStringId)
        return PushDebugString(vm);
    return 0;
}

void zeEffectQuickSketch2::HandleReturns(zeLuaVirtualMachine&, const char*) {}

int zeEffectQuickSketch2::PushDebugString(zeLuaVirtualMachine&)
{
    return 0;
}
