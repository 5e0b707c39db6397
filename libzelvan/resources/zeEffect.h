// zeEffect: the base of every object that draws, and its three kinds
// zePreEffect, zePostEffect and zeMasterEffect. Effect plug-ins derive from
// zeEffect, pre-effect, post-effect and master-effect plug-ins from the kinds;
// the built-in scene effect is a master effect.
//
// Beyond the object base an effect has
//   - an effect state (activation, synchronisation, alpha, tint, stereo flags
//     and its own tempo);
//   - five standard parameters: "alpha", "color", "syncro", "phase" and
//     "guides";
//   - nineteen built-in inlets publishing its time and the mouse;
//   - the per-frame bracket BeginDraw/EndDraw, which derives the effect's
//     tempo from the tempo it is drawn with, the "syncro" and "phase"
//     parameters, feeds the time inlets and runs the script;
//   - the mouse handling of Interaction and the device codes bound from the
//     "codes" parameter;
//   - colour, blending and polygon-mode operations over OpenGL;
//   - ten script methods and a JSON form.
//
// A derived effect implements Init (calling PreInit first and stopping when
// it fails), Draw (BeginDraw or PreDraw first, EndDraw last) and Finish
// (calling PreFinish). Every frame the owner calls Interaction and then Draw;
// the owner that opens the render manager's effect bracket around Draw also
// closes it: EndDraw never closes it.
#ifndef ZE_RESOURCES_ZEEFFECT_H
#define ZE_RESOURCES_ZEEFFECT_H

#include <cstdint>

#include "config/zeParam.h"
#include "config/zePresets.h"
#include "config/zeValue.h"
#include "foundation/zeTempo.h"
#include "foundation/zeText0.h"
#include "math/zeMotion.h"
#include "math/zeVector.h"
#include "objects/zeZelvanObject.h"
#include "resources/zeEffectState.h"

class zeConsoleState;
class zeDeviceCodeList;
class zeEffectManager;
class zeEventList;
class zeIODeviceManager;

typedef zeVector3<float> zeVector3f;
typedef zeVector4<float> zeVector4f;

enum zeBlendingModes : int32_t
{
    ZE_BLENDING_TRANSPARENCY = 0,
    ZE_BLENDING_ADDITIVEALPHA = 1,
    ZE_BLENDING_MIXING = 2,
    ZE_BLENDING_MULTIPLY = 3,
    ZE_BLENDING_EXCLUSION = 4,
    ZE_BLENDING_ADDITIVE = 5,
    ZE_BLENDING_OVERLAY = 6,
    ZE_BLENDING_SUBSTRACTIVE = 7,
    ZE_BLENDING_SATURATE = 8
};

enum zePolygonModes : int32_t
{
    ZE_POLYGONMODE_FILL = 0,
    ZE_POLYGONMODE_LINE = 1,
    ZE_POLYGONMODE_POINT = 2
};

// What the colour, blending and polygon-mode operations record: the colour
// and opacity last set, the polygon mode and the blending mode.
class zeEffectMaterial
{
public:
    zeEffectMaterial()
        : m_Color(1.0f, 1.0f, 1.0f), m_Opacity(1.0f), m_PolygonMode(ZE_POLYGONMODE_FILL),
          m_Blending(ZE_BLENDING_TRANSPARENCY)
    {
    }

    zeVector3f m_Color;
    float m_Opacity;
    int32_t m_PolygonMode;
    int32_t m_Blending;
};

class zeEffect : public zeZelvanObject
{
public:
    // Object kind effect; no inlets, no device codes, a default state.
    zeEffect();
    ~zeEffect() override;

    // ---- Life cycle ------------------------------------------------------------
    using zeZelvanObject::Init;
    bool Init() override = 0;
    bool Finish() override = 0;
    // The object base's parameters, then "alpha", "color", "syncro", "phase"
    // and "guides".
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    // The object base's 36 methods, then the effect's ten from "Play" on.
    void RegisterFunctions() override;
    int ScriptCalling(zeLuaVirtualMachine& vm, int iFunctionNumber) override;

    // ---- State ---------------------------------------------------------------------
    using zeZelvanObject::GetState;
    // Copies both flags into the object's own state and into the effect state.
    bool SetState(const zeZobState& state) override;
    // {'effectstate': {...},'object': {...}}
    const zeText0& ToJSON() override;

    // ---- Drawing -------------------------------------------------------------------
    virtual void Draw(zeTempo* tempo, zeEffectState* parent) = 0;
    // Creates the built-in inlets, initialises the object base, creates the
    // connectors and finds "syncro" and "phase". False without a resource
    // manager or when the object base does not initialise.
    virtual bool PreInit();
    // BeginDraw through the virtual table.
    virtual void PreDraw(zeTempo* tempo, zeEffectState* parent);
    // First thing in Draw: the effect's tempo for this frame (own clock, or
    // the given tempo when synchronised, times "syncro", plus "phase"), the
    // parent's state adopted when one is given, the time inlets written and
    // the script's "Run".
    virtual void BeginDraw(zeTempo* tempo, zeEffectState* parent);
    // Last thing in Draw: the script's "Draw". It does not close the render
    // manager's effect bracket; whoever opened it closes it.
    virtual void EndDraw();
    // Releases the device-code lists; always true.
    virtual bool PreFinish();
    // The mouse events of the device manager's list, then Update(events).
    virtual void Interaction(zeIODeviceManager* devices);
    // Binds each value of "codes" (an action) to the device codes it names.
    virtual void LoadCodes(zeIODeviceManager* devices);

    // ---- Effect state ------------------------------------------------------------
    virtual zeEffectState& GetEffectState();
    // Copies both flags into the object's own state, then takes the whole state.
    virtual bool SetEffectState(const zeEffectState& state);
    virtual zeEffectState& GetState();
    virtual void TurnOn();
    virtual void TurnOff();
    virtual void Enable();
    virtual void Disable();
    virtual void SwitchOn();
    virtual void SwitchEnabled();
    virtual void Synchronize();
    virtual void Unsynchronize();
    virtual bool Synchronized();
    // Unsynchronises and taps the tempo at its own elapsed time.
    virtual void BeatPulse();
    // Unsynchronises for a non-zero step; the delta stays in {0} u [0.005, 2].
    virtual double TempoDelta(double d);
    virtual double GetTempoDelta() const;
    // The factor stays in [1, 50].
    virtual double TempoFactor(double f);
    virtual double GetTempoFactor() const;
    // The alpha stays in [0, 1].
    virtual double Alpha(double a);
    virtual double GetAlpha() const;
    virtual double Amplitude(double a);
    virtual double GetAmplitude() const;
    virtual double Magnitude(double m);
    virtual double GetMagnitude() const;
    // Steps hue, saturation and value; the hue wraps, the others are clamped.
    virtual void TintCSV(double c, double s, double v);
    virtual zeVector3f GetTintCSV() const;
    virtual zeVector3f GetTintRGB() const;
    // Each unsynchronises, then starts, stops, pauses or continues the tempo.
    virtual void Play();
    virtual void Stop();
    virtual void Pause();
    virtual void Continue();
    // The tempo's timer: 0 stopped, 1 playing, 2 paused.
    virtual int State();
    virtual int ScriptExeDraw();
    virtual int ScriptExeInteraction();

    // Unsynchronises and sets the delta, with TempoDelta's limits.
    double SetTempoDelta(double d);

    // ---- Colour and GL -------------------------------------------------------------
    // Colour times the state's tint, opacity color.w * alpha * the state's
    // alpha; recorded and sent to glColor4f.
    void SetColor(const zeVector4f& color, double alpha, zeEffectState& state);
    void SetColor(zeValue& color, zeValue& alpha, zeEffectState& state);
    void SetColor(zeParam& color, zeParam& alpha, zeEffectState& state);
    void SetPolygonMode(zePolygonModes mode);
    void SetBlending(zeBlendingModes mode);
    const zeEffectMaterial& GetMaterial() const { return m_Object3D; }

    // ---- Device codes --------------------------------------------------------------
    // List i holds the (device, code) entries of action i.
    zeDeviceCodeList* GetDeviceCodes() const { return m_pDeviceCodes; }
    int GetDeviceCodesCount() const { return m_nDeviceCodes; }

    // ---- Script methods ------------------------------------------------------------
    int luaPlay(zeLuaVirtualMachine& vm);
    int luaPause(zeLuaVirtualMachine& vm);
    int luaStop(zeLuaVirtualMachine& vm);
    int luaState(zeLuaVirtualMachine& vm);
    int luaSetTicks(zeLuaVirtualMachine& vm);
    int luaGetTicks(zeLuaVirtualMachine& vm);
    int luaEnable(zeLuaVirtualMachine& vm);
    int luaDisable(zeLuaVirtualMachine& vm);
    int luaSetEffectState(zeLuaVirtualMachine& vm);
    int luaGetEffectState(zeLuaVirtualMachine& vm);

    // Number of script methods an effect adds to the object's.
    static constexpr int EffectMethods = 10;

protected:
    // The mouse on the event list: its device, and the codes of a motion, a
    // button press and a release as the player (1024, 1025, 1026) and the
    // editor (4, 5, 6) send them.
    static constexpr int MouseDevice = 1;
    static bool IsMouseMotion(int code) { return code == 4 || code == 1024; }
    static bool IsMousePress(int code) { return code == 5 || code == 1025; }
    static bool IsMouseRelease(int code) { return code == 6 || code == 1026; }
    // Writes the value into the inlet's datum when the inlet has one.
    static void WriteInlet(zeInlet* inlet, double value);
    // The current datum of the parameter at position as a number: a
    // function's value, else the datum as a double. False when the parameter
    // has no valid datum.
    bool ParamNumber(int position, double& value);
    // Deletes the device-code lists.
    void ReleaseDeviceCodes();

    zePresets m_Presets;
    zeMotion m_Motion;
    zeDeviceCodeList* m_pDeviceCodes;
    int32_t m_nDeviceCodes;
    int32_t m_iSyncroParam;
    int32_t m_iPhaseParam;
    zeEffectState m_EffectState;
    zeEffectMaterial m_Object3D;

    zeInlet* m_pInletTime;
    zeInlet* m_pInletTimeMs;
    zeInlet* m_pInletMilliseconds;
    zeInlet* m_pInletTimeS;
    zeInlet* m_pInletSeconds;
    zeInlet* m_pInletT;
    zeInlet* m_pInletTempo;
    zeInlet* m_pInletMouseX;
    zeInlet* m_pInletMouseY;
    zeInlet* m_pInletMouseFactor;
    zeInlet* m_pInletMouseButtonLeft;
    zeInlet* m_pInletMouseButtonRight;
    zeInlet* m_pInletMouseButtonMiddle;
    zeInlet* m_pInletMouseXButtonLeft;
    zeInlet* m_pInletMouseXButtonRight;
    zeInlet* m_pInletMouseXButtonMiddle;
    zeInlet* m_pInletMouseYButtonLeft;
    zeInlet* m_pInletMouseYButtonRight;
    zeInlet* m_pInletMouseYButtonMiddle;

    double m_MouseX;
    double m_MouseY;
    double m_MouseRawX;
    double m_ButtonLeft;
    double m_ButtonRight;
    double m_ButtonMiddle;
    double m_DragLeftX;
    double m_DragLeftY;
    double m_DragRightX;
    double m_DragRightY;
    double m_DragMiddleX;
    double m_DragMiddleY;

    // The number of "Play", the first of the effect's script methods; -1
    // until they are registered.
    int32_t m_iEffectMethodBase;
};

class zePreEffect : public zeEffect
{
public:
    // Object kind pre-effect.
    zePreEffect();
    ~zePreEffect() override;

    bool Init() override = 0;
    bool Finish() override = 0;
    void Draw(zeTempo* tempo, zeEffectState* parent) override = 0;
};

class zePostEffect : public zeEffect
{
public:
    // Object kind post-effect.
    zePostEffect();
    ~zePostEffect() override;

    bool Init() override = 0;
    bool Finish() override = 0;
    void Draw(zeTempo* tempo, zeEffectState* parent) override = 0;
};

class zeMasterEffect : public zeEffect
{
public:
    // Object kind master effect; no effect manager, no console state.
    zeMasterEffect();
    ~zeMasterEffect() override;

    bool Init() override = 0;
    bool Finish() override = 0;
    void Draw(zeTempo* tempo, zeEffectState* parent) override = 0;
    void Interaction(zeIODeviceManager* devices) override = 0;
    // False while no effect manager has been set; otherwise zeEffect's.
    bool PreInit() override;
    // The manager whose effects the master effect reaches and the console's
    // state; neither is owned. Called before Init.
    virtual void Set(zeEffectManager* effects, zeConsoleState* console);

    zeEffectManager* GetEffectManagerPtr() const { return m_pEffectManager; }
    zeConsoleState* GetConsoleState() const { return m_pConsoleState; }

protected:
    zeEffectManager* m_pEffectManager;
    zeConsoleState* m_pConsoleState;
};

#endif
