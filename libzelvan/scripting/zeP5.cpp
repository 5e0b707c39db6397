/*
 * Turns sketch-style drawing calls into immediate OpenGL calls and keeps the state they share: a
 * fill flag, stroke and fill colours, and colour ranges stored as reciprocals. Line, arc, ellipse
 * and rect set the GL colour and leave it set, so triangle, point and quad inherit it. Background
 * colours alone pass through generateTmpColor, which scales them by the ranges and, outside mode
 * 0, converts them to RGB before the clear. Drawing needs a current GL context and must not start
 * inside a caller's own glBegin and glEnd.
 */
#include "scripting/zeP5.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "foundation/zeText0.h"

const float zeP5::ZE_P5_PI = 3.14159265358979323846f;
const float zeP5::ZE_P5_HALF_PI = 1.57079632679489661923f;
const float zeP5::ZE_P5_TWO_PI = 6.28318530717958647692f;

namespace
{

const float RANGE_255 = 1.0f / 255.0f;
const float RAD_TO_DEG = 57.295776f;

// The reciprocal of a range: 1/m for 0 < m <= 255, else 1/255.
float Reciprocal(float m)
{
    // Storing reciprocals turns scaling into a multiplication: a range of 100 is kept as 0.01, so
    // 50 becomes 0.5. Zero, negative, NaN and larger ranges fall back to 1/255, so the result is
    // never 0 and can be divided by.
    return (m > 0.0f && m <= 255.0f) ? 1.0f / m : RANGE_255;
}

void Set4(float* c, float a, float b, float d, float e)
{
    c[0] = a;
    c[1] = b;
    c[2] = d;
    c[3] = e;
}

} // namespace

// ---------------------------------------------------------------- zeP5

zeP5::zeP5() : m_iColorMode(0), m_iFill(1), m_bSegmentsWarned(false)
{
    // Both modes start with ranges of 255 and filling starts on, but no GL call is made here, so
    // an object can be created before a context exists.
    Set4(m_RGBRange, RANGE_255, RANGE_255, RANGE_255, RANGE_255);
    Set4(m_HSBRange, RANGE_255, RANGE_255, RANGE_255, RANGE_255);
    Set4(m_TmpColor, 0.0f, 0.0f, 0.0f, 1.0f);
    Set4(m_StrokeColor, 0.7f, 0.7f, 0.7f, 1.0f);
    Set4(m_FillColor, 0.7f, 0.7f, 0.7f, 1.0f);
}

zeP5::~zeP5() {}

// Counts above the cap are cut, so 5000 draws as 4096. The warning flag is shared by arc and
// ellipse: one refused count silences later warnings from both, while 0 still tells the caller to
// return.
int zeP5::Segments(int segments, const char* operation)
{
    if (segments >= 1)
        return segments > ZE_P5_MAX_SEGMENTS ? ZE_P5_MAX_SEGMENTS : segments;
    if (!m_bSegmentsWarned)
    {
        m_bSegmentsWarned = true;
        zeLogWarning(zeText0("zeP5::") + operation +
                     " > segment count below 1, nothing drawn: " + IntToStr(segments));
    }
    return 0;
}

void zeP5::triangle(float x1, float y1, float x2, float y2, float x3, float y3)
{
    glBegin(GL_TRIANGLES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glVertex2f(x3, y3);
    glEnd();
}

void zeP5::line(float x1, float y1, float x2, float y2)
{
    glEnable(GL_TEXTURE_2D);
    // Texture name 0 detaches the caller's texture from the stroke colour. This has to precede
    // glBegin, since binding inside the pair is a GL error.
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4fv(m_StrokeColor);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void zeP5::line(float x1, float y1, float z1, float x2, float y2, float z2)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4fv(m_StrokeColor);
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

void zeP5::arc(float x, float y, float rx, float ry, float start, float stop, int segments,
               float inner)
{
    segments = Segments(segments, "arc");
    if (segments == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The count divides a full turn, not the span from start to stop. With 32 segments the step is
    // about 0.196, so an arc from 0 to 1.5 gets 8 rim points, the last near 1.374; a stop below
    // start gets none.
    const float step = ZE_P5_TWO_PI / static_cast<float>(segments);
    if (m_iFill == 0)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor4fv(m_StrokeColor);
        glBegin(GL_LINE_LOOP);
    }
    else
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4fv(m_FillColor);
        // A ring needs a strip, because the loop alternates inner and outer points; a pie needs a
        // fan around the centre, which is emitted first.
        glBegin(inner > 0.0f ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN);
    }
    int vertices = 0;
    if (inner == 0.0f)
    {
        glVertex2f(x, y);
        vertices++;
    }
    // The vertex cap ends the loop also when the angles are so large (or
    // infinite) that adding the step no longer moves the angle.
    for (float angle = start; stop >= angle && vertices < ZE_P5_MAX_VERTICES; angle += step)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        if (inner > 0.0f)
        {
            glVertex2f(x + (rx - inner) * c, y + (ry - inner) * s);
            vertices++;
        }
        glVertex2f(x + rx * c, y + ry * s);
        vertices++;
    }
    glEnd();
}

void zeP5::point(float x, float y)
{
    glBegin(GL_POINTS);
    glVertex2f(x, y);
    glEnd();
}

void zeP5::point(float x, float y, float z)
{
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
}

void zeP5::quad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    glBegin(GL_QUADS);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glVertex2f(x3, y3);
    glVertex2f(x4, y4);
    glEnd();
}

void zeP5::ellipse(float x, float y, float rx, float ry, int segments)
{
    segments = Segments(segments, "ellipse");
    if (segments == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (m_iFill == 1)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4fv(m_FillColor);
        glBegin(GL_POLYGON);
    }
    else
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor4fv(m_StrokeColor);
        glBegin(GL_LINE_LOOP);
    }
    // The single-precision angle decides the count: 24 segments give 25
    // vertices, the last just below a full turn.
    const float step = ZE_P5_TWO_PI / static_cast<float>(segments);
    int vertices = 0;
    for (float angle = 0.0f; !(angle > ZE_P5_TWO_PI) && vertices < ZE_P5_MAX_VERTICES;
         angle += step)
    {
        glVertex2f(x + rx * std::cos(angle), y + ry * std::sin(angle));
        vertices++;
    }
    glEnd();
}

void zeP5::rect(float x, float y, float w, float h)
{
    if (m_iFill == 1)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor4fv(m_FillColor);
    }
    else
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor4fv(m_StrokeColor);
    }
    // The two arguments pairs are opposite corners, and the polygon mode set above decides between
    // a filled rectangle and its outline.
    glRectf(x, y, x + w, y + h);
}

void zeP5::strokeWeight(float w)
{
    // GL refuses widths of 0 or less (and NaN) with an error of its own.
    if (w > 0.0f)
        glLineWidth(w);
}

// ---------------------------------------------------------------- background and colours

void zeP5::Clear()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void zeP5::background(float v)
{
    generateTmpColor(v, v, v);
    glClearColor(m_TmpColor[0], m_TmpColor[1], m_TmpColor[2], 1.0f);
    Clear();
}

void zeP5::background(float v, float a)
{
    generateTmpColor(v, v, v, a);
    glClearColor(m_TmpColor[0], m_TmpColor[1], m_TmpColor[2], m_TmpColor[3]);
    Clear();
}

void zeP5::background(float r, float g, float b)
{
    generateTmpColor(r, g, b);
    glClearColor(m_TmpColor[0], m_TmpColor[1], m_TmpColor[2], 1.0f);
    Clear();
}

void zeP5::background(float r, float g, float b, float a)
{
    generateTmpColor(r, g, b, a);
    glClearColor(m_TmpColor[0], m_TmpColor[1], m_TmpColor[2], m_TmpColor[3]);
    Clear();
}

void zeP5::colorMode(int mode)
{
    m_iColorMode = mode;
}

void zeP5::colorMode(int mode, float max)
{
    m_iColorMode = mode;
    float* range = mode != 0 ? m_HSBRange : m_RGBRange;
    const float r = Reciprocal(max);
    Set4(range, r, r, r, r);
}

void zeP5::colorMode(int mode, float maxA, float maxB, float maxC)
{
    m_iColorMode = mode;
    float* range = mode != 0 ? m_HSBRange : m_RGBRange;
    // The alpha range is left as it was; the overload with maxAlpha calls this one and then sets
    // it.
    range[0] = Reciprocal(maxA);
    range[1] = Reciprocal(maxB);
    range[2] = Reciprocal(maxC);
}

void zeP5::colorMode(int mode, float maxA, float maxB, float maxC, float maxAlpha)
{
    colorMode(mode, maxA, maxB, maxC);
    (mode != 0 ? m_HSBRange : m_RGBRange)[3] = Reciprocal(maxAlpha);
}

void zeP5::stroke(float v)
{
    stroke(v, v, v, 1.0f);
}

void zeP5::stroke(float v, float a)
{
    stroke(v, v, v, a);
}

void zeP5::stroke(float r, float g, float b)
{
    stroke(r, g, b, 1.0f);
}

void zeP5::stroke(float r, float g, float b, float a)
{
    Set4(m_StrokeColor, r, g, b, a);
}

void zeP5::noStroke()
{
    Set4(m_StrokeColor, 0.0f, 0.0f, 0.0f, 0.0f);
}

void zeP5::fill(float v)
{
    fill(v, v, v, 1.0f);
}

void zeP5::fill(float v, float a)
{
    fill(v, v, v, a);
}

void zeP5::fill(float r, float g, float b)
{
    fill(r, g, b, 1.0f);
}

void zeP5::fill(float r, float g, float b, float a)
{
    // Later arc, ellipse and rect calls read the flag, while the polygon mode changes at once for
    // shapes that set none themselves.
    m_iFill = 1;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    Set4(m_FillColor, r, g, b, a);
}

void zeP5::noFill()
{
    m_iFill = 0;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void zeP5::generateTmpColor(float a, float b, float c)
{
    const float* range = m_iColorMode == 0 ? m_RGBRange : m_HSBRange;
    // Dividing by the stored reciprocal recovers the alpha range, and the other overload
    // multiplies it away again: 255 times 1/255 leaves an opaque alpha of 1.
    generateTmpColor(a, b, c, 1.0f / range[3]);
}

void zeP5::generateTmpColor(float a, float b, float c, float alpha)
{
    if (m_iColorMode == 0)
    {
        Set4(m_TmpColor, a * m_RGBRange[0], b * m_RGBRange[1], c * m_RGBRange[2],
             alpha * m_RGBRange[3]);
        return;
    }
    float r = 0.0f, g = 0.0f, bl = 0.0f;
    convertHSLtoRGB(a * m_HSBRange[0], b * m_HSBRange[1], c * m_HSBRange[2], r, g, bl);
    Set4(m_TmpColor, r, g, bl, alpha * m_HSBRange[3]);
}

void zeP5::convertHSLtoRGB(float h, float s, float l, float& r, float& g, float& b)
{
    if (s == 0.0f)
    {
        r = g = b = l;
        return;
    }
    // q and p are the highest and lowest channel values, with l midway. Hue 0 with s 1 and l 0.5
    // gives q 1 and p 0; sampling at 1/3, 0 and -1/3 of a turn then yields red.
    const float q = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    r = HuetoRGB(p, q, h + 1.0f / 3.0f);
    g = HuetoRGB(p, q, h);
    b = HuetoRGB(p, q, h - 1.0f / 3.0f);
}

// One wrap is enough for hues from 0 to 1, since the caller shifts them by a third at most. The
// value climbs from p to q over the first sixth of the turn, stays at q until half, falls until
// two thirds and then rests at p. With p 0 and q 1, t 1/12 gives 0.5.
float zeP5::HuetoRGB(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (6.0f * t < 1.0f)
        return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f)
        return q;
    if (3.0f * t < 2.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

// ---------------------------------------------------------------- matrices

void zeP5::pushMatrix()
{
    // Selecting model-view first keeps the push off the projection and texture stacks; the mode
    // stays selected afterwards. Each push needs its popMatrix, as GL limits the stack's depth.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void zeP5::popMatrix()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void zeP5::resetMatrix()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void zeP5::scale(float s)
{
    // Post-multiplies the currently selected matrix, so of several transforms the one called last
    // reaches the vertices first.
    glScalef(s, s, s);
}

void zeP5::scale(float x, float y, float z)
{
    glScalef(x, y, z);
}

void zeP5::translate(float x, float y, float z)
{
    glTranslatef(x, y, z);
}

void zeP5::rotate(float angle, float x, float y, float z)
{
    // glRotatef takes degrees: half pi times 57.295776 gives 90.
    glRotatef(angle * RAD_TO_DEG, x, y, z);
}
