// reflector: a pre-effect that draws, beneath the effects of a frame, the
// previous frame (the render manager's effects texture) through a 30 x 30
// mesh whose texture coordinates are pulled about by up to 20 point fields
// ("dots") and 20 line fields ("lines"), so the picture feeds back on itself
// bent as by gravity wells and lines of force.
//
// A point record is 6 sub-values: strength, law ("L", "E" or "I"), factor,
// x, y, label; a line record 8: strength, law ("L" or "E"), factor,
// direction x, direction y, x, y, label. Numbers are functions of the tempo
// angle; x and y run from -0.5 to 0.5 across the view.
#ifndef ZE_PLUGINS_ZEPREEFFECTREFLECTOR_H
#define ZE_PLUGINS_ZEPREEFFECTREFLECTOR_H

#include <cstdint>

#include "foundation/zeText0.h"
#include "resources/zeEffect.h"

// One point field.
class zePointG
{
public:
    zePointG();
    // The displacement for texture coordinate (s, t) into m_DX, m_DY; returns
    // the distance to the point.
    float SetDXDY(float s, float t);

    float m_X;
    float m_Y;
    float m_Strength;
    float m_Factor;
    zeText0 m_Law;
    zeText0 m_Label;
    int32_t m_LawType;
    float m_DX;
    float m_DY;
};

// One line field.
class zeLineG
{
public:
    zeLineG();
    // The displacement for (s, t); returns the distance to the line.
    float SetDXDY(float s, float t);
    // The direction to unit length (or zero).
    void Normalizar();

    float m_DirX;
    float m_DirY;
    float m_X;
    float m_Y;
    float m_Strength;
    float m_Factor;
    zeText0 m_Law;
    zeText0 m_Label;
    int32_t m_LawType;
    float m_DX;
    float m_DY;
};

class zePreEffectReflector : public zePreEffect
{
public:
    static constexpr int MaxFields = 20;

    zePreEffectReflector();
    ~zePreEffectReflector() override;

    bool Init() override;
    bool Finish() override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;

    // Reads the records and displaces the mesh's texture coordinates.
    void Calculate();

    int GetPointCount() const { return m_nPoints; }
    int GetLineCount() const { return m_nLines; }
    int GetVertexCount() const { return m_nVertices; }
    // Texture coordinate (s, t) of vertex (row, column) after the last
    // Calculate; null outside the mesh or without one.
    const float* GetTexCoord(int row, int column) const
    {
        if (m_pTexCoords == nullptr || row < 0 || row >= m_nRows || column < 0 ||
            column >= m_nColumns)
            return nullptr;
        return &m_pTexCoords[2 * (m_nColumns * row + column)];
    }

private:
    double m_GeneralX;
    double m_GeneralY;
    zePointG m_Points[MaxFields];
    zeLineG m_Lines[MaxFields];
    int32_t m_nPoints;
    int32_t m_nLines;
    float* m_pVertices;
    float* m_pTexCoords;
    int32_t m_nVertices;
    int32_t m_nRows;
    int32_t m_nColumns;
    // The record counts last refused, so that a refusal is logged once.
    int32_t m_RefusedPoints;
    int32_t m_RefusedLines;
};

#endif
