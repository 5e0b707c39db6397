// The quicksketch2 frame: view and drawing transform, the parameter
// refresh, capture and flow, the strokes, the overlays and the tracker pen.
#include "zeEffectQuickSketch2.h"

#include <GL/glew.h>

#include "config/zeConfig.h"
#include "config/zeData.h"
#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "resources/zeResourceManager.h"
#include "zeEffectFrame.h"

// Each call runs one frame in a fixed order. It sets the view and canvas transform, refreshes the
// settings, lets Capture extend the current stroke from the cursor and pressure, moves the strokes
// by the flow, and only then draws them, with the overlays on top. The strokes live in a linked
// list running from m_pFirstGesture to m_pLastGesture, which the rendering walks and prunes.
// Tracker inlets are read last and write the same cursor and pressure fields as the other inputs,
// so a tracked position reaches a stroke through the Capture of a later frame.
void zeEffectQuickSketch2::Draw(zeTempo* tempo, zeEffectState* state)
{
    PreDraw(tempo, state);
    if (m_Reset == 1)
        clearGestures();
    zeRenderManager* render = RenderManager();
    if (render != nullptr)
    {
        m_ScreenWidth = render->ScreenWidth();
        m_ScreenHeight = render->ScreenHeight();
    }

    // The view: perspective, or one unit a pixel with y upwards.
    const int W = m_ScreenWidth;
    const int H = m_ScreenHeight;
    zeGLManager* gl = zeFrameGLManager(*this);
    if (gl != nullptr)
    {
        if (m_Perspective != 0)
            gl->SetPerspectiveView(W, H, 60.0, 1.0, 0.1, 4000.0);
        else
            gl->SetOrthographicView(W, H, 0.0f, static_cast<float>(W), 0.0f, static_cast<float>(H),
                                    -1.0f, 1.0f);
    }
    const double a = Angle();
    auto at = [&](int r) { return static_cast<float>(zeFrameEvalAt(m_Config, Ref(r), a)); };
    const float sx = at(QS_SCALEX);
    const float sy = at(QS_SCALEY);
    // Scaling works from the canvas origin, so half of the growth is taken back to keep the middle
    // in place. With W = 800 and sx = 2 the canvas would span 0 to 1600; the offset of -400 makes
    // it -400 to 1200, still centred on 400.
    const float ox = static_cast<float>(-W * (sx - 1) * 0.5);
    const float oy = static_cast<float>(-H * (sy - 1) * 0.5);
    const float tz = at(QS_TRANSLATEZ);
    const float ty = at(QS_TRANSLATEY);
    const float tx = at(QS_TRANSLATEX);
    // OpenGL applies these calls to a vertex in reverse: scale first, then the Z, Y and X
    // rotations, then the translation. The rotations therefore turn about the canvas origin, not
    // its middle, and reordering the calls changes the picture.
    glTranslatef(tx + ox, ty + oy, tz);
    glRotatef(at(QS_ROTATEX), 1.0f, 0.0f, 0.0f);
    glRotatef(at(QS_ROTATEY), 0.0f, 1.0f, 0.0f);
    glRotatef(at(QS_ROTATEZ), 0.0f, 0.0f, 1.0f);
    glScalef(sx, sy, at(QS_SCALEZ));

    updateParameters();
    updateInteractionParameters();
    // This sets m_FlowSpeed, so it has to come before the test that decides whether the strokes
    // are displaced.
    updateFlowVelocity();
    // Capture comes before the flow because displaceGestures relies on the m_PenDown it sets to
    // leave the stroke being drawn in place.
    Capture();
    if (m_FlowSpeed != 0.0f)
        displaceGestures();

    setBlendMode();
    renderGestures();
    if (m_ShowPen)
        drawPen();
    if (m_ShowPalette)
    {
        drawPalette();
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(-5, -5);
        glTexCoord2f(1, 0);
        glVertex2i(5, -5);
        glTexCoord2f(1, 1);
        glVertex2i(5, 5);
        glTexCoord2f(0, 1);
        glVertex2i(-5, 5);
        glEnd();
    }
    if (m_ShowTimer)
        drawTimer();
    DrawTracker();

    // The tracker pen: down at the tracked position once the features have
    // stayed valid for more than 100 ms, lifted once when they are lost.
    // While nothing is tracked the pen is left to the other inputs, so a
    // tracker wired in (a touch surface nobody touches) does not keep the
    // mouse or the tablet from drawing.
    if (m_TrackerActive)
    {
        if (m_TrackerTimer.Duration() > 100)
        {
            // The tracker carries no pressure of its own, so the fourth MIDI control slot supplies
            // it. While that slot is not above the minimum pressure ratio, Capture treats the pen
            // as lifted even though the cursor follows the tracker.
            m_Pressure = m_MidiControl[3];
            m_ShowPen = false;
            m_CursorX = ClampX(m_TrackerPosition.X() * static_cast<float>(m_ScreenWidth));
            m_CursorY = ClampY(m_TrackerPosition.Y() * static_cast<float>(m_ScreenHeight));
            m_bTrackerPen = true;
        }
        else if (m_bTrackerPen)
        {
            // Runs only on the first frame after the loss, since m_bTrackerPen is cleared here;
            // later frames leave pressure and cursor to the other inputs.
            m_Pressure = 0.0f;
            m_ShowPen = true;
            m_bTrackerPen = false;
        }
    }
    // Lets the next Update read events again; without it only Interaction would reopen the
    // reading.
    m_bEventsRead = false;
}

void zeEffectQuickSketch2::setBlendMode()
{
    // The mode stays set after this call, so the pen, palette, timer and tracker marker are
    // blended with it too. Mode 0 and values outside 1 to 8 fall to ordinary alpha blending.
    glEnable(GL_BLEND);
    switch (m_BlendingMode)
    {
        case 1:
            glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
            break;
        case 2:
            // Source s over destination d gives s(1 - d) + d, a screen blend: 0.5 over 0.5 becomes
            // 0.75, and the result never gets darker.
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
            break;
        case 3:
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        case 4:
            // This gives s(1 - d) + d(1 - s): black leaves the picture as it is and white inverts
            // it.
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR);
            break;
        case 5:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case 6:
            // Both factors add up to 2sd, so a mid grey of 0.5 changes nothing, darker values
            // darken and brighter ones brighten.
            glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
            break;
        case 7:
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
            break;
        case 8:
            glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_DST_ALPHA);
            break;
        default:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void zeEffectQuickSketch2::renderGestures()
{
    // The list runs from oldest to newest, so later strokes are drawn over earlier ones. The
    // texture is looked up again for each stroke in each frame because the configured values may
    // have moved since the stroke began.
    for (Gesture* g = m_pFirstGesture; g != nullptr; g = g->m_pNext)
    {
        g->RotosketchUpdate();
        g->RenderPolygons(GestureTexture(*g));
    }
    // Strokes that have faded out leave the list: a long show keeps only
    // what can still be seen.
    dropDissolvedGestures();
}

void zeEffectQuickSketch2::drawPen()
{
    const float x = m_CursorX;
    const float y = m_CursorY;
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(m_Color[0], m_Color[1], m_Color[2], 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(x - 1.5f, y - 1.5f);
    glVertex2f(x - 1.5f, y + 1.5f);
    glVertex2f(x + 1.5f, y + 1.5f);
    glVertex2f(x + 1.5f, y - 1.5f);
    glEnd();
}

void zeEffectQuickSketch2::drawPalette()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(m_Color[0], m_Color[1], m_Color[2], m_Color[3]);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0, 10);
    glVertex2f(10, 10);
    glVertex2f(10, 0);
    glEnd();
    // Only the top and right edges are outlined.
    glColor4f(0, 0, 0, 1);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glVertex2f(0, 10);
    glVertex2f(10, 10);
    glVertex2f(10, 10);
    glVertex2f(10, 0);
    glEnd();
}

void zeEffectQuickSketch2::drawTimer()
{
    // Milliseconds become bar units at 5 units a second, so each 80 unit bar holds 16 seconds. A
    // start of 3000 ms gives a length of 15.
    drawTimer(20.0f, 100.0f, m_RotosketchStart * 5.0f / 1000.0f,
              m_RotosketchDuration * 5.0f / 1000.0f);
    drawTimer(110.0f, 190.0f, m_DissolveStart * 5.0f / 1000.0f, m_DissolveTime * 5.0f / 1000.0f);
}

// Draws a waiting time a in red and the time b that follows it in cyan, on a black bar from x0 to
// x1. With x0 = 20, a = 15 and b = 20, red runs from 20 to 35 and cyan from 35 to 55. The ticks
// are 5 units apart, one for each second, and whatever passes x1 is held at x1.
void zeEffectQuickSketch2::drawTimer(float x0, float x1, float a, float b)
{
    auto lim = [x1](float x) { return x < x1 ? x : x1; };
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(0, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(x0, 0);
    glVertex2f(x0, 10);
    glVertex2f(x1, 10);
    glVertex2f(x1, 0);
    glEnd();

    // Each line has its own glBegin and glEnd because OpenGL does not accept a change of line
    // width between them.
    auto line = [](float xa, float ya, float xb, float yb)
    {
        glBegin(GL_LINES);
        glVertex2f(xa, ya);
        glVertex2f(xb, yb);
        glEnd();
    };
    glLineWidth(2.0f);
    glColor4f(1, 0, 0, 1);
    line(x0, 5, lim(x0 + a), 5);
    glLineWidth(1.0f);
    for (float t = 0; t < a; t += 5.0f)
        line(lim(x0 + t), 5, lim(x0 + t), 10);
    glLineWidth(2.0f);
    glColor4f(0, 1, 1, 1);
    line(lim(x0 + a), 5, lim(x0 + a + b), 5);
    glLineWidth(1.0f);
    for (float t = 0; t < b; t += 5.0f)
        line(lim(x0 + a + t), 5, lim(x0 + a + t), 10);
}

zeTrackerSystemData* zeEffectQuickSketch2::TrackerData(zeInlet* inlet)
{
    if (!inlet->Updated())
        return nullptr;
    // The label is tested before the update flag is cleared, so inlets with another label keep
    // their flag for whoever reads them.
    const zeText0& label = inlet->GetConnectorLabelName();
    if (label != "FEATURETRACKER" && label != "GPUFEATURETRACKER" && label != "GPUFEATURETRACKER2")
        return nullptr;
    // Taken once: the inlet reads updated again only with new data.
    inlet->Update(false);
    const zeData* datum = inlet->GetData();
    if (datum == nullptr || datum->Pointer() == nullptr)
        return nullptr;
    // Only tracking data is followed; any other pointer is left alone.
    if (datum->Type() != ZE_DATA_POINTER || datum->Size() != sizeof(zeTrackerSystemData))
        return nullptr;
    return static_cast<zeTrackerSystemData*>(datum->Pointer());
}

void zeEffectQuickSketch2::DrawTracker()
{
    zeRenderManager* render = RenderManager();
    const float W = render != nullptr ? static_cast<float>(render->ScreenWidth()) : 0.0f;
    const float H = render != nullptr ? static_cast<float>(render->ScreenHeight()) : 0.0f;
    // Shared by all the inlets of this pass: once one of them has shown a valid feature, a later
    // one without any does not stop the timer.
    bool valid = false;
    for (int i = 0; i < static_cast<int>(m_Inlets.Count()); i++)
    {
        zeInlet* inlet = m_Inlets.Get(i);
        if (inlet == nullptr)
            continue;
        zeTrackerSystemData* data = TrackerData(inlet);
        if (data == nullptr)
            continue;
        m_TrackerActive = true;
        const int count = data->GetFeaturesCount();
        if (count <= 0)
        {
            // Everything tracked is gone (the finger left a touch surface):
            // the pen lifts where it is, as when the features are lost.
            if (!valid)
                m_TrackerTimer.Stop();
            continue;
        }
        const zeVector2<float> b = data->GetBarycenter();
        // The tracker counts y from the top and the canvas from the bottom, so 0.25 becomes 0.75.
        // Both coordinates stay fractions here, and Draw multiplies them by the screen size. With
        // several trackers the last one read sets the position.
        m_TrackerPosition = zeVector2<float>(b.X(), 1.0f - b.Y());
        const double px = m_TrackerPosition.X();
        const double py = m_TrackerPosition.Y();
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor4f(0.7f, 1.0f, 0.5f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(static_cast<float>((px - 0.002) * W), static_cast<float>((py - 0.002) * H));
        glVertex2f(static_cast<float>((px - 0.002) * W), static_cast<float>((py + 0.002) * H));
        glVertex2f(static_cast<float>((px + 0.002) * W), static_cast<float>((py + 0.002) * H));
        glVertex2f(static_cast<float>((px + 0.002) * W), static_cast<float>((py - 0.002) * H));
        glEnd();
        for (int f = 0; f < count; f++)
        {
            zeTrackerFeature* feature = data->GetFeature(f);
            if (feature != nullptr && feature->valid)
                valid = true;
        }
        if (valid)
        {
            // A running timer is not restarted, so its duration counts from the first valid
            // reading, which is what the 100 ms test in Draw needs.
            if (!m_TrackerTimer.Started())
                m_TrackerTimer.Start();
        }
        else
            m_TrackerTimer.Stop();
    }
}

void zeEffectQuickSketch2::DrawAlignLattice()
{
    const float W = static_cast<float>(m_ScreenWidth);
    const float H = static_cast<float>(m_ScreenHeight);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(W, H, 0);
    glVertex3f(W, 0, 0);
    glVertex3f(0, H, 0);
    glEnd();
    // The quad is drawn as an outline by switching the polygon mode, which is global state: it
    // must go back to GL_FILL or every later quad would be hollow too.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0);
    glVertex3f(W, 0, 0);
    glVertex3f(W, H, 0);
    glVertex3f(0, H, 0);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
}
