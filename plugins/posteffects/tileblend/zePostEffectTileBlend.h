// tileblend: a post-effect that shows the frame the effects have just drawn
// (the render manager's effects texture) on a wall of 32-pixel tiles laid on
// a sphere of radius 200. Configuration 0 draws the wall as one mesh whose
// colour slowly pulses; configurations 1 to 16 draw separate tiles that
// breathe with the tempo. Each configuration gives every tile a target
// displacement and scale; when "configuration" changes, every tile glides to
// its new targets in 60 frames.
#ifndef ZE_PLUGINS_ZEPOSTEFFECTTILEBLEND_H
#define ZE_PLUGINS_ZEPOSTEFFECTTILEBLEND_H

#include <cstdint>

#include "resources/zeEffect.h"

class zeRenderManager;

// One tile (all single precision).
struct zeBlendTile
{
    float base[3];
    float drawn[3];
    float translation[3];
    float targetTranslation[3];
    float scale[3];
    float targetScale[3];
    float translationStep[3];
    float scaleStep[3];
    float axisDistance;
    float centreDistance;
};

class zePostEffectTileBlend : public zePostEffect
{
public:
    static constexpr int TileSize = 32;
    static constexpr uint32_t MorphSteps = 60;
    static constexpr uint8_t MorphIdle = 255;
    static constexpr uint8_t Morphing = 1;

    zePostEffectTileBlend();
    ~zePostEffectTileBlend() override;

    bool Init() override;
    bool Finish() override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;

    // Builds the grid for the render size: (columns + 1) x (rows + 1) tiles
    // on the sphere, no displacement. No grid when the render is smaller than
    // one tile either way.
    void InitGrid();
    // Sets every tile's targets for the configuration in use and starts a
    // 60-step morph towards them.
    void LoadConfiguration();

    int GetColumns() const { return m_Columns; }
    int GetRows() const { return m_Rows; }
    int GetConfiguration() const { return m_Configuration; }
    uint8_t GetMorphState() const { return m_MorphState; }
    uint32_t GetStepCounter() const { return m_StepCounter; }
    // Tile (i, j), 0 <= i <= columns, 0 <= j <= rows; null outside or
    // without a grid.
    const zeBlendTile* GetTile(int i, int j) const
    {
        if (m_ppGrid == nullptr || i < 0 || i > m_Columns || j < 0 || j > m_Rows)
            return nullptr;
        return &m_ppGrid[i][j];
    }

private:
    void ReleaseGrid();

    int32_t m_Configuration;
    int32_t m_PreviousConfiguration;
    uint8_t m_MorphState;
    uint32_t m_StepCounter;
    uint32_t m_StepLimit;
    zeBlendTile** m_ppGrid;
    int32_t m_Columns;
    int32_t m_Rows;
    int32_t m_TileSize;
    zeRenderManager* m_pRenderManager;
};

#endif
