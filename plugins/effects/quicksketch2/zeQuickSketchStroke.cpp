// The quicksketch2 stroke records: points, quads and gestures.
#include "zeQuickSketchStroke.h"

#include <GL/glew.h>

#include <cmath>

#include "config/zeData.h"
#include "config/zeTextFilterParam.h"
#include "foundation/zeTimer.h"
#include "math/zeMath.h"
#include "render/zeShader.h"
#include "render/zeTexture.h"
#include "resources/zeEffectState.h"

namespace
{

// Stores pen strokes as linked points and turns them into coloured quads drawn with OpenGL. A
// gesture collects points through AddPoint, may have them smoothed, and shows nothing of a new
// point until compile rebuilds its quads. Compile also stamps the time from which the dissolve
// fade and the rotosketch erasing are measured. RenderPolygons sets up texture and shader, works
// out the alpha for each quad and lets the quad draw itself. Displacement moves the quads but not
// the points, so the next compile puts the stroke back where its points lie.
int Now()
{
    return static_cast<int>(zeGetTicks());
}

// v mod m, into [0, m) for v >= 0 and (0, m] for negative v.
int Wrap(int v, int m)
{
    // A negative multiple of m gives m itself: with m = 640, -5 becomes 635 and -640 becomes 640
    // rather than 0. m must be above 0, which the Gesture constructor ensures for both canvas
    // sizes.
    return v >= 0 ? v % m : m - ((-v) % m);
}

float Trunc(float v)
{
    // The cast drops the fraction towards zero, so 3.9 gives 3 and -3.9 gives -3, the same
    // rounding compile uses for the corner it measures the wrap from.
    return static_cast<float>(static_cast<int>(v));
}

} // namespace

// ---------------------------------------------------------------- Poly2f

Poly2f::Poly2f(int w, int h)
    : width(w), height(h), alpha0(1.0f), alpha1(1.0f), pressure(0.0f), r0(1.0f), g0(1.0f), b0(1.0f),
      r1(1.0f), g1(1.0f), b1(1.0f), px{0, 0, 0, 0}, py{0, 0, 0, 0}, next(nullptr)
{
}

void Poly2f::SetColor0(float r, float g, float b, float a)
{
    SetColor0(r, g, b);
    alpha0 = a;
}

void Poly2f::SetColor0(float r, float g, float b)
{
    r0 = r;
    g0 = g;
    b0 = b;
}

void Poly2f::SetColor1(float r, float g, float b, float a)
{
    SetColor1(r, g, b);
    alpha1 = a;
}

void Poly2f::SetColor1(float r, float g, float b)
{
    r1 = r;
    g1 = g;
    b1 = b;
}

bool Poly2f::Visible() const
{
    for (int i = 0; i < 4; i++)
    {
        if (px[i] >= 0.0f && px[i] <= static_cast<float>(width))
            return true;
        if (py[i] >= 0.0f && py[i] <= static_cast<float>(height))
            return true;
    }
    return false;
}

void Poly2f::Draw(float, float, float, float alpha, bool texturePerQuad, int, int, int, int, int)
{
    if (!Visible())
        return;
    static const float perQuad[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; i++)
    {
        // Vertices 0 and 1 form the begin edge, 2 and 3 the end edge, so the colour runs from one
        // end's value to the other's along the stroke.
        if (i < 2)
            glColor4f(r0, g0, b0, alpha0 * alpha);
        else
            glColor4f(r1, g1, b1, alpha1 * alpha);
        // Laid over the canvas, a vertex at x = 320 on a 640 wide canvas reads the texture at 0.5.
        // A gesture builds its quads with sizes of at least 1, so it causes no division by zero
        // here.
        if (texturePerQuad)
            glTexCoord2f(perQuad[i][0], perQuad[i][1]);
        else
            glTexCoord2f(px[i] / static_cast<float>(width), py[i] / static_cast<float>(height));
        glVertex2f(px[i], py[i]);
    }
    glEnd();
}

void Poly2f::DrawIcon(float r, float g, float b, float alpha, int textureWidth, int textureHeight,
                      float p)
{
    if (!Visible())
        return;
    // Pressure 0 gives half the texture's size and 1 the full size: with p = 0.5 and a 64 wide
    // texture, s is 0.75 and hw is 24, a stamp 48 wide.
    const float s = 0.5f * p + 0.5f;
    const float hw = s * 0.5f * static_cast<float>(textureWidth);
    const float hh = s * 0.5f * static_cast<float>(textureHeight);
    const float cx = px[0];
    const float cy = py[0];
    glBegin(GL_QUADS);
    glColor4f(r0 * r, g0 * g, b0 * b, alpha0 * alpha);
    glTexCoord2f(0, 0);
    glVertex2f(cx - hw, cy - hh);
    glTexCoord2f(0, 1);
    glVertex2f(cx - hw, cy + hh);
    glColor4f(r1 * r, g1 * g, b1 * b, alpha1 * alpha);
    glTexCoord2f(1, 1);
    glVertex2f(cx + hw, cy + hh);
    glTexCoord2f(1, 0);
    glVertex2f(cx + hw, cy - hh);
    glEnd();
}

void Poly2f::SetVertexAttrib(float c0, float c1, float c2, float c3, float s0, float t0, float s1,
                             float t1, float s2, float t2, float f0, float f1, int l0, int l1,
                             int l2, int l3, int l4)
{
    glColor4f(c0, c1, c2, c3);
    // GLEW leaves this pointer null when the call could not be loaded; the colour above is set all
    // the same.
    if (glVertexAttrib2f == nullptr)
        return;
    if (l0 >= 0)
        glVertexAttrib2f(static_cast<GLuint>(l0), s0, t0);
    if (l1 >= 0)
        glVertexAttrib2f(static_cast<GLuint>(l1), s1, t1);
    if (l2 >= 0)
        glVertexAttrib2f(static_cast<GLuint>(l2), s2, t2);
    if (l3 >= 0)
        glVertexAttrib1f(static_cast<GLuint>(l3), f0);
    if (l4 >= 0)
        glVertexAttrib1f(static_cast<GLuint>(l4), f1);
}

void Poly2f::Displace(float dx, int periods)
{
    for (float& x : px)
        x += dx;
    // With width 640 and 2 periods the span is 1280. Moving right, a vertex at 1285 goes back to
    // 5; moving left, the quad jumps once a vertex falls below 640 - 1280 = -640, so -645 becomes
    // 635.
    const float span = static_cast<float>(width * periods);
    bool wrap = false;
    if (dx > 0.0f)
    {
        // All four vertices are tested before one is moved back, so the quad shifts as one piece
        // and keeps its shape. A call takes back one span at most.
        for (float x : px)
            wrap = wrap || x > span;
        if (wrap)
            for (float& x : px)
                x -= span;
    }
    else
    {
        for (float x : px)
            wrap = wrap || x - static_cast<float>(width) < -span;
        if (wrap)
            for (float& x : px)
                x += span;
    }
}

// ---------------------------------------------------------------- Gesture

Gesture::Gesture(int width, int height, int lineWidth, bool icons, bool texturePerQuad,
                 bool allIcons, const zeText0& textureName, int textureIndex, zeEffectState* state,
                 int rotosketchDuration, int rotosketchStart, int dissolveTime, int dissolveStart,
                 zeShaderGLSL* shader, int uniformTexture, int uniformTexelSize, int uniformTempo,
                 int attrib0, int attrib1, int attrib2, int attrib3, int attrib4)
    : m_pFirstPoint(nullptr), m_pLastPoint(nullptr), m_pFirstPoly(nullptr), m_pLastPoly(nullptr),
      m_pNext(nullptr), m_iRotosketchIndex(-1), m_iRotosketchStepTime(0), m_iCompileTime(-1),
      m_bIcons(icons), m_bTexturePerQuad(texturePerQuad), m_bAllIcons(allIcons),
      m_iTextureIndex(textureIndex), m_TextureName(textureName), m_pEffectState(state),
      m_iRotosketchDuration(rotosketchDuration), m_iRotosketchStart(rotosketchStart),
      m_iDissolveTime(dissolveTime), m_iDissolveStart(dissolveStart), m_pShader(shader),
      m_iUniformTexture(uniformTexture), m_iUniformTexelSize(uniformTexelSize),
      m_iUniformTempo(uniformTempo), m_iVertexAttrib0(attrib0), m_iVertexAttrib1(attrib1),
      m_iVertexAttrib2(attrib2), m_iVertexAttrib3(attrib3), m_iVertexAttrib4(attrib4),
      m_iWidth(width > 0 ? width : 1), m_iHeight(height > 0 ? height : 1),
      m_fLineWidth(static_cast<float>(lineWidth)), m_iPointCount(0), m_iPolyCount(0), m_iPolys(0)
{
}

Gesture::~Gesture()
{
    // Points and quads belong to the gesture and are deleted with it. m_pNext is not followed, so
    // a chain of gestures must be deleted by its holder.
    clearPoints();
    clearPolys();
}

void Gesture::AddPoint(float x, float y, float z, const float* rgba)
{
    Vec3f* p = new Vec3f(x, y, z);
    // The overload with four arguments stores the colour; the one with three would overwrite the
    // position.
    p->set(rgba[0], rgba[1], rgba[2], rgba[3]);
    if (m_pLastPoint == nullptr)
        m_pFirstPoint = p;
    else
        m_pLastPoint->next = p;
    m_pLastPoint = p;
    m_iPointCount++;
}

float Gesture::distToLast(float x, float y) const
{
    if (m_pLastPoint == nullptr)
        return 5.0f;
    const float dx = x - m_pLastPoint->x;
    const float dy = y - m_pLastPoint->y;
    return std::sqrt(dx * dx + dy * dy);
}

Poly2f* Gesture::AddPoly()
{
    Poly2f* q = new Poly2f(m_iWidth, m_iHeight);
    if (m_pLastPoly == nullptr)
        m_pFirstPoly = q;
    else
        m_pLastPoly->next = q;
    m_pLastPoly = q;
    m_iPolyCount++;
    return q;
}

Poly2f* Gesture::NextPoly(Poly2f*& reuse)
{
    if (reuse == nullptr)
        return AddPoly();
    Poly2f* q = reuse;
    reuse = reuse->next;
    // Assigning a fresh Poly2f sets next to null, so the link is saved first and put back after;
    // otherwise the rest of the list would be lost.
    Poly2f* keep = q->next;
    *q = Poly2f(m_iWidth, m_iHeight);
    q->next = keep;
    // Reused quads count too: a stroke of 5 points compiled twice has 8 here, while its list and
    // m_iPolys stand at 4.
    m_iPolyCount++;
    return q;
}

void Gesture::compile()
{
    const int n = m_iPointCount;
    if (n <= 3)
        return;
    // The quads of the previous compile are filled again in list order; the
    // list only grows, as points are only ever appended.
    Poly2f* reuse = m_pFirstPoly;

    const float lw = m_fLineWidth;
    // Short strokes come out thinner: the factor is (n - 3) / (n - 2) to the power 0.4, about 0.76
    // for 4 points and 0.95 for 10, nearing 1 as the stroke grows. The first cross-section does
    // not take it.
    const float t = std::pow(
        static_cast<float>(n - 3) * (1.0f / static_cast<float>(n - 2 > 1 ? n - 2 : 1)), 0.4f);

    Vec3f* p0 = m_pFirstPoint;
    Vec3f* p1 = p0->next;
    const float w0 = p0->z * lw;
    float dx = p1->x - p0->x;
    float dy = p1->y - p0->y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Two equal first points would divide by zero. dx and dy are 0 then, so the first
    // cross-section shrinks to the point.
    if (len == 0.0f)
        len = 0.0001f;
    float nx = dx * w0 / len;
    float ny = dy * w0 / len;
    // The direction turned by a quarter gives the two sides: for a stroke along +x with w0 = 4, L
    // lies at y + 4 and R at y - 4, so w0 is half the ribbon's width.
    float Lx = p0->x - ny, Ly = p0->y + nx;
    float Rx = p0->x + ny, Ry = p0->y - nx;

    Vec3f* A = p0;
    Vec3f* C = p1;
    int polys = 0;
    // A, C and B are three neighbours in the stroke. Each pass builds the cross-section at C and
    // joins it to the previous one; C runs from the second point to the last but one, which makes
    // n - 2 quads.
    while (C->next != nullptr)
    {
        Vec3f* B = C->next;
        float w = C->z * t * lw;
        // A floor for the half-width, so the ribbon keeps some width where the pressure is 0.
        if (w < 0.618f)
            w = 0.618f;
        dx = B->x - A->x;
        dy = B->y - A->y;
        len = std::sqrt(dx * dx + dy * dy);
        float ox = 0.0f, oy = 0.0f;
        // The direction at C is taken from A to B. When both lie on the same spot there is none,
        // and the cross-section collapses onto C.
        if (len != 0.0f)
        {
            ox = dx * (w / len);
            oy = dy * (w / len);
        }
        const float L2x = C->x - oy, L2y = C->y + ox;
        const float R2x = C->x + oy, R2y = C->y - ox;
        const int lx = static_cast<int>(Lx);
        const int ly = static_cast<int>(Ly);
        // Brings the quad onto the canvas by whole widths and heights, measured at L: on a 640
        // wide canvas lx = 650 wraps to 10, so sx is -640. All four corners take the same shift,
        // since wrapping each alone would tear a quad that straddles the edge.
        const float sx = static_cast<float>(Wrap(lx, m_iWidth) - lx);
        const float sy = static_cast<float>(Wrap(ly, m_iHeight) - ly);

        Poly2f* q = NextPoly(reuse);
        q->SetColor0(C->r, C->g, C->b, C->a);
        q->SetColor1(B->r, B->g, B->b, B->a);
        q->SetPressure((C->z + B->z) * 0.5f);
        const float xs[4] = {Lx, Rx, R2x, L2x};
        const float ys[4] = {Ly, Ry, R2y, L2y};
        for (int i = 0; i < 4; i++)
        {
            q->px[i] = Trunc(xs[i]) + sx;
            q->py[i] = Trunc(ys[i]) + sy;
        }
        polys++;
        // The far edge is carried over unshifted as the near edge of the next quad, which then
        // works out its own wrap.
        Lx = L2x;
        Ly = L2y;
        Rx = R2x;
        Ry = R2y;
        A = C;
        C = B;
    }

    // The end cap, from the last cross-section to the last point.
    Vec3f* E = C;
    Poly2f* q = NextPoly(reuse);
    q->SetColor0(A->r, A->g, A->b, A->a);
    q->SetColor1(E->r, E->g, E->b, E->a);
    q->SetPressure((A->z + E->z) * 0.5f);
    // The last two corners are both the last point, so the cap tapers to a tip.
    const float xs[4] = {Lx, Rx, E->x, E->x};
    const float ys[4] = {Ly, Ry, E->y, E->y};
    for (int i = 0; i < 4; i++)
    {
        q->px[i] = Trunc(xs[i]);
        q->py[i] = Trunc(ys[i]);
    }
    polys++;
    m_iPolys = polys;

    // m_iRotosketchIndex is not reset here, so quads already erased stay erased after a new
    // compile.
    m_iCompileTime = m_iRotosketchStepTime = Now();
}

void Gesture::smooth()
{
    if (m_iPointCount <= 3)
        return;
    const float k = 1.0f / (18.0f + 2.0f);
    Vec3f* prev = m_pFirstPoint;
    // An inner point keeps 18 parts of 20 and takes one from each neighbour: x values 0, 10, 0
    // turn the middle one into 9. prev is already smoothed when it is read, except for the first
    // point, so the order of the sweep matters.
    for (Vec3f* c = prev->next; c != nullptr && c->next != nullptr; c = c->next)
    {
        Vec3f* next = c->next;
        c->x = (prev->x + 18.0f * c->x + next->x) * k;
        c->y = (prev->y + 18.0f * c->y + next->y) * k;
        prev = c;
    }
}

void Gesture::RotosketchUpdate()
{
    if (m_iRotosketchDuration == 0 || m_iRotosketchStart == 0 || m_iCompileTime < 0)
        return;
    const int now = Now();
    // The first step waits until both the start delay and one duration have passed since the
    // compile. A call advances by one quad at most and counts anew from now, so late calls stretch
    // the erasing instead of catching up.
    if (now - m_iCompileTime > m_iRotosketchStart &&
        now - m_iRotosketchStepTime > m_iRotosketchDuration)
    {
        m_iRotosketchIndex++;
        m_iRotosketchStepTime = now;
    }
}

float Gesture::Fade(int now) const
{
    const int elapsed = now - m_iCompileTime;
    if (m_iDissolveStart > 0 && m_iDissolveTime > 0 && m_iCompileTime >= 0 &&
        elapsed > m_iDissolveStart)
    {
        // With a start of 1000 and a time of 500 the factor is 0.5 at 1250 ms after the compile, 0
        // at 1500 and negative later.
        const float f = 1.0f - static_cast<float>(elapsed - m_iDissolveStart) /
                                   static_cast<float>(m_iDissolveTime);
        return f < 1.0f ? f : 1.0f;
    }
    return 1.0f;
}

bool Gesture::Dissolved(int now) const
{
    return m_iDissolveStart > 0 && m_iDissolveTime > 0 && m_iCompileTime >= 0 && Fade(now) <= 0.0f;
}

void Gesture::RenderPolygons(zeData* texture)
{
    int textureWidth = 1;
    int textureHeight = 1;
    zeTempo* tempo = m_pEffectState != nullptr ? &m_pEffectState->tempo : nullptr;
    if (texture != nullptr && texture->Pointer() != nullptr)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->GetGLId(tempo, 1.0f, zeTextFilterParam()));
        const zeDataType type = texture->Type();
        // The pointer is taken as a zeTexture for these two types alone. Otherwise the size stays
        // 1 by 1, and the texel size and the icon stamps are worked out from that.
        if (type == ZE_DATA_IMAGESAMPLE || type == ZE_DATA_IMAGESAMPLE_FILTERED)
        {
            zeTexture* t = static_cast<zeTexture*>(texture->Pointer());
            textureWidth = static_cast<int>(t->GetWidth());
            textureHeight = static_cast<int>(t->GetHeight());
        }
    }
    else
    {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    if (m_pShader != nullptr)
    {
        // The program must be current before its uniforms are set, as glUniform acts on the
        // program in use.
        m_pShader->StartShader();
        if (glUniform1iARB != nullptr)
        {
            glUniform1iARB(m_iUniformTexture, 0);
            if (m_iUniformTexelSize >= 0)
                glUniform2fARB(m_iUniformTexelSize, 1.0f / static_cast<float>(textureWidth),
                               1.0f / static_cast<float>(textureHeight));
            if (m_iUniformTempo >= 0 && tempo != nullptr)
            {
                const float a = static_cast<float>(tempo->m_Angle);
                const float twoPi = 2.0f * zeMath<float>::PI;
                // The second value is the fraction of the current turn: an angle of three times pi
                // leaves pi after fmod and gives 0.5.
                glUniform2fARB(m_iUniformTempo, a, std::fmod(a, twoPi) / twoPi);
            }
        }
    }

    const int now = Now();
    const float fade = Fade(now);
    if (fade > 0.0f && m_pEffectState != nullptr)
    {
        const zeEffectState& s = *m_pEffectState;
        const float alpha = s.alpha * fade;
        int i = 0;
        float p0 = 0.0f;
        for (Poly2f* q = m_pFirstPoly; q != nullptr; q = q->next, i++)
        {
            if (m_bIcons)
            {
                // Every stamp takes the first quad's pressure, so the size stays the same along
                // the stroke. Unless m_bAllIcons is set, just the last quad is stamped.
                if (i == 0)
                    p0 = q->pressure;
                if (q->next == nullptr || m_bAllIcons)
                    q->DrawIcon(s.tintr, s.tintg, s.tintb, alpha, textureWidth, textureHeight, p0);
                continue;
            }
            // A negative value marks a quad that is not drawn: one before the rotosketch index, or
            // the one at it once its fade is over. With a duration of 200, the quad at the index
            // has 0.75 of the alpha 50 ms after the step; later quads keep all of it.
            float a = -1.0f;
            if (i == m_iRotosketchIndex && now - m_iRotosketchStepTime < m_iRotosketchDuration)
            {
                float k = 1.0f - static_cast<float>(now - m_iRotosketchStepTime) /
                                     static_cast<float>(m_iRotosketchDuration);
                a = alpha * (k < 1.0f ? k : 1.0f);
            }
            else if (i > m_iRotosketchIndex)
                a = alpha;
            if (a >= 0.0f)
                q->Draw(s.tintr, s.tintg, s.tintb, a, m_bTexturePerQuad, m_iVertexAttrib0,
                        m_iVertexAttrib1, m_iVertexAttrib2, m_iVertexAttrib3, m_iVertexAttrib4);
        }
    }

    if (m_pShader != nullptr)
        m_pShader->StopShader();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Gesture::displacePolygons(float dx, int periods)
{
    for (Poly2f* q = m_pFirstPoly; q != nullptr; q = q->next)
        q->Displace(dx, periods);
}

void Gesture::clearPoints()
{
    while (m_pFirstPoint != nullptr)
    {
        Vec3f* next = m_pFirstPoint->next;
        delete m_pFirstPoint;
        m_pFirstPoint = next;
    }
    // AddPoint links through this pointer, so a stale one would make it write into a deleted
    // point.
    m_pLastPoint = nullptr;
}

void Gesture::clearPolys()
{
    while (m_pFirstPoly != nullptr)
    {
        Poly2f* next = m_pFirstPoly->next;
        delete m_pFirstPoly;
        m_pFirstPoly = next;
    }
    m_pLastPoly = nullptr;
    m_iPolys = 0;
}
