// zeEffectQuickSketch2: live drawing. A performer draws strokes with a pen,
// a graphics tablet, the mouse (dragging with the left button held draws at
// full pressure), device codes, MIDI controllers, the cursor inlets
// "DRAWCURSORX" and "DRAWCURSORY" (fractions of the canvas, y from the top)
// or a tracker ("FEATURETRACKER", "GPUFEATURETRACKER", "GPUFEATURETRACKER2"
// inlets). Each stroke is a Gesture of pressure-dependent quads drawn as a
// textured ribbon ("back_textures") or as icon stamps ("ico_textures"); it
// fades out after "dissolve_start" ms over "dissolve_time" ms, can be erased
// quad by quad (rotosketch) and flows sideways ("flow_velocity",
// "flow_period"). The pen is published on the outlets "OUTCURSOR_X",
// "OUTCURSOR_Y", "OUTCURSOR_VX", "OUTCURSOR_VY" and "OUTCURSOR_PRESSURE".
//
// Per frame: Interaction (device actions 0-53 of "codes", cursor inlets),
// Update (tablet events of device 11 x (device_number + 1), mouse events and
// MIDI controllers, read once per frame however often Update runs), then Draw:
// view, parameter refresh, stroke capture, flow, strokes and overlays, the
// tracker pen.
//
// Device adjustments (alpha, thickness, colour, timings) are kept as
// adjustments of the parameter values and applied after every refresh, so
// they last while the parameters keep changing underneath.
#pragma once

#include <cstdint>

#include "foundation/zeTimer.h"
#include "math/zeVector.h"
#include "resources/zeEffect.h"

#include "zeQuickSketchStroke.h"

class zeEvent;

class zeInlet;
class zeOutlet;
class zeRenderManager;
class zeTrackerSystemData;

// Reference numbers of the effect's parameters.
enum zeQuickSketch2Param : int32_t
{
    QS_ALPHA = 0,
    QS_COLOR,
    QS_BACK_TEXTURES,
    QS_ICO_TEXTURES,
    QS_SHADERS,
    QS_SCRIPTS,
    QS_CANVAS_MARGIN,
    QS_MIN_PRESSURE,
    QS_MAX_PRESSURE,
    QS_MAX_THICKNESS,
    QS_MAX_LINE_LENGTH,
    QS_MIN_LINE_LENGTH,
    QS_FLOW_VELOCITY,
    QS_FLOW_PERIOD,
    QS_ROTOSKETCH_DURATION,
    QS_ROTOSKETCH_START,
    QS_DISSOLVE_START,
    QS_DISSOLVE_TIME,
    QS_PEN_COLOR,
    QS_COLOR_SENSIBILITY,
    QS_BLENDING,
    QS_TRANSLATEX,
    QS_TRANSLATEY,
    QS_TRANSLATEZ,
    QS_ROTATEX,
    QS_ROTATEY,
    QS_ROTATEZ,
    QS_SCALEX,
    QS_SCALEY,
    QS_SCALEZ,
    QS_PERSPECTIVE,
    QS_RESET,
    QS_DEVICE_NUMBER,
    QS_PARAM_COUNT // 33
};

// The device actions bound through "codes" (value n is action n).
enum zeQuickSketch2Action : int32_t
{
    QS_ACT_CURSORX = 0,
    QS_ACT_CURSORY = 1,
    QS_ACT_PRESSURE = 3,
    QS_ACT_BACK_TEXTURE0 = 9,
    QS_ACT_ICO_TEXTURE0 = 14,
    QS_ACT_ICONMODE = 19,
    QS_ACT_ALPHA_UP = 20,
    QS_ACT_ALPHA_DOWN = 21,
    QS_ACT_THINNER = 22,
    QS_ACT_THICKER = 23,
    QS_ACT_VALUE_X = 24,
    QS_ACT_VALUE_Y = 25,
    QS_ACT_SATURATION = 27,
    QS_ACT_LIGHTNESS = 28,
    QS_ACT_HUE = 29,
    QS_ACT_SHOWPEN = 30,
    QS_ACT_SHOWPALETTE = 31,
    QS_ACT_SHOWTIMER = 32,
    QS_ACT_RED = 33,
    QS_ACT_BLACK = 37,
    QS_ACT_SEGMENT_TEXTURING = 38,
    QS_ACT_ICON_TRAIL = 39,
    QS_ACT_SHADER = 41,
    QS_ACT_DEL_LAST = 42,
    QS_ACT_CLEAR = 43,
    QS_ACT_ROTO_START_UP = 44,
    QS_ACT_ROTO_START_DOWN = 45,
    QS_ACT_ROTO_DURATION_UP = 46,
    QS_ACT_ROTO_DURATION_DOWN = 47,
    QS_ACT_DISSOLVE_TIME_UP = 48,
    QS_ACT_DISSOLVE_START_UP = 49,
    QS_ACT_DISSOLVE_TIME_DOWN = 50,
    QS_ACT_DISSOLVE_START_DOWN = 51,
    QS_ACT_BANK0 = 52,
    QS_ACT_BANK5 = 53
};

class zeEffectQuickSketch2 : public zeEffect
{
public:
    // The tablet's device id is TabletDevice x (device_number + 1).
    static constexpr int TabletDevice = 11;
    static constexpr int MidiDevice = 2;

    zeEffectQuickSketch2();
    ~zeEffectQuickSketch2() override;
    zeEffectQuickSketch2(const zeEffectQuickSketch2&) = delete;
    zeEffectQuickSketch2& operator=(const zeEffectQuickSketch2&) = delete;

    bool Init() override;
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void RegisterFunctions() override;
    int ScriptCalling(zeLuaVirtualMachine& vm, int function) override;
    void HandleReturns(zeLuaVirtualMachine& vm, const char* name) override;
    void Draw(zeTempo* tempo, zeEffectState* state) override;
    void Interaction(zeIODeviceManager* devices) override;

    // The name of the parameter with that reference number ("" when none).
    static const char* ParamName(int reference);

    // ---- Parameters ------------------------------------------------------------
    void updateParameters();
    void updateInteractionParameters();
    void initShaders();
    void initScripts() {}
    int PushDebugString(zeLuaVirtualMachine& vm);

    // ---- Input -------------------------------------------------------------------
    // Runs device action `action` with the device's value v; the device
    // and code give the multi-valued readings of actions 0, 1 and 3.
    void RunAction(int action, zeIODevice* device, int code, int v);
    // The pressure of k readings of a device code (the smallest; 0 as soon
    // as one lies below the threshold), normalised to the maximum.
    void PressureFromDevice(zeIODevice* device, int code);
    // The tablet, mouse and MIDI events of the list.
    void ReadEvents(zeEventList* events);
    // A pen reading at (x, y) in canvas pixels with the raw pressure, as a
    // tablet gives it.
    void PenReading(float x, float y, int pressure);
    // A mouse event: the left button held is the pen down at full pressure
    // where the pointer is (window pixels, y from the top).
    void MouseEvent(const zeEvent& e);
    // Pen state, new gestures and new points from the cursor and pressure.
    void Capture();

    // ---- Gesture list ------------------------------------------------------------
    void addGesture();
    // The datum of the texture value the gesture was drawn with: at its
    // place while that value still has its name, else the first value of
    // that name, else (the value is gone) the value at its place.
    zeData* GestureTexture(const Gesture& gesture);
    void delLastGesture();
    void clearGestures();
    void displaceGestures();
    void updateFlowVelocity();
    // Deletes the gestures that have faded out completely.
    void dropDissolvedGestures();

    // ---- Colour ------------------------------------------------------------------
    void UpdateHSLColor(int component, float step);
    void ConvertHSLtoRGB();
    void ConvertRGBtoHSL();
    static float HuetoRGB(float p, float q, float t);

    // ---- Drawing -----------------------------------------------------------------
    void setBlendMode();
    void renderGestures();
    void drawPen();
    void drawPalette();
    void drawTimer();
    void drawTimer(float x0, float x1, float a, float b);
    void DrawTracker();
    void DrawAlignLattice();

    // ---- Read access for hosts and tests -------------------------------------------
    Gesture* FirstGesture() const { return m_pFirstGesture; }
    Gesture* LastGesture() const { return m_pLastGesture; }
    int GestureCount() const;
    float CursorX() const { return m_CursorX; }
    float CursorY() const { return m_CursorY; }
    void SetCursor(float x, float y)
    {
        m_CursorX = x;
        m_CursorY = y;
    }
    float Pressure() const { return m_Pressure; }
    void SetPressure(float p) { m_Pressure = p; }
    bool PenDown() const { return m_PenDown; }
    int MinPressure() const { return m_MinPressure; }
    int MaxPressure() const { return m_MaxPressure; }
    int CanvasMargin() const { return m_CanvasMargin; }
    float MaxThickness() const { return m_MaxThickness; }
    float MaxLineLength() const { return m_MaxLineLength; }
    float MinLineLength() const { return m_MinLineLength; }
    int DissolveStart() const { return m_DissolveStart; }
    int DissolveTime() const { return m_DissolveTime; }
    int RotosketchStart() const { return m_RotosketchStart; }
    int RotosketchDuration() const { return m_RotosketchDuration; }
    const float* Color() const { return m_Color; }
    float Hue() const { return m_Hue; }
    float Saturation() const { return m_Saturation; }
    float Lightness() const { return m_Lightness; }
    void SetHSL(float h, float s, float l)
    {
        m_Hue = h;
        m_Saturation = s;
        m_Lightness = l;
    }
    void SetRGB(float r, float g, float b)
    {
        m_Color[0] = r;
        m_Color[1] = g;
        m_Color[2] = b;
    }
    bool IconMode() const { return m_IconMode; }
    bool SegmentTexturing() const { return m_SegmentTexturing; }
    bool IconTrail() const { return m_IconTrail; }
    bool ShaderOn() const { return m_ShaderOn; }
    bool ShowPen() const { return m_ShowPen; }
    bool ShowPalette() const { return m_ShowPalette; }
    bool ShowTimer() const { return m_ShowTimer; }
    int TextureBank() const { return m_TextureBank; }
    float MidiControl(int i) const { return i >= 0 && i < 8 ? m_MidiControl[i] : 0.0f; }
    bool TrackerActive() const { return m_TrackerActive; }
    float FlowSpeed() const { return m_FlowSpeed; }
    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }

private:
    zeParamReference Ref(int reference) const { return zeParamReference(reference); }
    zeRenderManager* RenderManager() const;
    double Angle() const;
    // x within [margin, width - margin], y likewise with the height.
    float ClampX(float x) const;
    float ClampY(float y) const;
    // The device adjustments on top of the values the refresh just read.
    void ApplyAdjustments();
    // The tracking data on a tracker inlet updated in this frame, or null.
    zeTrackerSystemData* TrackerData(zeInlet* inlet);

    int m_DissolveStart;
    int m_DissolveTime;
    int m_RotosketchStart;
    int m_RotosketchDuration;
    int m_CanvasMargin;
    int m_MinPressure;
    int m_MaxPressure;
    float m_MaxThickness;
    int m_BlendingMode;
    float m_ColorSensibility;
    float m_FlowVelocity;
    float m_FlowSpeed;
    int m_FlowPeriod;
    float m_Color[4];
    float m_Hue;
    float m_Saturation;
    float m_Lightness;
    float m_MaxLineLength;
    float m_MinLineLength;
    bool m_IconMode;
    bool m_SegmentTexturing;
    bool m_IconTrail;
    int m_TextureBank;
    int m_Perspective;
    int m_Reset;
    int m_DeviceNumber;
    int m_ShaderIndex;
    int m_StrokeShaderLocations[8];
    int m_ScreenWidth;
    int m_ScreenHeight;
    float m_CursorX;
    float m_CursorY;
    float m_PrevCursorX;
    float m_PrevCursorY;
    float m_Pressure;
    bool m_PenDown;
    bool m_NewStroke;
    bool m_ShowPen;
    bool m_ShowPalette;
    bool m_ShowTimer;
    bool m_ShaderOn;
    Gesture* m_pFirstGesture;
    Gesture* m_pLastGesture;
    int m_PushDebugStringId;
    bool m_TrackerActive;
    // The tracker holds the pen down (its features valid for long enough).
    bool m_bTrackerPen;
    zeVector2<float> m_TrackerPosition;
    zeTimer m_TrackerTimer;
    float m_MidiControl[8];
    zeInlet* m_pInletDrawCursorX;
    zeInlet* m_pInletDrawCursorY;
    zeOutlet* m_pOutletCursorX;
    zeOutlet* m_pOutletCursorY;
    zeOutlet* m_pOutletCursorVX;
    zeOutlet* m_pOutletCursorVY;
    zeOutlet* m_pOutletCursorV;
    zeOutlet* m_pOutletCursorPressure;

    // Device adjustments, applied after every refresh: factors of the
    // colour's alpha and of the thickness (1: none), steps of hue,
    // saturation and lightness, a colour chosen by a device (replacing the
    // parameter's red, green and blue while m_bDeviceColor), and
    // millisecond steps of the four timings.
    float m_AlphaFactor;
    float m_ThicknessFactor;
    float m_HSLStep[3];
    bool m_bDeviceColor;
    float m_DeviceColor[3];
    int m_RotosketchStartStep;
    int m_RotosketchDurationStep;
    int m_DissolveStartStep;
    int m_DissolveTimeStep;
    // The refresh's own values of the adjusted quantities.
    float m_ParamAlpha;
    // Hue, saturation and lightness before the steps.
    float m_BaseHSL[3];
    float m_ParamThickness;
    int m_ParamTimings[4];
    // Events are read once per frame: set when an Update read them, cleared
    // at the end of Draw; Update skips them while the base Interaction runs.
    bool m_bEventsRead;
    bool m_bInInteraction;
    // The left mouse button is held: the mouse draws.
    bool m_bMouseDrawing;
    // The last maximum pressure refused (logged once per value).
    int m_RefusedMaxPressure;
};
