// warpmesh: a post-effect that draws one texture through a grid of movable
// points (projection mapping onto uneven surfaces).
//
// Every grid point has a position in the view (x from -0.5 to 0.5, y from
// -R/2 to R/2, R the screen's height over its width) and a texture
// coordinate. Point (i, j) is column i of row j (row 0 at the bottom), element
// j * W + i. The grid lives in the current value of the "points" parameter,
// four FLOAT sub-values per point (x, y, s, t) in point order; every edit is
// written there at once, and device-code action 11 saves the configuration
// file, so the grid is read back at the next start.
//
// Device-code actions (value i of "codes" binds action i):
//   0 / 1  edit mode: move the selected point / scale its row or column
//   2      nothing
//   3 4 5 6  select the column left / right, the row above / below
//   7 8 9 10 left / right / up / down by "precision" (mode 1: the selected
//            row's x or column's y scaled by 1 -/+ precision about its mean)
//   11     save the configuration file
//   12     reset the grid to a regular lattice
//
// Grid sizes are at least 2 x 2 and at most MaxPoints points; other sizes are
// refused with one log line and the grid keeps its size.
#ifndef ZE_PLUGINS_ZEWARPMESH_H
#define ZE_PLUGINS_ZEWARPMESH_H

#include <cstdint>

#include "config/zeFiniteValue.h"
#include "math/zeVector.h"
#include "resources/zeEffect.h"

class zeTexture;

class zeWarpMesh : public zePostEffect
{
public:
    // The largest grid: 1024 points (32 x 32, or any other shape).
    static constexpr int MaxPoints = 1024;

    zeWarpMesh();
    ~zeWarpMesh() override;

    bool Init() override;
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
    void Interaction(zeIODeviceManager* devices) override;

    // Reads the parameters; rebuilds the grid when its size changed.
    void UpdateParameters();
    // Lays the grid out as a regular lattice over the view; saves every point
    // into "points" when its current value has sub-values.
    void ResetPuntos();
    // Writes point (i, j) into the current value of "points".
    void SavePoint(int i, int j);
    // Scales the selected row about its mean x (horizontal) or the selected
    // column about its mean y by factor, saving each point.
    void EscalarPuntos(bool horizontal, float factor);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetSelectorI() const { return m_SelectorI; }
    int GetSelectorJ() const { return m_SelectorJ; }
    int GetMode() const { return m_Mode; }
    // Point (i, j) and its texture coordinate; (0, 0) outside the grid.
    zeVector2<float> GetPoint(int i, int j) const
    {
        return Inside(i, j) && m_pPoints != nullptr ? m_pPoints[j * m_Width + i]
                                                    : zeVector2<float>();
    }
    zeVector2<float> GetTexCoord(int i, int j) const
    {
        return Inside(i, j) && m_pTexCoords != nullptr ? m_pTexCoords[j * m_Width + i]
                                                       : zeVector2<float>();
    }

private:
    void Perform(int action);
    // Allocates both arrays for w x h points (freeing the old ones).
    void Allocate(int w, int h);
    bool Inside(int i, int j) const { return i >= 0 && i < m_Width && j >= 0 && j < m_Height; }
    zeParam& PointsParam();

    zeVector2<float>* m_pPoints;
    zeVector2<float>* m_pTexCoords;
    int32_t m_Width;
    int32_t m_Height;
    double m_Precision;
    int32_t m_ShowGrid;
    int32_t m_Clear;
    int32_t m_SelectorI;
    int32_t m_SelectorJ;
    double m_TexCoordX1;
    double m_TexCoordY1;
    double m_TexCoordX2;
    double m_TexCoordY2;
    zeTexture* m_pTexture;
    int32_t m_Mode;
    // The last size refused, so that a refusal is logged once.
    int32_t m_RefusedWidth;
    int32_t m_RefusedHeight;
    // The last finite step and texture coordinates x1, x2, y1, y2 (the
    // declared defaults until the first).
    zeFiniteValue m_FinitePrecision{0.01};
    zeFiniteValue m_FiniteTexCoord[4]{zeFiniteValue(0.0), zeFiniteValue(1.0), zeFiniteValue(0.0),
                                      zeFiniteValue(1.0)};
};

#endif
