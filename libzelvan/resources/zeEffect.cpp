/*
 * Carries the behaviour effects share: tempo, mouse input, state changes, script calls and GL
 * colour and blending. PreInit creates the built-in inlets and looks up the parameters that
 * BeginDraw needs, so it comes before drawing and interaction. For each frame BeginDraw settles
 * tempo and state, fills the time inlets and runs the script, and EndDraw calls the script's Draw
 * function and checks for GL errors. Most methods meet in m_EffectState, whose synchronized flag
 * decides whether BeginDraw takes over the tempo it is given. Lua calls arrive in ScriptCalling by
 * number, in the order RegisterFunctions set up.
 */
#include "resources/zeEffect.h"

#include <cmath>
#include <cstdint>

#include <GL/glew.h>

#include "foundation/zeDebugManager.h"
#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeGLManager.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeMathFunction.h"

namespace
{

const double TwoPi = 6.283185307179586;

// Milliseconds given by a script, truncated toward zero; out-of-range and
// non-finite numbers give 0.
uint32_t ToTicks(double ms)
{
    // The bounds are those of the values that still fit 32 bits after truncation: 4294967295.9
    // passes as 4294967295, and 4294967296 gives 0.
    if (!std::isfinite(ms) || ms >= 4294967296.0 || ms <= -2147483649.0)
        return 0;
    // The step through int64_t makes negative input well defined, since converting a negative
    // double directly to an unsigned type is undefined. -1.0 becomes 4294967295.
    return static_cast<uint32_t>(static_cast<int64_t>(ms));
}

} // namespace

// ---------------------------------------------------------------- construction

zeEffect::zeEffect()
    : m_pDeviceCodes(nullptr), m_nDeviceCodes(0), m_iSyncroParam(-1), m_iPhaseParam(-1),
      m_pInletTime(nullptr), m_pInletTimeMs(nullptr), m_pInletMilliseconds(nullptr),
      m_pInletTimeS(nullptr), m_pInletSeconds(nullptr), m_pInletT(nullptr), m_pInletTempo(nullptr),
      m_pInletMouseX(nullptr), m_pInletMouseY(nullptr), m_pInletMouseFactor(nullptr),
      m_pInletMouseButtonLeft(nullptr), m_pInletMouseButtonRight(nullptr),
      m_pInletMouseButtonMiddle(nullptr), m_pInletMouseXButtonLeft(nullptr),
      m_pInletMouseXButtonRight(nullptr), m_pInletMouseXButtonMiddle(nullptr),
      m_pInletMouseYButtonLeft(nullptr), m_pInletMouseYButtonRight(nullptr),
      m_pInletMouseYButtonMiddle(nullptr), m_MouseX(0.0), m_MouseY(0.0), m_MouseRawX(0.0),
      m_ButtonLeft(0.0), m_ButtonRight(0.0), m_ButtonMiddle(0.0), m_DragLeftX(0.0),
      m_DragLeftY(0.0), m_DragRightX(0.0), m_DragRightY(0.0), m_DragMiddleX(0.0),
      m_DragMiddleY(0.0), m_iEffectMethodBase(-1)
{
    SetType(ZE_ZOB_EFFECT);
}

zeEffect::~zeEffect()
{
    ReleaseDeviceCodes();
}

void zeEffect::ReleaseDeviceCodes()
{
    delete[] m_pDeviceCodes;
    m_pDeviceCodes = nullptr;
}

// ---------------------------------------------------------------- definition

zeConfigDefinition* zeEffect::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("alpha", ZE_PARAM_ALPHA, -1, zeValue("1.0", ZE_VALUE_FUNCTION), "");
    // Four sub-values are needed because the SetColor overloads read sub-values 0 to 3 as red,
    // green, blue and alpha.
    def->Add("color", ZE_PARAM_COLOR, -1,
             zeValue("1.0", "FUNCTION", "1.0", "FUNCTION", "1.0", "FUNCTION", "1.0", "FUNCTION"),
             "");
    // PreInit finds this parameter and the next by these exact names. As functions they are
    // evaluated again in each BeginDraw, so they can vary over time; the phase default of 0.0
    // shifts nothing.
    def->Add("syncro", ZE_PARAM_SYNC, -1, zeValue("1.0", ZE_VALUE_FUNCTION), "");
    def->Add("phase", ZE_PARAM_PHASE, -1, zeValue("0.0", ZE_VALUE_FUNCTION), "");
    def->Add("guides", ZE_PARAM_NUM, -1, zeValue("0", ZE_VALUE_NUM), "No,Yes,Full");
    return def;
}

// ---------------------------------------------------------------- life cycle

bool zeEffect::PreInit()
{
    ReleaseDeviceCodes();
    m_EffectState.Init();

    // Pairs an inlet name with the address of the member that will point to it, so one loop can
    // create each inlet and set its member.
    struct BuiltIn
    {
        const char* name;
        zeInlet** field;
    };
    const BuiltIn inlets[] = {
        {"timems", &m_pInletTimeMs},
        {"times", &m_pInletTimeS},
        {"time", &m_pInletTime},
        {"tempo", &m_pInletTempo},
        {"t", &m_pInletT},
        {"milliseconds", &m_pInletMilliseconds},
        {"seconds", &m_pInletSeconds},
        {"mousex", &m_pInletMouseX},
        {"mousey", &m_pInletMouseY},
        {"mousefactor", &m_pInletMouseFactor},
        {"mousebuttonleft", &m_pInletMouseButtonLeft},
        {"mousebuttonright", &m_pInletMouseButtonRight},
        {"mousebuttonmiddle", &m_pInletMouseButtonMiddle},
        {"mousexbuttonleft", &m_pInletMouseXButtonLeft},
        {"mousexbuttonright", &m_pInletMouseXButtonRight},
        {"mousexbuttonmiddle", &m_pInletMouseXButtonMiddle},
        {"mouseybuttonleft", &m_pInletMouseYButtonLeft},
        {"mouseybuttonright", &m_pInletMouseYButtonRight},
        {"mouseybuttonmiddle", &m_pInletMouseYButtonMiddle},
    };
    for (const BuiltIn& b : inlets)
    {
        zeInlet* inlet = new zeInlet();
        // The inlet's index is the list's current length, so it has to be added straight after
        // Init for index and position to agree.
        inlet->Init(zeText0(b.name), static_cast<int>(m_Inlets.Count()), ZE_DATA_NUMBER_DOUBLE);
        m_Inlets.Add(inlet);
        *b.field = inlet;
    }

    // The inlets exist by now, so their members are set even when this or the next check makes
    // PreInit fail.
    if (m_pResourceManager == nullptr)
        return false;
    if (!zeZelvanObject::Init())
        return false;
    zeZelvanObject::CreateConnectors();

    // The positions are looked up once and kept for BeginDraw. A missing parameter is logged but
    // does not fail the call; its -1 makes BeginDraw leave out that step.
    m_iSyncroParam = m_Config.GetParamIndex("syncro");
    m_iPhaseParam = m_Config.GetParamIndex("phase");
    if (m_iSyncroParam == -1)
        ZEDebug2->Error("syncro parameter missing.");
    if (m_iPhaseParam == -1)
        ZEDebug2->Error("phase parameter missing.");

    ZEDebug2->Message(zeText0("zeEffect::PreInit > OK! for object: ") + GetName() +
                      " config: " + GetConfigName() + " label: " + GetLabelName());
    return true;
}

bool zeEffect::PreFinish()
{
    ReleaseDeviceCodes();
    return true;
}

// ---------------------------------------------------------------- drawing

bool zeEffect::ParamNumber(int position, double& value)
{
    // On false, value is left untouched, so callers must test the result before using it. A
    // parameter holding a function is evaluated at each call, and other data is read as a plain
    // number.
    if (position < 0 || position >= m_Config.GetParamsCount())
        return false;
    zeData& data = m_Config.GetParam(position).GetData();
    if (!data.IsValid())
        return false;
    if (data.Type() == ZE_DATA_FUNCTION && data.Fun() != nullptr)
        value = data.Fun()->Eval();
    else
        value = data.Double();
    return true;
}

// Accepts a null inlet, which is what the constructor leaves in every inlet member until PreInit
// has run.
void zeEffect::WriteInlet(zeInlet* inlet, double value)
{
    if (inlet == nullptr)
        return;
    zeData* data = inlet->GetData();
    if (data != nullptr)
        data->SetDouble(value);
}

// Adds nothing of its own to BeginDraw.
void zeEffect::PreDraw(zeTempo* tempo, zeEffectState* parent)
{
    BeginDraw(tempo, parent);
}

// Settles the tempo in a fixed order: speed, clock, phase, then the parent's state. Each later
// step may overwrite what an earlier one wrote, so moving one changes the result.
void zeEffect::BeginDraw(zeTempo* tempo, zeEffectState* parent)
{
    zeTempo& own = m_EffectState.tempo;
    double value = 0.0;
    if (m_iSyncroParam != -1 && ParamNumber(m_iSyncroParam, value))
        own.m_Syncro = value;

    // An unsynchronised effect, or one called without a tempo, advances its own clock. Otherwise
    // the given tempo is copied over it.
    if (m_EffectState.synchronized == -1 || tempo == nullptr)
    {
        own.Duration();
        own.getTempo();
    }
    else
    {
        // The copy replaces the whole tempo, including the speed just read from the parameter, so
        // that value is saved and put back before getTempo runs.
        const double syncro = own.m_Syncro;
        if (tempo != &own)
            own = *tempo;
        own.m_Syncro = syncro;
        own.getTempo();
    }

    // Comes after the copy above, which would otherwise overwrite the shifted angle.
    if (m_iPhaseParam != -1 && ParamNumber(m_iPhaseParam, value))
        own.m_Angle += value;

    // A parent's state replaces this one completely, tempo and phase shift included, so the inlets
    // below then show the parent's time. The address test avoids copying the state onto itself.
    if (parent != nullptr && parent != &m_EffectState)
        m_EffectState = *parent;

    const double angle = m_EffectState.tempo.m_Angle;
    const double ms = static_cast<double>(m_EffectState.tempo.Duration());
    WriteInlet(m_pInletTime, angle);
    WriteInlet(m_pInletTimeMs, ms);
    WriteInlet(m_pInletMilliseconds, ms);
    WriteInlet(m_pInletTimeS, ms / 1000.0);
    WriteInlet(m_pInletSeconds, ms / 1000.0);
    WriteInlet(m_pInletT, angle);
    // Folds the angle into one turn: 7.0 gives about 0.717. fmod keeps the sign, so a negative
    // angle gives a negative tempo.
    WriteInlet(m_pInletTempo, std::fmod(angle, TwoPi));

    // Runs last so that the inlets already hold this frame's values when the script executes.
    ScriptExeRun();
}

// The script's Draw function runs before the error check, so GL errors it causes are reported
// under this effect's names.
void zeEffect::EndDraw()
{
    ScriptExeDraw();
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
    if (resources != nullptr && resources->GetGLMan() != nullptr)
        resources->GetGLMan()->CheckErrors(GetName() + "::" + GetConfigName() +
                                           "::" + GetLabelName());
    // The render manager's effect bracket around Draw is closed by whoever
    // opened it (the console, a scene), never here: one begin, one end.
}

// ---------------------------------------------------------------- input

void zeEffect::Interaction(zeIODeviceManager* devices)
{
    if (devices == nullptr)
        return;
    // The mouse events are read only with a usable screen size, since positions are divided by it.
    // Update is called either way, and its list may be null.
    zeEventList* events = devices->GetEvents();

    double width = 0.0;
    double height = 0.0;
    const bool haveScreen = m_pResourceManager != nullptr &&
                            m_pResourceManager->GetScreenSize(width, height) && width > 0.0 &&
                            height > 0.0;
    if (events != nullptr && haveScreen)
    {
        const float w = static_cast<float>(static_cast<int>(width));
        const float h = static_cast<float>(static_cast<int>(height));
        // The lock lasts for this block, which covers the walk through the linked list and ends
        // before Update is called.
        zeEventListLock lock(events);
        for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
        {
            if (e->m_iDeviceId != MouseDevice)
                continue;
            const int code = e->m_iDeviceCode;
            if (IsMouseMotion(code))
            {
                // Positions and movements become fractions of the screen. On an 800 x 600 screen,
                // a motion to (400, 150) that moved by (8, -6) gives 0.5 and 0.25, with dx 0.01
                // and dy -0.01.
                m_MouseX = e->m_iReserved2 / w;
                m_MouseY = e->m_iReserved3 / h;
                m_MouseRawX = e->m_iReserved2;
                const double dx = e->m_iReserved0 / w;
                const double dy = e->m_iReserved1 / h;
                WriteInlet(m_pInletMouseX, m_MouseX);
                WriteInlet(m_pInletMouseY, m_MouseY);
                // A drag total grows only while its button is held. Releasing the button does not
                // clear it, so the next drag goes on from the old total: 0.2 followed by 0.1 reads
                // 0.3.
                if (m_ButtonLeft == 1.0)
                {
                    m_DragLeftX += dx;
                    m_DragLeftY += dy;
                }
                WriteInlet(m_pInletMouseXButtonLeft, m_DragLeftX);
                WriteInlet(m_pInletMouseYButtonLeft, m_DragLeftY);
                if (m_ButtonRight == 1.0)
                {
                    m_DragRightX += dx;
                    m_DragRightY += dy;
                }
                WriteInlet(m_pInletMouseXButtonRight, m_DragRightX);
                WriteInlet(m_pInletMouseYButtonRight, m_DragRightY);
                if (m_ButtonMiddle == 1.0)
                {
                    m_DragMiddleX += dx;
                    m_DragMiddleY += dy;
                }
                WriteInlet(m_pInletMouseXButtonMiddle, m_DragMiddleX);
                WriteInlet(m_pInletMouseYButtonMiddle, m_DragMiddleY);
            }
            else if (IsMousePress(code) || IsMouseRelease(code))
            {
                const double state = IsMousePress(code) ? 1.0 : 0.0;
                // The button numbers do not follow the left, right, middle order used elsewhere
                // here: 2 is the middle button and 3 the right one. Other buttons are ignored.
                switch (e->m_iReserved0)
                {
                    case 1:
                        m_ButtonLeft = state;
                        WriteInlet(m_pInletMouseButtonLeft, state);
                        break;
                    case 2:
                        m_ButtonMiddle = state;
                        WriteInlet(m_pInletMouseButtonMiddle, state);
                        break;
                    case 3:
                        m_ButtonRight = state;
                        WriteInlet(m_pInletMouseButtonRight, state);
                        break;
                    default:
                        break;
                }
            }
        }
    }
    Update(events);
}

// Translates the names in the "codes" parameter into device and code pairs. List i of
// m_pDeviceCodes belongs to value i of the parameter, so an action is addressed by its position in
// the configuration.
void zeEffect::LoadCodes(zeIODeviceManager* devices)
{
    if (m_EffectState.fulldebug == 1)
        ZEDebug2->Message("Cargando codigos de dispositivo especificos...");
    // Without the parameter the method returns before releasing anything, so lists from an earlier
    // load stay in place.
    const int position = m_Config.GetParamIndex("codes");
    if (position < 0)
        return;
    m_Config.SetCurrentParamIndex(position);
    m_Config.FirstValue();
    zeParam& codes = m_Config.GetParam(position);
    const int n = codes.GetValuesCount();

    // The old array must be freed before the pointer is overwritten. With no values the pointer
    // stays null, and the loop below does not run.
    ReleaseDeviceCodes();
    m_nDeviceCodes = n;
    m_pDeviceCodes = n > 0 ? new zeDeviceCodeList[n] : nullptr;
    ZEDebug2->Log(zeText0("Cargando codigos efecto ") + GetName() + " ncodes: " + IntToStr(n));

    for (int i = 0; i < n; i++)
    {
        codes.SetIndexValue(i);
        zeValue& value = codes.GetValue(i);
        // Starts at 1, so sub-value 0 is passed over; the remaining sub-values are the code names
        // for this one action.
        for (int k = 1; k < value.GetSubValueCount(); k++)
        {
            zeText0 name = value.GetSubValue(k).Text();
            int device = -1;
            int code = -1;
            if (devices != nullptr)
            {
                zeIODevicesArray& list = devices->IODevices();
                for (int d = 0; d < static_cast<int>(list.Count()); d++)
                {
                    zeIODevice* dev = list.Get(d);
                    if (dev == nullptr)
                    {
                        ZEDebug2->Error(zeText0("Device id:") + IntToStr(d) + " is null.");
                        continue;
                    }
                    name.Trim();
                    if (name.Length() == 0)
                    {
                        ZEDebug2->Error(zeText0("string code is empty: [") + name + "].");
                        continue;
                    }
                    // Devices are asked in list order and the first that knows the name wins, even
                    // if a later one knows it too. -1 means the name is unknown to that device.
                    code = dev->GetCode(name);
                    if (code != -1)
                    {
                        device = d;
                        break;
                    }
                }
            }
            // An unknown name is logged and gets no entry, and the remaining names are still
            // processed.
            if (device == -1)
            {
                ZEDebug2->Error(GetConfigName() +
                                ".cfg: no se encontr\xf3"
                                " en ningun dispositivo el codigo de dispositivo correspondiente "
                                "a: " +
                                name);
            }
            else
            {
                m_pDeviceCodes[i].Add(device, code, 0);
                ZEDebug2->Log(zeText0("accioncod: ") + IntToStr(i) + " strcod: " + name +
                              " dispositivo: " + IntToStr(device) + " codisp: " + IntToStr(code));
            }
        }
    }
    if (m_EffectState.fulldebug == 1)
        ZEDebug2->Push("Codes loaded.");
}

// ---------------------------------------------------------------- state

zeEffectState& zeEffect::GetEffectState()
{
    return m_EffectState;
}

zeEffectState& zeEffect::GetState()
{
    return m_EffectState;
}

// The base object takes its part of the state, and m_EffectState takes all of it, tempo and
// synchronisation included.
bool zeEffect::SetEffectState(const zeEffectState& state)
{
    zeZelvanObject::SetState(state);
    m_EffectState = state;
    return true;
}

// Only the zeZobState part of m_EffectState is overwritten. Alpha, tint, tempo and the other
// effect fields keep their values.
bool zeEffect::SetState(const zeZobState& state)
{
    zeZelvanObject::SetState(state);
    static_cast<zeZobState&>(m_EffectState) = state;
    return true;
}

// Activates both the stored effect state and the object itself, whereas SwitchOn toggles the state
// alone.
void zeEffect::TurnOn()
{
    m_EffectState.Activate();
    Activate();
}

void zeEffect::TurnOff()
{
    m_EffectState.Deactivate();
    Deactivate();
}

void zeEffect::Enable()
{
    m_EffectState.enabled = 1;
}

void zeEffect::Disable()
{
    m_EffectState.enabled = -1;
}

void zeEffect::SwitchOn()
{
    if (m_EffectState.Activated())
        m_EffectState.Deactivate();
    else
        m_EffectState.Activate();
}

void zeEffect::SwitchEnabled()
{
    // Negation works as a toggle because Enable and Disable store 1 and -1; a value of 0 would
    // stay 0.
    m_EffectState.enabled = static_cast<ZEswitch>(-m_EffectState.enabled);
}

void zeEffect::Synchronize()
{
    m_EffectState.synchronized = 1;
}

void zeEffect::Unsynchronize()
{
    m_EffectState.synchronized = -1;
}

bool zeEffect::Synchronized()
{
    return m_EffectState.synchronized == 1;
}

// Synchronisation has to end first, or the next BeginDraw that receives a tempo would copy it over
// the one set by the pulse.
void zeEffect::BeatPulse()
{
    m_EffectState.synchronized = -1;
    m_EffectState.tempo.BeatPulse();
}

namespace
{

// Caps at 2.0 and drops anything below 0.005, negatives included, to exactly 0: 2.3 gives 2.0 and
// 0.004 gives 0. Steps smaller than 0.005 therefore cannot raise a delta that stands at 0.
double LimitDelta(double delta)
{
    if (delta > 2.0)
        return 2.0;
    if (delta < 0.005)
        return 0.0;
    return delta;
}

} // namespace

// Changes the delta by d and returns the limited result. Passing 0 keeps the effect synchronised,
// while any other amount detaches it so that BeginDraw does not replace the new value.
double zeEffect::TempoDelta(double d)
{
    if (d != 0.0)
        Unsynchronize();
    zeTempo& tempo = m_EffectState.tempo;
    tempo.m_Delta = LimitDelta(tempo.m_Delta + d);
    return tempo.m_Delta;
}

double zeEffect::SetTempoDelta(double d)
{
    Unsynchronize();
    zeTempo& tempo = m_EffectState.tempo;
    tempo.m_Delta = LimitDelta(d);
    return tempo.m_Delta;
}

double zeEffect::GetTempoDelta() const
{
    return m_EffectState.tempo.m_Delta;
}

// Adds to the factor instead of multiplying it, and holds the result between 1 and 50: 49.5 plus 2
// gives 50.
double zeEffect::TempoFactor(double f)
{
    zeTempo& tempo = m_EffectState.tempo;
    tempo.m_Factor += f;
    if (tempo.m_Factor > 50.0)
        tempo.m_Factor = 50.0;
    else if (tempo.m_Factor < 1.0)
        tempo.m_Factor = 1.0;
    return tempo.m_Factor;
}

double zeEffect::GetTempoFactor() const
{
    return m_EffectState.tempo.m_Factor;
}

// The argument is an amount to add, not a new alpha: 0.9 with 0.3 stops at 1. Passing 0 returns
// the current value, limited to 0 ... 1.
double zeEffect::Alpha(double a)
{
    float alpha = m_EffectState.alpha + static_cast<float>(a);
    if (alpha >= 1.0f)
        alpha = 1.0f;
    else if (alpha <= 0.0f)
        alpha = 0.0f;
    m_EffectState.alpha = alpha;
    return alpha;
}

double zeEffect::GetAlpha() const
{
    return m_EffectState.alpha;
}

// Unlike Alpha this replaces the value and sets no limits. What comes back is the stored float, so
// it may differ slightly from the argument. Magnitude works the same way.
double zeEffect::Amplitude(double a)
{
    m_EffectState.amplitude = static_cast<float>(a);
    return m_EffectState.amplitude;
}

double zeEffect::GetAmplitude() const
{
    return m_EffectState.amplitude;
}

double zeEffect::Magnitude(double m)
{
    m_EffectState.magnitude = static_cast<float>(m);
    return m_EffectState.magnitude;
}

double zeEffect::GetMagnitude() const
{
    return m_EffectState.magnitude;
}

namespace
{

float Clamp01(float x)
{
    if (x > 1.0f)
        return 1.0f;
    if (x < 0.0f)
        return 0.0f;
    return x;
}

} // namespace

// The three arguments are amounts to add to the current tint, given in the order tintc, tints,
// tint.
void zeEffect::TintCSV(double c, double s, double v)
{
    zeEffectState& st = m_EffectState;
    st.tint += static_cast<float>(v);
    st.tintc += static_cast<float>(c);
    st.tints += static_cast<float>(s);
    // tintc jumps to the opposite end when it leaves its range, without carrying the excess: 0.9
    // plus 0.2 becomes 0, not 0.1. The other two stop at their limits.
    if (st.tintc > 1.0f)
        st.tintc = 0.0f;
    else if (st.tintc < 0.0f)
        st.tintc = 1.0f;
    st.tints = Clamp01(st.tints);
    st.tint = Clamp01(st.tint);
    // Called once all three values are in range. SetColor multiplies by tintr, tintg and tintb,
    // not by the fields changed above.
    st.CSV2RGB();
}

zeVector3f zeEffect::GetTintCSV() const
{
    return zeVector3f(m_EffectState.tintc, m_EffectState.tints, m_EffectState.tint);
}

zeVector3f zeEffect::GetTintRGB() const
{
    return zeVector3f(m_EffectState.tintr, m_EffectState.tintg, m_EffectState.tintb);
}

// Detaches the effect before starting its own tempo, because a synchronised BeginDraw would copy
// the shared tempo over it. Stop, Pause and Continue do so for the same reason.
void zeEffect::Play()
{
    Unsynchronize();
    m_EffectState.tempo.Start();
}

void zeEffect::Stop()
{
    Unsynchronize();
    m_EffectState.tempo.Stop();
}

void zeEffect::Pause()
{
    Unsynchronize();
    m_EffectState.tempo.Pause();
}

void zeEffect::Continue()
{
    Unsynchronize();
    m_EffectState.tempo.Continue();
}

// Reports the tempo's state, not whether the effect is active or enabled.
int zeEffect::State()
{
    return m_EffectState.tempo.State();
}

// Returns 1 only when the function ran successfully. An object that is not initialised or a script
// without a Draw function gives 0, so the function is optional.
int zeEffect::ScriptExeDraw()
{
    if (IsInitialized() && ScriptHasFunction("Draw") && SelectScriptFunction("Draw"))
        return RunSelectedFunction(0) ? 1 : 0;
    return 0;
}

int zeEffect::ScriptExeInteraction()
{
    if (IsInitialized() && ScriptHasFunction("Interaction") && SelectScriptFunction("Interaction"))
        return RunSelectedFunction(0) ? 1 : 0;
    return 0;
}

// ---------------------------------------------------------------- colour and GL

void zeEffect::SetColor(const zeVector4f& color, double alpha, zeEffectState& state)
{
    zeVector4f c = color;
    // Each colour channel is scaled by its tint, and the three alphas multiply: 0.8 in the colour,
    // 0.5 as argument and 0.5 in the state give 0.2. The same result goes to m_Object3D and to GL,
    // which keeps the two in step.
    const float r = c.X() * state.tintr;
    const float g = c.Y() * state.tintg;
    const float b = c.Z() * state.tintb;
    const float a = static_cast<float>(c.W() * alpha * state.alpha);
    m_Object3D.m_Color = zeVector3f(r, g, b);
    m_Object3D.m_Opacity = a;
    glColor4f(r, g, b, a);
}

// Evaluates the values at each call, so a colour written as a function follows its current result,
// then hands over to the vector overload for tinting.
void zeEffect::SetColor(zeValue& color, zeValue& alpha, zeEffectState& state)
{
    const float r = static_cast<float>(color.GetSubValue(0).Eval());
    const float g = static_cast<float>(color.GetSubValue(1).Eval());
    const float b = static_cast<float>(color.GetSubValue(2).Eval());
    const float a = static_cast<float>(color.GetSubValue(3).Eval());
    SetColor(zeVector4f(r, g, b, a), alpha.GetSubValue(0).Eval(), state);
}

void zeEffect::SetColor(zeParam& color, zeParam& alpha, zeEffectState& state)
{
    zeValue& value = color.GetValue(-1);
    const float r = static_cast<float>(value.GetSubValue(0).Eval());
    const float g = static_cast<float>(value.GetSubValue(1).Eval());
    const float b = static_cast<float>(value.GetSubValue(2).Eval());
    const float a = static_cast<float>(value.GetSubValue(3).Eval());
    SetColor(zeVector4f(r, g, b, a), alpha.GetData().Eval(), state);
}

void zeEffect::SetPolygonMode(zePolygonModes mode)
{
    m_Object3D.m_PolygonMode = mode;
    // A mode without a case is recorded in m_Object3D but leaves the GL setting as it was.
    switch (mode)
    {
        case ZE_POLYGONMODE_FILL:
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            break;
        case ZE_POLYGONMODE_LINE:
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            // Unbinds the 2D texture of the active unit, so that lines are not coloured by
            // whatever was bound there; other units keep their textures.
            glBindTexture(GL_TEXTURE_2D, 0);
            break;
        default:
            break;
    }
}

void zeEffect::SetBlending(zeBlendingModes mode)
{
    m_Object3D.m_Blending = mode;
    glEnable(GL_BLEND);
    // These factors serve every mode without a case below: a source of 1.0 with alpha 0.25 over
    // 0.4 gives 0.25 + 0.75 * 0.4 = 0.55.
    GLenum src = GL_SRC_ALPHA;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    // GL multiplies the source by src and the destination by dst and, with its default equation,
    // adds them. For a source of 0.5 over 0.4, mixing gives 0.3 + 0.4 = 0.7, multiply 0.2,
    // exclusion 0.3 + 0.2 = 0.5 and overlay 0.2 + 0.2 = 0.4.
    switch (mode)
    {
        case ZE_BLENDING_ADDITIVEALPHA:
            src = GL_SRC_ALPHA, dst = GL_DST_ALPHA;
            break;
        case ZE_BLENDING_MIXING:
            src = GL_ONE_MINUS_DST_COLOR, dst = GL_ONE;
            break;
        case ZE_BLENDING_MULTIPLY:
            src = GL_DST_COLOR, dst = GL_ZERO;
            break;
        case ZE_BLENDING_EXCLUSION:
            src = GL_ONE_MINUS_DST_COLOR, dst = GL_ONE_MINUS_SRC_COLOR;
            break;
        case ZE_BLENDING_ADDITIVE:
            src = GL_ONE, dst = GL_ONE;
            break;
        case ZE_BLENDING_OVERLAY:
            src = GL_DST_COLOR, dst = GL_SRC_COLOR;
            break;
        case ZE_BLENDING_SUBSTRACTIVE:
            src = GL_ONE_MINUS_DST_COLOR, dst = GL_ZERO;
            break;
        case ZE_BLENDING_SATURATE:
            src = GL_SRC_ALPHA_SATURATE, dst = GL_DST_ALPHA;
            break;
        default:
            break;
    }
    glBlendFunc(src, dst);
}

// ---------------------------------------------------------------- JSON

const zeText0& zeEffect::ToJSON()
{
    zeEffectState state = GetEffectState();
    const zeText0 stateJSON = state.ToJSON();
    const zeText0 objectJSON = zeZelvanObject::ToJSON();
    // Returns a reference to m_JSON, which the next call overwrites. The keys are in single
    // quotes, so a strict JSON parser will not accept the text.
    m_JSON = zeText0("{") + "'effectstate': " + stateJSON + "," + "'object': " + objectJSON + "}";
    return m_JSON;
}

// ---------------------------------------------------------------- script

void zeEffect::RegisterFunctions()
{
    zeZelvanObject::RegisterFunctions();
    // The order of these registrations is a contract with the switch in ScriptCalling, where
    // "Play" is 0 and "SetEffectState" is 9. A new function goes at the end, with a case there and
    // a matching EffectMethods.
    m_iEffectMethodBase = RegisterBaseFunction("Play");
    RegisterFunction("Pause");
    RegisterFunction("Stop");
    RegisterFunction("State");
    RegisterFunction("Enable");
    RegisterFunction("Disable");
    RegisterFunction("SetTicks");
    RegisterFunction("GetTicks");
    RegisterFunction("GetEffectState");
    RegisterFunction("SetEffectState");
    ResetScriptCalling();
}

int zeEffect::ScriptCalling(zeLuaVirtualMachine& vm, int iFunctionNumber)
{
    const int relative = iFunctionNumber - m_iEffectMethodBase;
    // Turns the global number into an offset from "Play": with a base of 20, number 26 is offset 6
    // and reaches luaSetTicks. Before registration the base is -1, so the test fails and the call
    // goes on to the base class.
    if (m_iEffectMethodBase > 0 && relative >= 0 && relative < EffectMethods)
    {
        m_iMethodBase = m_iEffectMethodBase;
        ResetScriptCalling();
        switch (relative)
        {
            case 0:
                return luaPlay(vm);
            case 1:
                return luaPause(vm);
            case 2:
                return luaStop(vm);
            case 3:
                return luaState(vm);
            case 4:
                return luaEnable(vm);
            case 5:
                return luaDisable(vm);
            case 6:
                return luaSetTicks(vm);
            case 7:
                return luaGetTicks(vm);
            case 8:
                return luaGetEffectState(vm);
            case 9:
                return luaSetEffectState(vm);
            default:
                return 0;
        }
    }
    NextScriptCalling();
    return zeZelvanObject::ScriptCalling(vm, iFunctionNumber);
}

int zeEffect::luaPlay(zeLuaVirtualMachine& vm)
{
    if (static_cast<lua_State*>(vm) != nullptr)
        Play();
    return 0;
}

int zeEffect::luaPause(zeLuaVirtualMachine& vm)
{
    if (static_cast<lua_State*>(vm) != nullptr)
        Pause();
    return 0;
}

int zeEffect::luaStop(zeLuaVirtualMachine& vm)
{
    if (static_cast<lua_State*>(vm) != nullptr)
        Stop();
    return 0;
}

int zeEffect::luaState(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    if (L == nullptr)
        return 0;
    lua_pushnumber(L, State());
    return 1;
}

int zeEffect::luaEnable(zeLuaVirtualMachine& vm)
{
    (void)vm;
    // The script's Enable activates the effect through TurnOn, and its Disable uses TurnOff; the
    // enabled flag set by the C++ Enable is not touched.
    TurnOn();
    return 0;
}

int zeEffect::luaDisable(zeLuaVirtualMachine& vm)
{
    if (static_cast<lua_State*>(vm) != nullptr)
        TurnOff();
    return 0;
}

int zeEffect::luaSetTicks(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    if (L == nullptr)
        return 0;
    // lua_tonumber gives 0 for a missing or non-numeric argument, which sets the duration to 0.
    // Fractions are cut off, so 1500.9 sets 1500.
    m_EffectState.tempo.SetDuration(ToTicks(lua_tonumber(L, 1)));
    return 0;
}

int zeEffect::luaGetTicks(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    if (L == nullptr)
        return 0;
    // Pushes the value of zeGetTicks, not the duration that SetTicks stores in this effect's
    // tempo.
    lua_pushnumber(L, static_cast<lua_Number>(zeGetTicks()));
    return 1;
}

int zeEffect::luaGetEffectState(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    if (L == nullptr)
        return 0;
    // The script receives the values in the order they are pushed, and the returned count has to
    // match the number of pushes.
    lua_pushnumber(L, m_EffectState.alpha);
    lua_pushnumber(L, m_EffectState.tint);
    lua_pushnumber(L, m_EffectState.tintr);
    lua_pushnumber(L, m_EffectState.tintg);
    lua_pushnumber(L, m_EffectState.tintb);
    lua_pushnumber(L, m_EffectState.tempo.m_Angle);
    return 6;
}

int zeEffect::luaSetEffectState(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    if (L == nullptr)
        return 0;
    // An omitted argument reads as 0 and is stored as such, so a script cannot leave a field out
    // to keep it. The tint channels are written directly and hold until something such as TintCSV
    // recomputes them.
    m_EffectState.alpha = static_cast<float>(lua_tonumber(L, 1));
    m_EffectState.tint = static_cast<float>(lua_tonumber(L, 2));
    m_EffectState.tintr = static_cast<float>(lua_tonumber(L, 3));
    m_EffectState.tintg = static_cast<float>(lua_tonumber(L, 4));
    m_EffectState.tintb = static_cast<float>(lua_tonumber(L, 5));
    m_EffectState.tempo.m_Angle = static_cast<float>(lua_tonumber(L, 7));
    return 0;
}

// ---------------------------------------------------------------- kinds

zePreEffect::zePreEffect()
{
    // The zeEffect constructor has already set ZE_ZOB_EFFECT by now, so this call replaces it. The
    // other kinds below do the same.
    SetType(ZE_ZOB_PREEFFECT);
}

zePreEffect::~zePreEffect() {}

zePostEffect::zePostEffect()
{
    SetType(ZE_ZOB_POSTEFFECT);
}

zePostEffect::~zePostEffect() {}

zeMasterEffect::zeMasterEffect() : m_pEffectManager(nullptr), m_pConsoleState(nullptr)
{
    SetType(ZE_ZOB_MASTEREFFECT);
}

zeMasterEffect::~zeMasterEffect()
{
    // The pointers are only cleared, not deleted: the manager and the console state belong to
    // whoever passed them to Set.
    m_pEffectManager = nullptr;
    m_pConsoleState = nullptr;
}

void zeMasterEffect::Set(zeEffectManager* effects, zeConsoleState* console)
{
    m_pEffectManager = effects;
    m_pConsoleState = console;
}

bool zeMasterEffect::PreInit()
{
    // Set must have supplied an effect manager before this runs. The console state is not checked,
    // so it may still be null afterwards.
    if (m_pEffectManager == nullptr)
        return false;
    return zeEffect::PreInit();
}
