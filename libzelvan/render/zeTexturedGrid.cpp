/*
 * Keeps a regular mesh as point counts plus an x and y step per layer, and sends it to OpenGL in
 * immediate mode. Both assignment and reading from a configuration end in the array form of Init,
 * which checks its arguments before it stores them. GetPoint turns a column and row into
 * coordinates by multiplying with a layer's steps. Draw uses it for vertices and, through
 * SetTexCoord, for texture coordinates, so no vertex array is stored.
 */
#include "render/zeTexturedGrid.h"

#include <GL/glew.h>

#include "config/zeConfig.h"

zeTexturedGrid::zeTexturedGrid() : m_Width(0), m_Height(0), m_Layers(0)
{
    // The steps need a value even with no layers, because Layer answers 0 for an unused index and
    // entry 0 is then read.
    for (int l = 0; l < ZE_GRID_MAX_LAYERS; l++)
    {
        m_XSteps[l] = 0.0f;
        m_YSteps[l] = 0.0f;
    }
}

zeTexturedGrid::zeTexturedGrid(const zeTexturedGrid& other)
    : zeAbstract(other), m_Width(other.m_Width), m_Height(other.m_Height), m_Layers(other.m_Layers)
{
    for (int l = 0; l < ZE_GRID_MAX_LAYERS; l++)
    {
        m_XSteps[l] = other.m_XSteps[l];
        m_YSteps[l] = other.m_YSteps[l];
    }
}

zeTexturedGrid& zeTexturedGrid::operator=(const zeTexturedGrid& other)
{
    if (this == &other)
        return *this;
    Finish();
    // Only the layers in use are copied. Older steps may remain beyond them, but Layer maps those
    // indices to 0, so they are not read.
    Init(other.m_Width, other.m_Height, other.m_Layers, other.m_XSteps, other.m_YSteps);
    return *this;
}

zeTexturedGrid::~zeTexturedGrid()
{
    Finish();
}

bool zeTexturedGrid::Init()
{
    return zeAbstract::Init();
}

bool zeTexturedGrid::Finish()
{
    return true;
}

bool zeTexturedGrid::Init(int width, int height, int layers, const float* xsteps,
                          const float* ysteps)
{
    if (layers < 0 || layers > ZE_GRID_MAX_LAYERS || width < 0 || height < 0 ||
        (layers > 0 && (xsteps == nullptr || ysteps == nullptr)))
    {
        zeLogError("zeTexturedGrid::Init > refused grid of " + IntToStr(width) + " x " +
                   IntToStr(height) + " points and " + IntToStr(layers) + " layers (at most " +
                   IntToStr(ZE_GRID_MAX_LAYERS) + " layers).");
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Layers = layers;
    for (int l = 0; l < layers; l++)
    {
        m_XSteps[l] = xsteps[l];
        m_YSteps[l] = ysteps[l];
    }
    return true;
}

bool zeTexturedGrid::Init(zeConfig* config, unsigned int param)
{
    if (config == nullptr)
        return false;
    const int position = static_cast<int>(param);
    const int count = position >= 0 ? config->GetValuesCount(position) : 0;
    const zeText0 where = "zeTexturedGrid::Init > grid parameter \"" +
                          config->GetParam(position).GetParamDefinition().GetName() + "\" of " +
                          config->GetName();
    if (count < 1)
    {
        zeLogError(where + " has no cell counts.");
        return false;
    }
    // Must precede the loop below, which writes to index k - 1 of arrays with ZE_GRID_MAX_LAYERS
    // entries.
    if (count - 1 > ZE_GRID_MAX_LAYERS)
    {
        zeLogError(where + " has " + IntToStr(count - 1) + " step pairs; a grid holds at most " +
                   IntToStr(ZE_GRID_MAX_LAYERS) + ".");
        return false;
    }

    config->SetCurrentParamIndex(position);
    config->FirstValue();
    int width = 0;
    int height = 0;
    float xsteps[ZE_GRID_MAX_LAYERS] = {};
    float ysteps[ZE_GRID_MAX_LAYERS] = {};
    for (int k = 0; k < count; k++)
    {
        zeValue& value = config->GetCurrentValue();
        if (k == 0)
        {
            // Cells become points, one more than the cells along each axis: 4 x 3 cells give 5 x 4
            // points.
            width = value.GetSubValue(0).Int() + 1;
            height = value.GetSubValue(1).Int() + 1;
        }
        else
        {
            xsteps[k - 1] = value.GetSubValue(0).Float();
            ysteps[k - 1] = value.GetSubValue(1).Float();
        }
        config->NextValue();
    }
    // A count of 0 cells arrives here as 1 point. Refusing it also keeps the divisors below at 1
    // or more.
    if (width < 2 || height < 2)
    {
        zeLogError(where + " has a cell count below 1 (" + IntToStr(width - 1) + " x " +
                   IntToStr(height - 1) + ").");
        return false;
    }

    int layers = count - 1;
    if (count == 1)
    {
        layers = 1;
        // With 4 cells the width is 5 and the step 1 / 4 = 0.25, so the columns lie at 0, 0.25,
        // 0.5, 0.75 and 1.
        xsteps[0] = 1.0f / static_cast<float>(width - 1);
        ysteps[0] = 1.0f / static_cast<float>(height - 1);
    }
    return Init(width, height, layers, xsteps, ysteps);
}

void zeTexturedGrid::Set1QuadGrid()
{
    m_Layers = 1;
    m_Width = 2;
    m_Height = 2;
    m_XSteps[0] = 1.0f;
    m_YSteps[0] = 1.0f;
}

float zeTexturedGrid::GetXStep(int layer) const
{
    return m_XSteps[Layer(layer)];
}

float zeTexturedGrid::GetYStep(int layer) const
{
    return m_YSteps[Layer(layer)];
}

void zeTexturedGrid::GetPoint(int layer, int i, int j, float& x, float& y) const
{
    const int l = Layer(layer);
    x = static_cast<float>(i) * m_XSteps[l];
    y = static_cast<float>(j) * m_YSteps[l];
}

void zeTexturedGrid::Draw(int w, int h, int units) const
{
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // Each pass covers the cells between rows j and j + 1, so 4 point rows give 3 strips, and 0 or
    // 1 rows give none.
    for (int j = 0; j + 1 < m_Height; j++)
    {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i < m_Width; i++)
        {
            float x0, y0, x1, y1;
            GetPoint(0, i, j, x0, y0);
            GetPoint(0, i, j + 1, x1, y1);
            // glVertex2f emits the vertex with the texture coordinates current at that moment, so
            // they must be set before it, separately for the upper and lower point.
            SetTexCoord(i, j, units);
            glVertex2f(x0 * fw, y0 * fh);
            SetTexCoord(i, j + 1, units);
            glVertex2f(x1 * fw, y1 * fh);
        }
        glEnd();
    }
}

void zeTexturedGrid::SetTexCoord(int i, int j, int units) const
{
    // Layer 0 is kept for positions, hence the shift by one: layer 1 feeds unit 0, layer 2 feeds
    // unit 1. These coordinates are not scaled by the drawing size.
    for (int l = 1; l <= units; l++)
    {
        float s, t;
        GetPoint(l, i, j, s, t);
        glMultiTexCoord2fARB(static_cast<GLenum>(GL_TEXTURE0 + l - 1), s, t);
    }
}
