// zeTexturedGrid: the regular mesh a shader pass draws. A rectangle of grid
// points, drawn row by row as quad strips, whose vertex positions and texture
// coordinates come from per-layer step sizes:
//   - layer 0 gives the vertex positions, in units that Draw scales by the
//     drawing size;
//   - layer l (l >= 1) gives the texture coordinates of texture unit l - 1;
//   - a layer at or beyond the number in use reads as layer 0, so a grid of
//     one layer hands every unit the layer-0 coordinates.
//
// Configuration form (the "grid" parameter of a shader configuration): a list
// of values of two sub-values each. Value 0 holds the number of cells along x
// and along y (integers, at least 1); values 1 ... n (n <= 5) the x and y
// steps of layers 0 ... n - 1. With value 0 alone the grid has one layer of
// steps 1 / cells, so positions and coordinates run from 0 to 1.
//
// A grid holds at most ZE_GRID_MAX_LAYERS layers. A configuration with more
// step pairs, or with a cell count below 1, is refused (logged, the grid
// stays as it was).
//
// Draw needs a current GL context with GLEW initialised (multitexture
// coordinates). The header includes no GL header.
#ifndef ZE_RENDER_ZETEXTUREDGRID_H
#define ZE_RENDER_ZETEXTUREDGRID_H

#include <cstdint>

#include "foundation/zeAbstract.h"

class zeConfig;

// The number of step pairs a grid holds.
const int ZE_GRID_MAX_LAYERS = 5;

class zeTexturedGrid : public zeAbstract
{
public:
    // No points, no layers, all steps 0: draws nothing.
    zeTexturedGrid();
    // Copies the counts and all five steps of each kind.
    zeTexturedGrid(const zeTexturedGrid& other);
    // Finish, then Init with the other's counts and the steps it uses.
    zeTexturedGrid& operator=(const zeTexturedGrid& other);
    ~zeTexturedGrid() override;

    bool Init() override;
    // Releases nothing; true.
    bool Finish() override;
    // Stores the counts and copies the first `layers` entries of each step
    // array; true. Refused (false, logged, nothing changes) for a layer count
    // outside 0 ... ZE_GRID_MAX_LAYERS, a negative point count, or missing
    // step arrays when layers are asked for.
    virtual bool Init(int width, int height, int layers, const float* xsteps, const float* ysteps);
    // Reads the grid from parameter `param` of a loaded configuration (moves
    // the configuration's current parameter and that parameter's current
    // value); true. Refused (false, logged, the grid unchanged) for a
    // parameter without values, a cell count below 1, or more step pairs than
    // the grid holds.
    virtual bool Init(zeConfig* config, unsigned int param);

    // One quad: 2 x 2 points, one layer of steps 1.0.
    void Set1QuadGrid();
    // The point of column i and row j in a layer: (i * x step, j * y step);
    // a layer outside 0 ... layers - 1 reads layer 0.
    void GetPoint(int layer, int i, int j, float& x, float& y) const;
    // Draws the grid scaled to w x h, one quad strip per row of cells, with
    // texture coordinates for `units` texture units.
    void Draw(int w, int h, int units) const;
    // Sends the texture coordinates of point (i, j) to units 0 ... units - 1.
    void SetTexCoord(int i, int j, int units) const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLayers() const { return m_Layers; }
    float GetXStep(int layer) const;
    float GetYStep(int layer) const;

private:
    // The layer actually read for a requested one.
    int Layer(int layer) const { return layer >= 0 && layer < m_Layers ? layer : 0; }

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Layers;
    float m_XSteps[ZE_GRID_MAX_LAYERS];
    float m_YSteps[ZE_GRID_MAX_LAYERS];
};

#endif
