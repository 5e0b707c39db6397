// zeTextureFilter: one GPU pass from up to eight source textures into one or
// more destination textures. A pass binds source i to texture unit i, runs
// the filter's shader over the shader's grid scaled to the first destination's
// size, and writes into the destinations through the framebuffer object the
// filter index gave the first destination (colour attachment per destination,
// in order). Filters are made by the texture filter index from filter texts
// (zeTextureFilterIndex.h); typed data, animated textures and plug-ins keep
// pointers to them for the rest of the run.
//
// Uniforms a filter shader may declare (each is skipped when absent):
//   sampler2D src_tex_unit0..7      source i on unit i
//   vec2  src_tex_offset0..7        (1/width, 1/height) of source i; (1, 1)
//                                   for rectangle textures
//   vec2  tempo_angle               (angle, fmod(angle, 2 pi) / 2 pi); (0, 0)
//                                   without a tempo
//   float tempo_dt                  the tempo's dt; 0 without a tempo
//   float tempo_syncro, tempo_delta, tempo_ticks   only with a tempo
//   vec2  dest_tex_size             (w, h) of the pass
//   float fade_const                the pass's fade
//   vec2  random_uniform            (a new random number in 0..1, 0)
//   float par_flt1..3, mat2 par_mat2, mat3 par_mat3, mat4 par_mat4
//                                   from a zeTextFilterParam (see there)
//   custom uniforms                 the shader configuration's "uniform"
//                                   values (name, "FLOAT" or "INT"), set from
//                                   the object a pass is given: its parameter
//                                   of that name, else its inlet of that name
//
// A filter owns no texture, shader or framebuffer object. A pass saves and
// restores blending, the front polygon mode, the viewport, the matrices and
// the matrix mode and the framebuffer binding; it leaves the texture units it
// used with no texture bound and unit 0 active.
//
// Limits: at most ZE_FILTER_MAX_SOURCES sources, at least one destination,
// at most ZE_FILTER_MAX_UNIFORMS custom uniforms; Init refuses a filter
// beyond them (logged), and a filter without destinations or shader draws
// nothing.
//
// Everything runs on the thread that owns the GL context; nothing is locked.
// The header includes no GL header.
#ifndef ZE_RENDER_ZETEXTUREFILTER_H
#define ZE_RENDER_ZETEXTUREFILTER_H

#include <cstdint>
#include <vector>

#include "config/zeTextFilterParam.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "render/zeTextureIndex.h"

class zeGLManager;
class zeRenderManager;
class zeShader;
class zeTempo;
class zeZelvanObject;

// How many source textures a filter takes.
const unsigned int ZE_FILTER_MAX_SOURCES = 8;
// How many custom uniforms a filter's shader configuration may declare.
const unsigned int ZE_FILTER_MAX_UNIFORMS = 256;

class zeTextureFilter : public zeAbstract
{
public:
    // No shader, no managers, empty label and lists, every location -1.
    zeTextureFilter();
    // Finish.
    ~zeTextureFilter() override;

    zeTextureFilter(const zeTextureFilter&) = delete;
    zeTextureFilter& operator=(const zeTextureFilter&) = delete;

    using zeAbstract::Init;
    // Nothing to release; true.
    bool Finish() override;
    // Appends the sources and destinations, stores the shader and looks its
    // uniforms up, copies the parameter set and looks its six locations up.
    // Call once per filter. False, logged, with nothing stored, for a null
    // shader, more than ZE_FILTER_MAX_SOURCES sources, no destination, or a
    // shader configuration with more than ZE_FILTER_MAX_UNIFORMS "uniform"
    // values.
    virtual bool Init(zeGLManager* glMan, zeRenderManager* renderMan, zeTextureArray& sources,
                      zeTextureArray& destinations, zeShader* shader,
                      const zeTextFilterParam& param);

    // ---- Passes ---------------------------------------------------------------------
    // The short forms pass a fade of 1 and a default parameter set.
    // Sources chosen by frame number (animated sources show that frame).
    void Apply(unsigned int frame);
    void Apply(unsigned int frame, float fade, const zeTextFilterParam& param);
    // Sources chosen by a cycle value (0..1 runs once through a sequence).
    void Apply(float cycle);
    void Apply(float cycle, float fade, const zeTextFilterParam& param);
    // Sources chosen by the tempo, which also feeds the tempo uniforms.
    void Apply(zeTempo* tempo);
    void Apply(zeTempo* tempo, float fade, const zeTextFilterParam& param);
    // The object's custom uniforms; sources chosen by the tempo of the
    // object's effect state (none for objects that are not effects). The
    // tempo given feeds the tempo uniforms. Nothing for a null object.
    void Apply(zeZelvanObject* object);
    void Apply(zeZelvanObject* object, float fade, const zeTextFilterParam& param);
    void Apply(zeZelvanObject* object, zeTempo* tempo);
    void Apply(zeZelvanObject* object, zeTempo* tempo, float fade, const zeTextFilterParam& param);

    // ---- Steps of a pass ----------------------------------------------------------------
    // Sets every uniform; the shader must be in use.
    void SetupShader(int w, int h, zeTempo* tempo, float fade, const zeTextFilterParam& param,
                     zeZelvanObject* object);
    // Saves blending, polygon mode, matrix mode, viewport and matrices, then
    // blending off, front faces filled, an orthographic w x h view.
    void SetGLConf(int w, int h);
    void RestoreGLConf();
    // Binds the first destination's framebuffer object and selects the
    // destinations as draw buffers; nothing when it has none (the pass then
    // draws into the framebuffer that is bound).
    void BindDestFBO();
    void UnbindDestFBO();
    void BindSrcTex(unsigned int frame);
    void BindSrcTex(float cycle);
    void BindSrcTex(zeTempo* tempo);
    void BindSrcTex(zeZelvanObject* object);
    // Unbinds the sources, last to first; unit 0 is active afterwards.
    void UnbindSrcTex();
    // Whether some destination has no attach point in its framebuffer
    // object; every pass then attaches all destinations at slots 0, 1, ...
    void CheckDestTexAttachStatus();

    // ---- Accessors ----------------------------------------------------------------------
    zeTextureIndex* GetSrcTex() { return &m_SrcTex; }
    zeTextureIndex* GetDestTex() { return &m_DestTex; }
    // The stored parameter set: after Init it carries the shader's six
    // locations; every pass replaces it with the set it was given.
    zeTextFilterParam& GetTextFilterParam() { return m_TextFilterParam; }
    zeText0 GetTextureFilterLabelName() const { return m_TextureFilterLabelName; }
    void SetTextureFilterLabelName(zeText0 label) { m_TextureFilterLabelName = label; }
    zeShader* GetShader() const { return m_pShader; }
    bool HasScreenSource() const { return m_bScreenSource != 0; }
    bool NeedsReattach() const { return m_bReattach != 0; }
    // The position of the "uniform" parameter in the shader's configuration
    // (-1 when none) and the location of its value k (-1 when not found).
    int GetUniformParamIndex() const { return m_UniformParamIndex; }
    int GetUniformId(unsigned int k) const
    {
        return k < ZE_FILTER_MAX_UNIFORMS ? m_UniformIds[k] : -1;
    }

private:
    // The common pass; bind chooses the sources.
    template <class Bind>
    void Pass(zeTempo* tempo, float fade, const zeTextFilterParam& param, zeZelvanObject* object,
              Bind bind);
    // Binds source i to unit i with the given GL name.
    void BindSource(unsigned int i, unsigned int glId);
    void SetCustomUniforms(zeZelvanObject* object);

    zeShader* m_pShader;
    zeRenderManager* m_pRenderMan;
    zeGLManager* m_pGLMan;
    zeText0 m_TextureFilterLabelName;
    int32_t m_SrcTexUnitIds[ZE_FILTER_MAX_SOURCES];
    int32_t m_SrcTexOffsetIds[ZE_FILTER_MAX_SOURCES];
    int32_t m_TempoAngleId;
    int32_t m_TempoDtId;
    int32_t m_TempoSyncroId;
    int32_t m_TempoDeltaId;
    int32_t m_TempoTicksId;
    int32_t m_FadeConstId;
    int32_t m_DestTexSizeId;
    int32_t m_RandomUniformId;
    int32_t m_UniformParamIndex;
    int32_t m_UniformIds[ZE_FILTER_MAX_UNIFORMS];
    zeTextFilterParam m_TextFilterParam;
    zeTextureIndex m_SrcTex;
    zeTextureIndex m_DestTex;
    bool m_bBlendEnabled;
    int32_t m_PolygonMode[2];
    int32_t m_MatrixMode;
    // One colour attachment point per destination, for glDrawBuffers.
    std::vector<uint32_t> m_DrawBuffers;
    int32_t m_bScreenSource;
    int32_t m_bReattach;
};

#endif
