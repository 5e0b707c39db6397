// tubeway: a textured tunnel of rings receding along -z and narrowing with
// distance. Every ring is pushed sideways by a slow two-frequency wobble
// that is zero at the mouth and grows along the tube with the tempo, and is
// turned by a twist proportional to its distance; the texture wraps once
// around the tube and scrolls along it with the tempo.
//
// The vertex grid is a fixed array sized for the largest counts, so a frame
// allocates nothing; "sides" and "segments" are capped to it every frame.
#ifndef ZE_PLUGINS_ZEEFFECTTUBEWAY_H
#define ZE_PLUGINS_ZEEFFECTTUBEWAY_H

#include <cstdint>

#include "resources/zeEffect.h"

class zeEffectTubeway : public zeEffect
{
public:
    // Largest number of columns around the tube and of rings along it.
    static constexpr int MaxSides = 64;
    static constexpr int MaxSegments = 64;

    // Reference numbers of the parameters the effect reads.
    enum Param : int32_t
    {
        INLET = 0,
        OUTLET,
        SCRIPT,
        ALPHA,
        COLOR,
        SYNCRO,
        PHASE,
        TEXTURE,
        BLENDING,
        TRANSLATEX,
        TRANSLATEY,
        TRANSLATEZ,
        ROTATE,
        TARGET_TRANSLATEX,
        TARGET_TRANSLATEY,
        TARGET_TRANSLATEZ,
        TARGET_ROTATE,
        SIDES,
        SEGMENTS,
        WIREFRAME,
        PARAM_COUNT
    };

    zeEffectTubeway();
    ~zeEffectTubeway() override;

    bool Init() override;
    bool Finish() override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* state) override;

    // Reads the two counts (each capped) and the wireframe switch.
    void UpdateParameters();

    // The counts and the switch as the last frame read them.
    int Sides() const { return m_iSides; }
    int Segments() const { return m_iSegments; }
    bool Wireframe() const { return m_bWireframe; }
    // Vertex (column i, ring j) of the last frame's grid.
    const float* Vertex(int i, int j) const { return m_Vertices[i][j]; }

private:
    // Fills the grid for the current counts at half-angle t.
    void BuildGrid(float t);

    int32_t m_iSides;
    int32_t m_iSegments;
    bool m_bWireframe;
    // The placing parameter last refused as not a number, null while the
    // tunnel is placed.
    const char* m_RefusedPlace;
    float m_Vertices[MaxSides + 1][MaxSegments][3];
};

#endif
