// The quicksketch2 input: device actions, tablet, mouse and MIDI events, cursor
// inlets, the stroke capture, the gesture list and the colour conversions.
#include "zeEffectQuickSketch2.h"

#include "config/zeConfig.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeRenderManager.h"
#include "render/zeShader.h"
#include "render/zeShaderManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Holds a value to the range 0 to 1; 1.2 becomes 1 and -0.1 becomes 0.
float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace

// ---------------------------------------------------------------- per frame

void zeEffectQuickSketch2::Interaction(zeIODeviceManager* devices)
{
    // A new frame: its events are read by the next Update outside this
    // call (the console's update stage), so that tablet positions come last.
    m_bEventsRead = false;
    // While this is set, an Update reached from the base call still does the base work but leaves
    // the events unread and m_bEventsRead untouched.
    m_bInInteraction = true;
    zeEffect::Interaction(devices);
    m_bInInteraction = false;
    if (devices == nullptr)
        return;

    if (m_pDeviceCodes != nullptr)
    {
        // m_pDeviceCodes has one entry for each action, indexed by the action number, and each
        // entry starts a chain of device codes. Any code in the chain with a nonzero status runs
        // the action, so one action can be bound to several devices.
        zeIODevicesArray& list = devices->IODevices();
        for (int action = 0; action < m_nDeviceCodes; action++)
        {
            for (zeDeviceCode* c = m_pDeviceCodes[action].m_pFirst; c != nullptr; c = c->m_pNext)
            {
                zeIODevice* device = list.Get(c->m_iDevice);
                if (device == nullptr)
                    continue;
                const signed char status = device->GetStatus(c->m_iCode);
                const int value = device->GetValue(c->m_iCode);
                if (status != 0)
                    RunAction(action, device, c->m_iCode, value);
            }
        }
    }

    // The cursor inlets, fractions of the canvas (y from the top); each
    // value is taken once.
    zeRenderManager* render = RenderManager();
    const float w = render != nullptr ? static_cast<float>(render->ScreenWidth()) : 0.0f;
    const float h = render != nullptr ? static_cast<float>(render->ScreenHeight()) : 0.0f;
    if (m_pInletDrawCursorX != nullptr && m_pInletDrawCursorX->Updated())
    {
        // An update without data leaves the cursor where it was, but the flag is still cleared
        // below.
        if (m_pInletDrawCursorX->GetData() != nullptr)
            m_CursorX = w * m_pInletDrawCursorX->GetData()->Float();
        m_pInletDrawCursorX->Update(false);
    }
    if (m_pInletDrawCursorY != nullptr && m_pInletDrawCursorY->Updated())
    {
        // The inlet counts from the top, so on a canvas 800 high a value of 0.25 puts the cursor
        // at 600.
        if (m_pInletDrawCursorY->GetData() != nullptr)
            m_CursorY = h * (1.0f - m_pInletDrawCursorY->GetData()->Float());
        m_pInletDrawCursorY->Update(false);
    }
}

// Reads the events at most once between two resets of m_bEventsRead, which Interaction and Draw
// both perform. The base update runs on every call, even when the events are skipped.
void zeEffectQuickSketch2::Update(zeEventList* events)
{
    zeZelvanObject::Update(events);
    if (events == nullptr || m_bInInteraction || m_bEventsRead)
        return;
    m_bEventsRead = true;
    ReadEvents(events);
}

// Keeps x at least m_CanvasMargin from both sides. The lower limit is applied last, so it wins
// when the margins overlap: a width of 100 with a margin of 60 gives 60 for any x.
float zeEffectQuickSketch2::ClampX(float x) const
{
    const float m = static_cast<float>(m_CanvasMargin);
    const float hi = static_cast<float>(m_ScreenWidth - m_CanvasMargin);
    x = x < hi ? x : hi;
    return x > m ? x : m;
}

float zeEffectQuickSketch2::ClampY(float y) const
{
    const float m = static_cast<float>(m_CanvasMargin);
    const float hi = static_cast<float>(m_ScreenHeight - m_CanvasMargin);
    y = y < hi ? y : hi;
    return y > m ? y : m;
}

// Carries out one action for one active device code. The switch handles the single actions; the
// texture, colour and timing actions pass through its default and are handled as number ranges
// below, so those ranges depend on the order of the action constants.
void zeEffectQuickSketch2::RunAction(int action, zeIODevice* device, int code, int v)
{
    const float value = static_cast<float>(v);
    switch (action)
    {
        case QS_ACT_CURSORX:
        case QS_ACT_CURSORY:
        {
            // A device may hold several readings for a code. Only the newest matters for a
            // position, whereas PressureFromDevice looks at all of them.
            const int k = device->GetNValues(code);
            if (k <= 0)
                break;
            const float last = static_cast<float>(device->GetValue(code, k - 1));
            if (action == QS_ACT_CURSORX)
                m_CursorX = ClampX(last);
            else
                m_CursorY = ClampY(last);
            break;
        }
        case QS_ACT_PRESSURE:
            PressureFromDevice(device, code);
            break;
        case QS_ACT_ICONMODE:
            m_IconMode = !m_IconMode;
            break;
        case QS_ACT_ALPHA_UP:
        case QS_ACT_ALPHA_DOWN:
        {
            const double a = m_Color[3];
            // The step is a tenth of the current alpha, not a fixed amount: 0.5 goes up to 0.55
            // and 0.55 goes down to 0.495.
            double next = action == QS_ACT_ALPHA_UP ? a + a * 0.1 : a - a * 0.1;
            next = next > 1.0 ? 1.0 : (next < 0.0 ? 0.0 : next);
            m_Color[3] = static_cast<float>(next);
            // The change is also kept as a ratio to the configured alpha. A configured 0 allows no
            // ratio, so the previous factor then stays.
            if (m_ParamAlpha != 0.0f)
                m_AlphaFactor = m_Color[3] / m_ParamAlpha;
            break;
        }
        case QS_ACT_THINNER:
        case QS_ACT_THICKER:
        {
            const double t = m_MaxThickness;
            double next = action == QS_ACT_THINNER ? t - t * 0.1 : t + t * 0.1;
            // Each direction needs only its own limit: thinner stops at 1 and thicker at 500.
            // Starting from 20, one step up gives 22, and with a configured thickness of 20 the
            // factor becomes 1.1.
            next = action == QS_ACT_THINNER ? (next < 1.0 ? 1.0 : next)
                                            : (next > 500.0 ? 500.0 : next);
            m_MaxThickness = static_cast<float>(next);
            if (m_ParamThickness != 0.0f)
                m_ThicknessFactor = m_MaxThickness / m_ParamThickness;
            break;
        }
        case QS_ACT_VALUE_X:
            m_CursorX = ClampX(value);
            break;
        case QS_ACT_VALUE_Y:
        {
            zeRenderManager* render = RenderManager();
            const float h = render != nullptr ? static_cast<float>(render->RenderHeight()) : 0.0f;
            // The device value grows downwards, so it is taken from the render height before the
            // margins are applied.
            m_CursorY = ClampY(h - value);
            break;
        }
        case QS_ACT_SATURATION:
        case QS_ACT_LIGHTNESS:
        case QS_ACT_HUE:
        {
            const int component = action == QS_ACT_HUE ? 0 : (action == QS_ACT_SATURATION ? 1 : 2);
            // The order matters: the step changes only the HSL fields, and the conversion then
            // brings m_Color into line with them.
            UpdateHSLColor(component, value);
            ConvertHSLtoRGB();
            const float hsl[3] = {m_Hue, m_Saturation, m_Lightness};
            // What is stored is the distance really moved from the base colour, after clamping.
            // With a base of 0.9 and a step that would reach 1.2, the component stops at 1 and 0.1
            // is kept.
            m_HSLStep[component] = hsl[component] - m_BaseHSL[component];
            break;
        }
        case QS_ACT_SHOWPEN:
            m_ShowPen = !m_ShowPen;
            break;
        case QS_ACT_SHOWPALETTE:
            m_ShowPalette = !m_ShowPalette;
            break;
        case QS_ACT_SHOWTIMER:
            m_ShowTimer = !m_ShowTimer;
            break;
        case QS_ACT_SEGMENT_TEXTURING:
            m_SegmentTexturing = !m_SegmentTexturing;
            break;
        case QS_ACT_ICON_TRAIL:
            m_IconTrail = !m_IconTrail;
            break;
        case QS_ACT_SHADER:
            m_ShaderOn = !m_ShaderOn;
            break;
        case QS_ACT_DEL_LAST:
            delLastGesture();
            break;
        case QS_ACT_CLEAR:
            clearGestures();
            break;
        case QS_ACT_BANK0:
            m_TextureBank = 0;
            break;
        case QS_ACT_BANK5:
            m_TextureBank = 5;
            break;
        default:
            break;
    }

    // The five icon textures must follow directly after the back textures in the action numbering,
    // because one range covers both blocks and the start of the icon block separates them.
    if (action >= QS_ACT_BACK_TEXTURE0 && action < QS_ACT_ICO_TEXTURE0 + 5)
    {
        const bool back = action < QS_ACT_ICO_TEXTURE0;
        const int n = back ? action - QS_ACT_BACK_TEXTURE0 : action - QS_ACT_ICO_TEXTURE0;
        // The bank shifts the choice: with bank 5 the third key, n = 2, selects value 7. Strokes
        // already drawn keep the index they were created with.
        m_Config[Ref(back ? QS_BACK_TEXTURES : QS_ICO_TEXTURES)].SetIndexValue(m_TextureBank + n);
    }
    else if (action >= QS_ACT_RED && action <= QS_ACT_BLACK)
    {
        // The rows follow the action order from QS_ACT_RED to QS_ACT_BLACK: red, blue, green,
        // white, black. A new colour action needs its row at the matching place.
        static const float colors[5][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}, {0, 0, 0}};
        const float* rgb = colors[action - QS_ACT_RED];
        m_bDeviceColor = true;
        for (int i = 0; i < 3; i++)
        {
            m_DeviceColor[i] = rgb[i];
            m_Color[i] = rgb[i];
            // The HSL offsets belonged to the colour before, so they are dropped along with it.
            m_HSLStep[i] = 0.0f;
        }
        // Brings hue, saturation and lightness to the chosen colour, so that the next HSL step
        // starts from it and not from the old one.
        ConvertRGBtoHSL();
    }
    else if (action >= QS_ACT_ROTO_START_UP && action <= QS_ACT_DISSOLVE_START_DOWN)
    {
        // Which timing (rotosketch start, duration, dissolve start, time),
        // and which way; the step never takes the timing below 0.
        static const int timing[8] = {0, 0, 1, 1, 3, 2, 3, 2};
        static const int sign[8] = {1, -1, 1, -1, 1, 1, -1, -1};
        // The dissolve actions are interleaved: offsets 4 and 6 raise and lower the dissolve time,
        // 5 and 7 the dissolve start. Both tables are indexed by this offset and must keep the
        // order of the action constants.
        const int i = action - QS_ACT_ROTO_START_UP;
        int* steps[4] = {&m_RotosketchStartStep, &m_RotosketchDurationStep, &m_DissolveStartStep,
                         &m_DissolveTimeStep};
        int* values[4] = {&m_RotosketchStart, &m_RotosketchDuration, &m_DissolveStart,
                          &m_DissolveTime};
        const int t = timing[i];
        // Timings move in steps of 100 ms. The offset from the configured value is stored after
        // the limit is applied: from a configured 300, four steps down give 200, 100, 0 and 0, and
        // the stored step ends at -300, not -400.
        int next = *values[t] + 100 * sign[i];
        next = next > 0 ? next : 0;
        *values[t] = next;
        *steps[t] = next - m_ParamTimings[t];
    }
}

// Reduces all the readings of a code to the smallest one, so a short lift between two frames still
// ends the stroke even if the pen is down again by the last reading. With limits 100 and 1000,
// readings of 600, 400 and 800 give 0.4.
void zeEffectQuickSketch2::PressureFromDevice(zeIODevice* device, int code)
{
    zeLogMessage("ZE_DRAW_PRESSURE");
    const int k = device->GetNValues(code);
    if (k <= 0)
        return;
    float p = static_cast<float>(m_MaxPressure);
    int v = 0;
    for (int j = 0; j < k; j++)
    {
        v = device->GetValue(code, j);
        v = v < m_MaxPressure ? v : m_MaxPressure;
        if (p > static_cast<float>(v))
            p = static_cast<float>(v);
        // One reading below the minimum forces 0, which the floor below turns into the minimum
        // ratio, the value that Capture takes as a lifted pen.
        if (v < m_MinPressure)
            p = 0.0f;
    }
    const float floor = static_cast<float>(m_MinPressure) / static_cast<float>(m_MaxPressure);
    p = p / static_cast<float>(m_MaxPressure);
    p = p < 1.0f ? p : 1.0f;
    p = p > floor ? p : floor;
    m_Pressure = p;
    zeLogMessage(zeText0("ZE_DRAW_PRESSURE:") + FloatToStr(p) + IntToStr(v) + " [" +
                 IntToStr(m_MinPressure) + ", " + IntToStr(m_MaxPressure) + "]");
}

// Common path of tablet and mouse: it remembers the previous cursor, clamps the new one to the
// margins and scales the pressure to a range from the minimum ratio to 1. Each reading replaces
// the one before, so when several events arrive together only the last is left for Capture.
void zeEffectQuickSketch2::PenReading(float x, float y, int pressure)
{
    m_PrevCursorX = m_CursorX;
    m_PrevCursorY = m_CursorY;
    m_CursorX = ClampX(x);
    m_CursorY = ClampY(y);
    const float max = static_cast<float>(m_MaxPressure);
    float p = static_cast<float>(pressure) / max;
    p = p < 1.0f ? p : 1.0f;
    const float floor = static_cast<float>(m_MinPressure) / max;
    m_Pressure = p > floor ? p : floor;
}

void zeEffectQuickSketch2::MouseEvent(const zeEvent& e)
{
    // A motion carries the position in values 2 and 3, a button in values 1
    // and 2 after the button number.
    const int code = e.m_iDeviceCode;
    int x = 0;
    int y = 0;
    if (IsMouseMotion(code))
    {
        // Motion counts only while button 1 is held; otherwise a passing mouse would move the
        // cursor away from the other inputs.
        if (!m_bMouseDrawing)
            return;
        x = e.m_iReserved2;
        y = e.m_iReserved3;
    }
    else if (IsMousePress(code) || IsMouseRelease(code))
    {
        if (e.m_iReserved0 != 1)
            return;
        // A press starts drawing at full pressure. A release sends pressure 0, which PenReading
        // raises to the minimum ratio, and Capture then lifts the pen.
        m_bMouseDrawing = IsMousePress(code);
        x = e.m_iReserved1;
        y = e.m_iReserved2;
    }
    else
        return;
    // The canvas has y growing upwards.
    PenReading(static_cast<float>(x), static_cast<float>(m_ScreenHeight - y),
               m_bMouseDrawing ? m_MaxPressure : 0);
}

void zeEffectQuickSketch2::ReadEvents(zeEventList* events)
{
    // Held until the function returns, so the list stays locked during the whole walk.
    zeEventListLock lock(events);
    // Each tablet has its own multiple of TabletDevice: device number 0 listens to TabletDevice
    // itself, number 1 to twice that value.
    const int tablet = TabletDevice * (m_DeviceNumber + 1);
    for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
    {
        if (e->m_iDeviceId == tablet)
            PenReading(static_cast<float>(e->m_iReserved0), static_cast<float>(e->m_iReserved1),
                       e->m_iReserved2);
        else if (e->m_iDeviceId == MouseDevice)
            MouseEvent(*e);
        else if (e->m_iDeviceId == MidiDevice)
        {
            const int c = e->m_iReserved1;
            const int x = e->m_iReserved2;
            // The controllers used as buttons react only at the two ends of their range, so values
            // in between, as from a moving knob, do nothing.
            const bool edge = x == 0 || x == 127;
            // Controllers 1 to 8 fill slots 0 to 7, scaled to the range 0 to 1. Controller 4 lands
            // in slot 3, which Draw uses as the pressure of the tracker pen.
            if (c >= 1 && c <= 8)
                m_MidiControl[c - 1] = static_cast<float>(x) / 127.0f;
            else if (c == 65)
            {
                if (edge)
                    clearGestures();
            }
            else if (c == 66)
            {
                if (edge)
                    delLastGesture();
            }
            else if (c == 105)
            {
                if (edge)
                    m_Config.PreConfPrev();
            }
            else if (c == 106)
            {
                if (edge)
                    m_Config.PreConfNext();
            }
            else
            {
                zeLogPush("device in qsketch!!!");
                zeLogPush(IntToStr(x));
            }
        }
    }
}

// ---------------------------------------------------------------- capture

void zeEffectQuickSketch2::Capture()
{
    // The pen counts as down only above the minimum ratio. The pressure inputs clamp to exactly
    // this ratio from below, so equality has to mean lifted; a strict comparison here would keep
    // the pen down for ever.
    const float r = static_cast<float>(m_MinPressure) / static_cast<float>(m_MaxPressure);
    if (r >= m_Pressure)
        m_PenDown = false;
    else if (m_PenDown)
        m_NewStroke = false;
    else
    {
        m_PenDown = true;
        m_NewStroke = true;
    }
    if (!m_PenDown)
        return;
    // A list emptied while the pen stays down (cleared, reset, the last
    // stroke deleted or dissolved) goes on with a new stroke.
    if (m_NewStroke || m_pLastGesture == nullptr)
        addGesture();
    // The distance from the last point decides what happens. Up to m_MinLineLength the position is
    // ignored, so a resting pen does not pile up points. Between the limits a point is added.
    // Beyond m_MaxLineLength a new stroke begins, so a jump of the cursor is not bridged by a long
    // line.
    const float d = m_pLastGesture->distToLast(m_CursorX, m_CursorY);
    if (d > m_MaxLineLength)
        addGesture();
    else if (d > m_MinLineLength)
    {
        m_pLastGesture->AddPoint(m_CursorX, m_CursorY, m_Pressure, m_Color);
        m_pLastGesture->compile();
    }
}

// ---------------------------------------------------------------- gesture list

void zeEffectQuickSketch2::addGesture()
{
    // The texture is kept by its value's place and name: the values may be
    // built anew (added, inserted, deleted, set) while the gesture lives.
    zeParam& textures = m_Config[Ref(m_IconMode ? QS_ICO_TEXTURES : QS_BACK_TEXTURES)];
    const zeText0 textureName = textures.GetValue(-1).GetSubValue(0).Text();
    zeShaderGLSL* shader = nullptr;
    // Only strokes that are not icons can use the shader. If it is switched off or any lookup
    // fails, the stroke is created with a null shader.
    if (!m_IconMode && m_ShaderIndex != -1 && m_ShaderOn)
    {
        zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
        if (resources != nullptr && resources->GetShaderMan() != nullptr)
            shader = dynamic_cast<zeShaderGLSL*>(
                resources->GetShaderMan()->GetShader(static_cast<unsigned>(m_ShaderIndex)));
    }
    const int* l = m_StrokeShaderLocations;
    // OpenGL uses -1 for a location that does not exist, so icon strokes get no usable shader
    // location.
    const int none[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    if (m_IconMode)
        l = none;
    Gesture* g =
        new Gesture(m_ScreenWidth, m_ScreenHeight, static_cast<int>(m_MaxThickness), m_IconMode,
                    m_SegmentTexturing, m_IconTrail, textureName, textures.GetIndexValue(),
                    &m_EffectState, m_RotosketchDuration, m_RotosketchStart, m_DissolveTime,
                    m_DissolveStart, shader, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
    // New strokes go to the end, which keeps the list in order of age for drawing and for
    // delLastGesture. The list owns its strokes: whatever unlinks one also deletes it.
    if (m_pLastGesture == nullptr)
        m_pFirstGesture = g;
    else
        m_pLastGesture->m_pNext = g;
    m_pLastGesture = g;
}

// Finds the texture a stroke was made with. The stored place is tried first, then the first value
// with the same name. If a value was inserted in front, a stroke stored at place 2 finds its name
// at 3. When the name is gone, whatever now stands at the old place is used. The result points
// into the configuration and is not the caller's to free.
zeData* zeEffectQuickSketch2::GestureTexture(const Gesture& gesture)
{
    zeParam& textures = m_Config[Ref(gesture.m_bIcons ? QS_ICO_TEXTURES : QS_BACK_TEXTURES)];
    zeData* atPlace = &textures.GetValue(gesture.m_iTextureIndex).GetSubValue(0);
    if (atPlace->TextRef() == gesture.m_TextureName)
        return atPlace;
    for (int i = 0; i < textures.GetValuesCount(); i++)
    {
        zeData* named = &textures.GetValue(i).GetSubValue(0);
        if (named->TextRef() == gesture.m_TextureName)
            return named;
    }
    return atPlace;
}

void zeEffectQuickSketch2::delLastGesture()
{
    if (m_pLastGesture == nullptr)
        return;
    // A single stroke has no predecessor to find, and both ends of the list must become null.
    if (m_pLastGesture == m_pFirstGesture)
    {
        delete m_pLastGesture;
        m_pFirstGesture = m_pLastGesture = nullptr;
        return;
    }
    Gesture* g = m_pFirstGesture;
    // The links run forward only, so the predecessor is found by walking from the start. This
    // relies on m_pLastGesture always being reachable from m_pFirstGesture.
    while (g->m_pNext != m_pLastGesture)
        g = g->m_pNext;
    g->m_pNext = nullptr;
    delete m_pLastGesture;
    m_pLastGesture = g;
}

void zeEffectQuickSketch2::clearGestures()
{
    while (m_pFirstGesture != nullptr)
    {
        // The link has to be read before the stroke that holds it is deleted.
        Gesture* next = m_pFirstGesture->m_pNext;
        delete m_pFirstGesture;
        m_pFirstGesture = next;
    }
    // Capture tests this pointer to open a new stroke if the pen is still down, so it must not
    // keep pointing at a deleted one.
    m_pLastGesture = nullptr;
}

// Unlinks and frees faded strokes anywhere in the list, using one time for the whole pass. prev is
// the last stroke kept and moves on only when a stroke stays, so several neighbours can go in a
// row.
void zeEffectQuickSketch2::dropDissolvedGestures()
{
    const int now = static_cast<int>(zeGetTicks());
    Gesture* prev = nullptr;
    for (Gesture* g = m_pFirstGesture; g != nullptr;)
    {
        Gesture* next = g->m_pNext;
        if (g->Dissolved(now))
        {
            if (prev == nullptr)
                m_pFirstGesture = next;
            else
                prev->m_pNext = next;
            // If the newest stroke goes, the last one kept becomes the end of the list, or null
            // when none is left.
            if (g == m_pLastGesture)
                m_pLastGesture = prev;
            delete g;
        }
        else
            prev = g;
        g = next;
    }
}

int zeEffectQuickSketch2::GestureCount() const
{
    int n = 0;
    for (Gesture* g = m_pFirstGesture; g != nullptr; g = g->m_pNext)
        n++;
    return n;
}

// Moves all the strokes by the flow except the newest while the pen is down, so the line being
// drawn does not slide away from the cursor. Once the pen lifts, the newest moves as well.
void zeEffectQuickSketch2::displaceGestures()
{
    for (Gesture* g = m_pFirstGesture; g != nullptr && g->m_pNext != nullptr; g = g->m_pNext)
        g->displacePolygons(m_FlowSpeed, m_FlowPeriod);
    if (!m_PenDown && m_pLastGesture != nullptr)
        m_pLastGesture->displacePolygons(m_FlowSpeed, m_FlowPeriod);
}

void zeEffectQuickSketch2::updateFlowVelocity()
{
    const double delta = GetTempoDelta();
    // Up to a tempo delta of 1 the flow follows it directly; what lies above 1 counts tenfold. A
    // delta of 0.5 gives 0.5 and 1.5 gives 6, and both branches meet at 1, so the speed does not
    // jump there.
    const double k = delta <= 1.0 ? delta : (delta - 1.0) * 10.0 + 1.0;
    m_FlowSpeed = static_cast<float>(k * m_FlowVelocity);
}

// ---------------------------------------------------------------- colour

void zeEffectQuickSketch2::UpdateHSLColor(int component, float step)
{
    float* hsl[3] = {&m_Hue, &m_Saturation, &m_Lightness};
    if (component < 0 || component > 2)
        return;
    // A sensibility of 0 would turn every step into a jump to a limit.
    const float divisor = m_ColorSensibility != 0.0f ? m_ColorSensibility : 1.0f;
    *hsl[component] = Clamp01(*hsl[component] + step / divisor);
}

// Derives the HSL fields from m_Color, each in the range 0 to 1 for colours in that range. For (1,
// 0.5, 0) the extremes are 1 and 0, so lightness is 0.5, saturation 1 and hue 0.5 / 6, about
// 0.083.
void zeEffectQuickSketch2::ConvertRGBtoHSL()
{
    const float r = m_Color[0], g = m_Color[1], b = m_Color[2];
    float max = b, min = b;
    if (r > max)
        max = r;
    if (g > max)
        max = g;
    if (r < min)
        min = r;
    if (g < min)
        min = g;
    m_Lightness = (max + min) / 2.0f;
    // Greys have no hue, and leaving here also avoids dividing by a difference of 0 below.
    if (max == min)
    {
        m_Saturation = 0.0f;
        m_Hue = 0.0f;
        return;
    }
    const float d = max - min;
    m_Saturation = m_Lightness < 0.5f ? d / (max + min) : d / (2.0f - max - min);
    float h;
    if (r == max)
        h = (g - b) / d;
    else if (g == max)
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    h = h / 6.0f;
    // Reds that lean to blue come out negative and are taken once round the circle: (1, 0, 0.5)
    // gives about -0.083, which becomes 0.917.
    if (h < 0.0f)
        h += 1.0f;
    m_Hue = h;
}

// The inverse of ConvertRGBtoHSL; it writes the three colour components and leaves alpha alone. q
// and p are the highest and lowest channel values. Hue 0 with saturation 1 and lightness 0.5 gives
// q = 1 and p = 0, which yields red.
void zeEffectQuickSketch2::ConvertHSLtoRGB()
{
    const float h = m_Hue, s = m_Saturation, l = m_Lightness;
    if (s == 0.0f)
    {
        m_Color[0] = m_Color[1] = m_Color[2] = l;
        return;
    }
    const float q = l <= 0.5f ? l * (1.0f + s) : (l + s) - l * s;
    const float p = 2.0f * l - q;
    // The three channels read the same curve a third of the circle apart, so t can lie between
    // -1/3 and 4/3; HuetoRGB wraps it back.
    m_Color[0] = HuetoRGB(p, q, static_cast<float>(h + 1.0 / 3.0));
    m_Color[1] = HuetoRGB(p, q, h);
    m_Color[2] = HuetoRGB(p, q, static_cast<float>(h - 1.0 / 3.0));
}

// Gives one channel at place t on the hue circle. It climbs from p to q over the first sixth,
// holds q up to one half, falls back to p by two thirds and stays there. With p = 0 and q = 1, t =
// 1/12 gives 0.5. A single wrap is enough for the values ConvertHSLtoRGB passes.
float zeEffectQuickSketch2::HuetoRGB(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (6.0f * t < 1.0f)
        return p + (q - p) * t * 6.0f;
    if (2.0f * t < 1.0f)
        return q;
    if (3.0f * t < 2.0f)
        return static_cast<float>(p + (q - p) * (2.0 / 3.0 - t) * 6.0);
    return p;
}
