// alignlattice: a post-effect that turns the output into a projector
// calibration image. Each frame it clears to opaque black, draws its texture
// on a fixed quad (placed by translate, rotate and scale functions of the
// tempo) in a fixed perspective view and, while "showgrid" is above 0, a
// white pattern over it: two diagonals, the quad's outline and the outline of
// a centred rectangle of half its size, with lines 8 pixels wide.
#ifndef ZE_PLUGINS_ZEALIGNLATTICE_H
#define ZE_PLUGINS_ZEALIGNLATTICE_H

#include "resources/zeEffect.h"

class zeAlignLattice : public zePostEffect
{
public:
    zeAlignLattice();
    ~zeAlignLattice() override;

    bool Init() override;
    bool Finish() override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
};

#endif
