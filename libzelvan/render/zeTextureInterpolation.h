// Frame interpolation of animated textures: instead of jumping between two
// frames that lie farther apart than a threshold, an animated texture blends
// from the old frame to the new one over a fixed time. Three texture filters
// do the GPU work, made from filter texts by the shader manager's texture
// filter index (N is the texture's name):
//   copy start    N shaders/Copy.cfg NcopyStart     copies the start frame
//   copy end      N shaders/Copy.cfg NcopyEnd       copies the end frame
//   interpolator  NcopyStart NcopyEnd shaders/TexInterpolator.cfg N
//                 blends the two copies into the texture, par_flt1 being the
//                 progress 0..1.
// The logic lives in zeTextureAnimated (SetInterpolation,
// ActivateInterpolation, NeedsInterpolation, Interpolate; see
// zeTextureAnimated.h). The filter work goes through the passes below, which
// the texture filters provide: until a provider is registered,
// SetInterpolation loads no filter and interpolation cannot be switched on.
//
// Everything runs on the thread that owns the GL context.
#ifndef ZE_RENDER_ZETEXTUREINTERPOLATION_H
#define ZE_RENDER_ZETEXTUREINTERPOLATION_H

#include "config/zeTextFilterParam.h"
#include "foundation/zeText0.h"

class zeResourceManager;
class zeTextureFilter;

class zeTextureInterpolationPasses
{
public:
    virtual ~zeTextureInterpolationPasses() {}

    // Loads one filter text through the shader manager's texture filter index
    // and returns the filter made from it; null when it could not be made.
    virtual zeTextureFilter* LoadFilter(zeResourceManager* resources,
                                        const zeText0& filterText) = 0;
    // One pass of the filter, its sources chosen by frame number.
    virtual void Apply(zeTextureFilter* filter, unsigned int frame, float fade,
                       const zeTextFilterParam& param) = 0;
    // One pass of the filter, its sources chosen by a cycle value.
    virtual void Apply(zeTextureFilter* filter, float cycle, float fade,
                       const zeTextFilterParam& param) = 0;
    // A copy of the filter's own parameters (with its uniform locations).
    virtual zeTextFilterParam GetTextFilterParam(zeTextureFilter* filter) = 0;

    // The process-wide provider (not owned; null to remove it).
    static void SetProvider(zeTextureInterpolationPasses* passes);
    static zeTextureInterpolationPasses* GetProvider();
};

#endif
