// zeP5: a small immediate-mode drawing interface in the manner of a sketching
// language, and zeLuaP5, its Lua class.
//
// Shapes (triangle, line, arc, point, quad, ellipse, rect), a fill and a
// stroke colour, a background clear with colour modes and ranges, and the
// model-view matrix operations. Every operation issues OpenGL calls at once on
// the context current on the calling thread, in whatever projection and
// model-view the caller set up; nothing is buffered.
//
// Stroke and fill colours are GL components (0 to 1), stored as given; only
// background applies the colour mode (RGB or hue/saturation/lightness) and
// the ranges set with colorMode. fill and noFill change the GL polygon mode
// for all later drawing; triangle, point and quad draw with whatever colour
// and polygon mode the context holds.
//
// Scripts draw from their "Draw" hooks:
//   local p = zeLuaP5()
//   p:background(0)
//   p:fill(1, 0, 0)
//   p:ellipse(0, 0, 0.5, 0.5)      -- radii, 24 segments
//   p:arc(0, 0, 0.5, 0.5, 0, p:PPI(), 32, 0.1)
//
// Segment counts are bounded: a count below 1 draws nothing (logged once per
// object), a count above ZE_P5_MAX_SEGMENTS draws with that many, and no
// shape emits more than ZE_P5_MAX_VERTICES vertices whatever its angles.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "scripting/zeLuna.h"

class zeP5 : public zeAbstract
{
public:
    static const float ZE_P5_PI;
    static const float ZE_P5_HALF_PI;
    static const float ZE_P5_TWO_PI;
    static constexpr int ZE_P5_MAX_SEGMENTS = 4096;
    static constexpr int ZE_P5_MAX_VERTICES = 2 * ZE_P5_MAX_SEGMENTS + 4;

    zeP5();
    ~zeP5() override;

    void triangle(float x1, float y1, float x2, float y2, float x3, float y3);
    void line(float x1, float y1, float x2, float y2);
    void line(float x1, float y1, float z1, float x2, float y2, float z2);
    // rx and ry are radii. inner > 0 makes a ring segment of that width when
    // filled; inner 0 a pie.
    void arc(float x, float y, float rx, float ry, float start, float stop, int segments,
             float inner);
    void point(float x, float y);
    void point(float x, float y, float z);
    void quad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    // rx and ry are radii.
    void ellipse(float x, float y, float rx, float ry, int segments);
    void rect(float x, float y, float w, float h);
    void strokeWeight(float w);

    void background(float v);
    void background(float v, float a);
    void background(float r, float g, float b);
    void background(float r, float g, float b, float a);

    // 0: RGB, any other value: hue, saturation and lightness. The ranges are
    // the largest values of each component; a range outside (0, 255] counts
    // as 255.
    void colorMode(int mode);
    void colorMode(int mode, float max);
    void colorMode(int mode, float maxA, float maxB, float maxC);
    void colorMode(int mode, float maxA, float maxB, float maxC, float maxAlpha);

    void stroke(float v);
    void stroke(float v, float a);
    void stroke(float r, float g, float b);
    void stroke(float r, float g, float b, float a);
    void noStroke();
    void fill(float v);
    void fill(float v, float a);
    void fill(float r, float g, float b);
    void fill(float r, float g, float b, float a);
    void noFill();

    void pushMatrix();
    void popMatrix();
    void resetMatrix();
    void scale(float s);
    void scale(float x, float y, float z);
    void translate(float x, float y, float z);
    // angle in radians, about the axis (x, y, z).
    void rotate(float angle, float x, float y, float z);

    // m_TmpColor from the components in the current mode and ranges.
    void generateTmpColor(float a, float b, float c);
    void generateTmpColor(float a, float b, float c, float alpha);
    // Each component from 0 to 1.
    static void convertHSLtoRGB(float h, float s, float l, float& r, float& g, float& b);
    static float HuetoRGB(float p, float q, float t);

    int GetColorMode() const { return m_iColorMode; }
    bool IsFilled() const { return m_iFill == 1; }
    const float* GetRGBRange() const { return m_RGBRange; }
    const float* GetHSBRange() const { return m_HSBRange; }
    const float* GetTmpColor() const { return m_TmpColor; }
    const float* GetStrokeColor() const { return m_StrokeColor; }
    const float* GetFillColor() const { return m_FillColor; }

protected:
    // The segment count to draw with; 0 when the count is refused.
    int Segments(int segments, const char* operation);
    void Clear();

    int32_t m_iColorMode;
    float m_RGBRange[4];
    float m_HSBRange[4];
    int32_t m_iFill;
    float m_TmpColor[4];
    float m_StrokeColor[4];
    float m_FillColor[4];
    bool m_bSegmentsWarned;
};

class zeLuaP5 : public zeP5
{
public:
    explicit zeLuaP5(lua_State* L);
    ~zeLuaP5() override;

    int luatriangle(lua_State* L);
    int lualine(lua_State* L);
    int luaarc(lua_State* L);
    int luapoint(lua_State* L);
    int luaquad(lua_State* L);
    int luaellipse(lua_State* L);
    int luarect(lua_State* L);
    int luastrokeWeight(lua_State* L);
    int luabackground(lua_State* L);
    int luacolorMode(lua_State* L);
    int luastroke(lua_State* L);
    int luanoFill(lua_State* L);
    int luanoStroke(lua_State* L);
    int luafill(lua_State* L);
    int luapushMatrix(lua_State* L);
    int luapopMatrix(lua_State* L);
    int luaresetMatrix(lua_State* L);
    int luascale(lua_State* L);
    int luatranslate(lua_State* L);
    int luarotate(lua_State* L);
    int luaPRGB(lua_State* L);
    int luaPHSB(lua_State* L);
    int luaPHALF_PI(lua_State* L);
    int luaPTWO_PI(lua_State* L);
    int luaPPI(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaP5>::RegType Functions[];
    static const zeLuna<zeLuaP5>::PropertyType Properties[];
    bool m_bExisting;
};
