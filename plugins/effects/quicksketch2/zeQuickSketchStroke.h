// The stroke records of the quicksketch2 live-drawing effect.
//
// Vec3f is one captured pen point (position, pressure, colour). Poly2f is one
// quad of a compiled stroke: four vertices going once around the quad
// (0 and 1 the left and right points where it begins, 2 and 3 the right and
// left points where it ends), a colour and an alpha for each end, the mean
// pressure and the canvas size it was built for. It draws itself as a ribbon
// quad or as an icon stamp centred on vertex 0, and moves sideways with
// wrap-around when the canvas flows.
//
// Gesture is one pen stroke: its points, and the quads compiled from them
// into a ribbon whose half-width follows the pressure. It keeps the drawing
// settings that were current when the stroke began (canvas size, line width,
// texture, shader and its locations, dissolve and rotosketch timings) and
// reads the owning effect's state (alpha, tint, tempo) whenever it draws.
// Times are milliseconds of zeGetTicks().
//
// Everything here runs on the frame-loop thread; the drawing operations need
// the effect's GL context current and draw with the texture, blending and
// view the caller has set.
#pragma once

#include "foundation/zeAbstract.h"

class zeData;
class zeEffectState;
class zeShaderGLSL;

class Vec3f
{
public:
    Vec3f(float x, float y, float z) : x(x), y(y), z(z), r(1), g(1), b(1), a(1), next(nullptr) {}
    void set(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
    }
    void set(float pr, float pg, float pb, float pa)
    {
        r = pr;
        g = pg;
        b = pb;
        a = pa;
    }

    float x, y;
    // Pen pressure at the point, as the capture supplies it.
    float z;
    float r, g, b, a;
    Vec3f* next;
};

class Poly2f
{
public:
    Poly2f(int width, int height);

    void SetColor0(float r, float g, float b, float a);
    void SetColor0(float r, float g, float b);
    void SetAlpha0(float a) { alpha0 = a; }
    void SetColor1(float r, float g, float b, float a);
    void SetColor1(float r, float g, float b);
    void SetAlpha1(float a) { alpha1 = a; }
    void SetPressure(float p) { pressure = p; }

    // True when at least one x lies in [0, width] or one y in [0, height].
    bool Visible() const;
    // The ribbon quad in its own colours times alpha; r, g, b and the
    // attribute locations do not change what is drawn. texturePerQuad maps
    // the whole texture onto the quad, else the texture lies over the canvas.
    void Draw(float r, float g, float b, float alpha, bool texturePerQuad, int attrib0, int attrib1,
              int attrib2, int attrib3, int attrib4);
    // A stamp of (0.5 * pressure + 0.5) times the texture's size centred on
    // vertex 0, its colours tinted by r, g, b.
    void DrawIcon(float r, float g, float b, float alpha, int textureWidth, int textureHeight,
                  float pressure);
    // Sets the current colour, then each vertex attribute whose location is
    // not negative.
    void SetVertexAttrib(float c0, float c1, float c2, float c3, float s0, float t0, float s1,
                         float t1, float s2, float t2, float f0, float f1, int l0, int l1, int l2,
                         int l3, int l4);
    // Moves the quad by dx; once a vertex passes the end of a loop `periods`
    // canvas widths long the whole quad moves back by that span.
    void Displace(float dx, int periods);

    int width;
    int height;
    float alpha0;
    float alpha1;
    float pressure;
    float r0, g0, b0;
    float r1, g1, b1;
    float px[4];
    float py[4];
    Poly2f* next;
};

class Gesture : public zeAbstract
{
public:
    // A canvas size below 1 counts as 1 (the sizes are moduli of the wrap).
    // The texture is the value textureIndex of the effect's texture
    // parameter, named textureName, when the gesture is drawn: kept by
    // place and name, not by address, as the parameter's values may be
    // built anew while the gesture lives.
    Gesture(int width, int height, int lineWidth, bool icons, bool texturePerQuad, bool allIcons,
            const zeText0& textureName, int textureIndex, zeEffectState* state,
            int rotosketchDuration, int rotosketchStart, int dissolveTime, int dissolveStart,
            zeShaderGLSL* shader, int uniformTexture, int uniformTexelSize, int uniformTempo,
            int attrib0, int attrib1, int attrib2, int attrib3, int attrib4);
    ~Gesture() override;
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    // Appends a point with the colour of rgba[0..3]; does not compile.
    void AddPoint(float x, float y, float z, const float* rgba);
    // Distance from the last point; 5.0 without points.
    float distToLast(float x, float y) const;
    // Rebuilds the quads from the points: nothing with fewer than 4 points,
    // else n - 2 ribbon quads and the end cap; restarts both timers.
    void compile();
    // Smooths the inner points' positions in one forward sweep.
    void smooth();
    // Appends a quad of the canvas size.
    Poly2f* AddPoly();
    // One rotosketch step when it is due.
    void RotosketchUpdate();
    // Draws with the texture of the datum (none when it is null or holds
    // no texture).
    void RenderPolygons(zeData* texture);
    void displacePolygons(float dx, int periods);
    void clearPoints();
    void clearPolys();

    // The dissolve factor at `now` (1 while not dissolving; no lower bound).
    float Fade(int now) const;
    // True once the stroke has faded out completely: it draws nothing again
    // until it is compiled anew.
    bool Dissolved(int now) const;

    Vec3f* m_pFirstPoint;
    Vec3f* m_pLastPoint;
    Poly2f* m_pFirstPoly;
    Poly2f* m_pLastPoly;
    Gesture* m_pNext;
    int m_iRotosketchIndex;
    int m_iRotosketchStepTime;
    int m_iCompileTime;
    bool m_bIcons;
    bool m_bTexturePerQuad;
    bool m_bAllIcons;
    int m_iTextureIndex;
    zeText0 m_TextureName;
    zeEffectState* m_pEffectState;
    int m_iRotosketchDuration;
    int m_iRotosketchStart;
    int m_iDissolveTime;
    int m_iDissolveStart;
    zeShaderGLSL* m_pShader;
    int m_iUniformTexture;
    int m_iUniformTexelSize;
    int m_iUniformTempo;
    int m_iVertexAttrib0;
    int m_iVertexAttrib1;
    int m_iVertexAttrib2;
    int m_iVertexAttrib3;
    int m_iVertexAttrib4;
    int m_iWidth;
    int m_iHeight;
    float m_fLineWidth;
    int m_iPointCount;
    int m_iPolyCount;
    // The quad count of the last compile (m_iPointCount - 1, or 0).
    int m_iPolys;

private:
    // The next quad of a compile: a quad of the previous compile when one is
    // left (reset to its initial values), else a new one.
    Poly2f* NextPoly(Poly2f*& reuse);
};
