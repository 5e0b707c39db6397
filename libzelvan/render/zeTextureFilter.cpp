/*
 * Runs a shader over a set of source textures and writes the result into destination textures, one
 * full drawing pass per Apply call. Init must succeed first: it stores the textures and looks up
 * the uniform locations that later passes read. The Apply overloads all end in Pass and differ in
 * what picks the GL name of each source: a frame number, a cycle position, a tempo or an object.
 * Pass saves GL state into members, binds the framebuffer object, sends the uniforms, binds the
 * sources, draws the grid and undoes these steps. A location of -1 means that the shader has no
 * such uniform.
 */
#include "render/zeTextureFilter.h"

#include <GL/glew.h>

#include <cmath>

#include "config/zeConfig.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTempo.h"
#include "math/zeMath.h"
#include "objects/zeConnector.h"
#include "objects/zeZelvanObject.h"
#include "render/zeFBO.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "render/zeShader.h"
#include "render/zeTexture.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectState.h"

namespace
{

// The shader as a GLSL program: every shader but one of type 1.
zeShaderGLSL* AsGLSL(zeShader* shader)
{
    // Callers take null as "no named uniforms": Init then leaves the source, standard and custom
    // locations at -1.
    if (shader == nullptr || shader->GetType() == 1)
        return nullptr;
    return dynamic_cast<zeShaderGLSL*>(shader);
}

// The order is a contract with the array of member pointers in Init: entry i here names the
// uniform whose location goes into entry i there. Insert or move names in both places together.
const char* const kStandardUniforms[] = {"tempo_angle", "dest_tex_size", "fade_const",
                                         "tempo_dt",    "tempo_delta",   "tempo_syncro",
                                         "tempo_ticks", "random_uniform"};

} // namespace

// ---- zeTextFilterParam --------------------------------------------------------------

void zeTextFilterParam::getParamIDs(void* shader)
{
    if (shader == nullptr)
        return;
    // The cast from void* is neither checked nor adjusted, so the pointer passed in must have
    // started as a zeShaderGLSL*, as it does in Init, and not as a pointer to its base class.
    zeShaderGLSL* glsl = static_cast<zeShaderGLSL*>(shader);
    // The position is the index that setParamValues uses: 0 to 2 are the floats, 3 to 5 the 2x2,
    // 3x3 and 4x4 matrices.
    static const char* const names[6] = {"par_flt1", "par_flt2", "par_flt3",
                                         "par_mat2", "par_mat3", "par_mat4"};
    for (int i = 0; i < 6; i++)
        m_ParUniformIds[i] = glsl->GetUniformID(names[i]);
}

// glUniform calls write to the program in use, so the shader must be started before this runs.
// Pass does so by calling StartShader ahead of SetupShader.
void zeTextFilterParam::setParamValues()
{
    // GLEW leaves an entry point null when the driver lacks it; calling through it would crash.
    // This one test stands for the matrix functions too.
    if (glUniform1fARB == nullptr)
        return;
    if (m_ParUniformIds[0] >= 0)
        glUniform1fARB(m_ParUniformIds[0], m_par_flt1);
    if (m_ParUniformIds[1] >= 0)
        glUniform1fARB(m_ParUniformIds[1], m_par_flt2);
    if (m_ParUniformIds[2] >= 0)
        glUniform1fARB(m_ParUniformIds[2], m_par_flt3);
    // GL_FALSE means no transposition: the arrays are read column by column, so a 2x2 matrix is
    // stored as column 0 in elements 0 and 1, column 1 in elements 2 and 3.
    if (m_ParUniformIds[3] >= 0)
        glUniformMatrix2fvARB(m_ParUniformIds[3], 1, GL_FALSE, m_par_mat2);
    if (m_ParUniformIds[4] >= 0)
        glUniformMatrix3fvARB(m_ParUniformIds[4], 1, GL_FALSE, m_par_mat3);
    if (m_ParUniformIds[5] >= 0)
        glUniformMatrix4fvARB(m_ParUniformIds[5], 1, GL_FALSE, m_par_mat4);
}

// ---- zeTextureFilter ----------------------------------------------------------------

zeTextureFilter::zeTextureFilter()
    : m_pShader(nullptr), m_pRenderMan(nullptr), m_pGLMan(nullptr), m_TempoAngleId(-1),
      m_TempoDtId(-1), m_TempoSyncroId(-1), m_TempoDeltaId(-1), m_TempoTicksId(-1),
      m_FadeConstId(-1), m_DestTexSizeId(-1), m_RandomUniformId(-1), m_UniformParamIndex(-1),
      m_bBlendEnabled(false), m_MatrixMode(GL_MODELVIEW), m_bScreenSource(0), m_bReattach(0)
{
    // Location 0 is a valid one, so zero filling would not do as "absent"; -1 is what the tests in
    // SetupShader and SetCustomUniforms rely on.
    for (unsigned int i = 0; i < ZE_FILTER_MAX_SOURCES; i++)
    {
        m_SrcTexUnitIds[i] = -1;
        m_SrcTexOffsetIds[i] = -1;
    }
    for (unsigned int k = 0; k < ZE_FILTER_MAX_UNIFORMS; k++)
        m_UniformIds[k] = -1;
    m_PolygonMode[0] = m_PolygonMode[1] = GL_FILL;
}

zeTextureFilter::~zeTextureFilter()
{
    Finish();
}

// Does no work and leaves the texture lists, the shader pointer and the locations as they are.
bool zeTextureFilter::Finish()
{
    return true;
}

bool zeTextureFilter::Init(zeGLManager* glMan, zeRenderManager* renderMan, zeTextureArray& sources,
                           zeTextureArray& destinations, zeShader* shader,
                           const zeTextFilterParam& param)
{
    // Limits of the location tables and of a pass: refused before anything
    // is stored, so the filter stays empty and its passes draw nothing.
    const char* refusal = nullptr;
    // The order of the tests matters: the shader is dereferenced only in the last branch, once it
    // is known not to be null. The limits are inclusive, so 8 sources pass and 9 are refused. The
    // loops below index the location tables without a further bounds check and depend on this.
    if (shader == nullptr)
        refusal = "no shader";
    else if (sources.Count() > ZE_FILTER_MAX_SOURCES)
        refusal = "more than 8 source textures";
    else if (destinations.Count() == 0)
        refusal = "no destination texture";
    else
    {
        const int index = shader->GetConfig().GetParamIndex("uniform");
        if (index >= 0 && static_cast<unsigned int>(shader->GetConfig().GetValuesCount(index)) >
                              ZE_FILTER_MAX_UNIFORMS)
            refusal = "more than 256 uniform values in the shader configuration";
    }
    if (refusal != nullptr)
    {
        zeLogError(zeText0("zeTextureFilter::Init > filter refused: ") + refusal);
        return false;
    }

    m_pGLMan = glMan;
    m_pRenderMan = renderMan;
    m_bScreenSource = 0;

    for (unsigned int i = 0; i < sources.Count(); i++)
    {
        zeTexture* texture = sources.Get(static_cast<int>(i));
        m_SrcTex.Add(texture);
        // A source with this exact name makes each later pass call SaveScreen before drawing. One
        // such source is enough, whatever its position in the list.
        if (texture != nullptr && texture->GetName() == "screen_texture")
            m_bScreenSource = 1;
    }
    for (unsigned int i = 0; i < destinations.Count(); i++)
        m_DestTex.Add(destinations.Get(static_cast<int>(i)));
    // Needs the destination list filled in, as it scans it to choose between the two ways
    // BindDestFBO works.
    CheckDestTexAttachStatus();

    m_pShader = shader;
    zeShaderGLSL* glsl = AsGLSL(shader);
    if (glsl != nullptr)
    {
        glsl->PrintVertShaderLog();
        glsl->PrintFragShaderLog();
        for (unsigned int i = 0; i < m_SrcTex.Count(); i++)
        {
            // The number in the uniform name is the position in the source list, which is also the
            // texture unit: the third source is src_tex_unit2, bound to unit 2.
            m_SrcTexUnitIds[i] = glsl->GetUniformID(zeText0("src_tex_unit") + IntToStr(int(i)));
            m_SrcTexOffsetIds[i] = glsl->GetUniformID(zeText0("src_tex_offset") + IntToStr(int(i)));
        }
        int32_t* const standard[] = {&m_TempoAngleId, &m_DestTexSizeId,  &m_FadeConstId,
                                     &m_TempoDtId,    &m_TempoDeltaId,   &m_TempoSyncroId,
                                     &m_TempoTicksId, &m_RandomUniformId};
        for (int i = 0; i < 8; i++)
            *standard[i] = glsl->GetUniformID(kStandardUniforms[i]);
    }

    m_UniformParamIndex = -1;
    for (unsigned int k = 0; k < ZE_FILTER_MAX_UNIFORMS; k++)
        m_UniformIds[k] = -1;
    zeConfig& config = shader->GetConfig();
    const int index = config.GetParamIndex("uniform");
    if (index >= 0)
    {
        // Only the index is kept, and SetCustomUniforms reads the shader configuration again
        // through it on each pass. The parameter's position and the order of its values must
        // therefore stay as they were here, since m_UniformIds[k] belongs to value k.
        m_UniformParamIndex = index;
        zeParam& uniforms = config.GetParam(index);
        for (int k = 0; k < uniforms.GetValuesCount(); k++)
        {
            // Each value describes one uniform: subvalue 0 is its name, subvalue 1 its type. The
            // type is only logged here; it is tested when the value is sent.
            zeValue& value = uniforms.GetValue(k);
            const zeText0 name = value.GetSubValue(0).Text();
            const zeText0 type = value.GetSubValue(1).Text();
            if (glsl != nullptr)
            {
                m_UniformIds[k] = glsl->GetUniformID(name);
                zeLogMessage("zeTextureFilter::Init > setting uniform id for (" + name + "," +
                             type + ") in:" + IntToStr(int(m_UniformIds[k])));
            }
        }
    }

    m_TextFilterParam = param;
    if (glsl != nullptr)
        m_TextFilterParam.getParamIDs(glsl);
    return true;
}

// ---- Passes ---------------------------------------------------------------------------

template <class Bind>
void zeTextureFilter::Pass(zeTempo* tempo, float fade, const zeTextFilterParam& param,
                           zeZelvanObject* object, Bind bind)
{
    // The first destination stands for the whole set: its size gives the view, the grid and
    // dest_tex_size, and its framebuffer object is the one bound. Other destinations are not
    // compared with it.
    zeTexture* first = m_DestTex.GetTexture(0);
    if (first == nullptr || m_pShader == nullptr || glActiveTextureARB == nullptr)
        return;
    const int w = static_cast<int>(first->GetWidth());
    const int h = static_cast<int>(first->GetHeight());

    SetGLConf(w, h);
    // Done before BindDestFBO, so the framebuffer that the caller had bound is still the current
    // one when the screen is saved.
    if (m_bScreenSource != 0 && m_pRenderMan != nullptr)
        m_pRenderMan->SaveScreen();
    BindDestFBO();
    // The uniforms set next go to the program in use, so the shader has to be started first. The
    // sources may be bound after them, because a sampler uniform holds a unit number and not a
    // texture.
    m_pShader->StartShader();
    SetupShader(w, h, tempo, fade, param, object);
    bind();
    m_pShader->DrawGrid(w, h, static_cast<int>(m_SrcTex.Count()));
    UnbindSrcTex();
    m_pShader->StopShader();
    UnbindDestFBO();
    RestoreGLConf();
}

void zeTextureFilter::Apply(unsigned int frame)
{
    Apply(frame, 1.0f, zeTextFilterParam());
}

void zeTextureFilter::Apply(unsigned int frame, float fade, const zeTextFilterParam& param)
{
    // With no tempo, tempo_angle and tempo_dt are sent as zero; the frame number only chooses the
    // source textures.
    Pass(nullptr, fade, param, nullptr, [&] { BindSrcTex(frame); });
}

void zeTextureFilter::Apply(float cycle)
{
    Apply(cycle, 1.0f, zeTextFilterParam());
}

void zeTextureFilter::Apply(float cycle, float fade, const zeTextFilterParam& param)
{
    Pass(nullptr, fade, param, nullptr, [&] { BindSrcTex(cycle); });
}

void zeTextureFilter::Apply(zeTempo* tempo)
{
    Apply(tempo, 1.0f, zeTextFilterParam());
}

void zeTextureFilter::Apply(zeTempo* tempo, float fade, const zeTextFilterParam& param)
{
    // The same tempo serves twice: it picks the GL name of each source and fills the tempo
    // uniforms.
    Pass(tempo, fade, param, nullptr, [&] { BindSrcTex(tempo); });
}

void zeTextureFilter::Apply(zeZelvanObject* object)
{
    // The null tempo concerns the uniforms only: tempo_angle and tempo_dt become zero. The sources
    // are still chosen by the object's own tempo when it is an effect, see
    // BindSrcTex(zeZelvanObject*).
    Apply(object, nullptr, 1.0f, zeTextFilterParam());
}

void zeTextureFilter::Apply(zeZelvanObject* object, float fade, const zeTextFilterParam& param)
{
    Apply(object, nullptr, fade, param);
}

void zeTextureFilter::Apply(zeZelvanObject* object, zeTempo* tempo)
{
    Apply(object, tempo, 1.0f, zeTextFilterParam());
}

void zeTextureFilter::Apply(zeZelvanObject* object, zeTempo* tempo, float fade,
                            const zeTextFilterParam& param)
{
    // Tested here because Pass accepts a null object, as the other overloads give it one, while
    // BindSrcTex would then bind no source and the grid would be drawn without them.
    if (object == nullptr || m_pShader == nullptr)
        return;
    Pass(tempo, fade, param, object, [&] { BindSrcTex(object); });
}

// ---- Uniforms -------------------------------------------------------------------------

void zeTextureFilter::SetupShader(int w, int h, zeTempo* tempo, float fade,
                                  const zeTextFilterParam& param, zeZelvanObject* object)
{
    if (glUniform1fARB == nullptr)
        return;
    const bool glsl = m_pShader != nullptr && m_pShader->GetType() == ZE_SHADER_GLSL;
    for (unsigned int i = 0; i < m_SrcTex.Count() && i < ZE_FILTER_MAX_SOURCES; i++)
    {
        // Sampler i reads unit i, the same unit on which BindSource places source i; change both
        // or neither.
        if (glsl && m_SrcTexUnitIds[i] >= 0)
            glUniform1iARB(m_SrcTexUnitIds[i], static_cast<GLint>(i));
        if (m_SrcTexOffsetIds[i] < 0)
            continue;
        zeTexture* source = m_SrcTex.GetTexture(i);
        if (source == nullptr)
            continue;
        // The offset is the step from one texel to the next. Rectangle textures are addressed in
        // texels, so it stays (1, 1); others use coordinates from 0 to 1, so a 512 x 256 texture
        // gets (1/512, 1/256). A side of zero gives 0 instead of a division by zero.
        float dx = 1.0f;
        float dy = 1.0f;
        const bool rect = m_pGLMan != nullptr ? m_pGLMan->RectTexture(source->GetTexTarget())
                                              : source->GetTexTarget() == GL_TEXTURE_RECTANGLE;
        if (!rect)
        {
            dx = source->GetWidth() > 0 ? 1.0f / static_cast<float>(source->GetWidth()) : 0.0f;
            dy = source->GetHeight() > 0 ? 1.0f / static_cast<float>(source->GetHeight()) : 0.0f;
        }
        glUniform2fARB(m_SrcTexOffsetIds[i], dx, dy);
    }

    if (tempo != nullptr)
    {
        const float angle = static_cast<float>(tempo->m_Angle);
        const float turn = zeMath<float>::PI * 2.0f;
        // The second component is the fraction of the current turn. An angle of 7.0 leaves about
        // 0.717 after one turn of 6.283, so the shader gets (7.0, 0.114). fmod keeps the sign: a
        // quarter turn backwards gives -0.25.
        if (m_TempoAngleId >= 0)
            glUniform2fARB(m_TempoAngleId, angle, std::fmod(angle, turn) / turn);
        if (m_TempoDtId >= 0)
            glUniform1fARB(m_TempoDtId, static_cast<float>(tempo->m_Dt));
        if (m_TempoSyncroId >= 0)
            glUniform1fARB(m_TempoSyncroId, static_cast<float>(tempo->m_Syncro));
        if (m_TempoDeltaId >= 0)
            glUniform1fARB(m_TempoDeltaId, static_cast<float>(tempo->m_Delta));
        if (m_TempoTicksId >= 0)
            glUniform1fARB(m_TempoTicksId, static_cast<float>(tempo->m_Ticks));
    }
    else
    {
        // Sent whatever the location: GL ignores location -1.
        glUniform2fARB(m_TempoAngleId, 0.0f, 0.0f);
        glUniform1fARB(m_TempoDtId, 0.0f);
    }
    if (m_DestTexSizeId >= 0)
        glUniform2fARB(m_DestTexSizeId, static_cast<float>(w), static_cast<float>(h));
    if (m_FadeConstId >= 0)
        glUniform1fARB(m_FadeConstId, fade);
    if (m_RandomUniformId >= 0)
        glUniform2fARB(m_RandomUniformId, zeMath<float>::UnitRandom(0), 0.0f);

    // Last of the conditions for custom uniforms: passes given a frame, a cycle or only a tempo
    // have no object to read values from, and so send none.
    if (object != nullptr && m_pShader != nullptr && m_UniformParamIndex >= 0)
        SetCustomUniforms(object);

    m_TextFilterParam = param;
    m_TextFilterParam.setParamValues();
}

void zeTextureFilter::SetCustomUniforms(zeZelvanObject* object)
{
    zeParam& uniforms = m_pShader->GetConfig().GetParam(static_cast<int>(m_UniformParamIndex));
    zeConfig& config = object->GetConfig();
    const int count = uniforms.GetValuesCount();
    // The second bound keeps k inside m_UniformIds, since the count is read afresh from the
    // configuration on each pass.
    for (int k = 0; k < count && k < static_cast<int>(ZE_FILTER_MAX_UNIFORMS); k++)
    {
        const int location = m_UniformIds[k];
        if (location < 0)
            continue;
        zeValue& value = uniforms.GetValue(k);
        const zeText0 name = value.GetSubValue(0).Text();
        const zeText0 type = value.GetSubValue(1).Text();
        const bool isFloat = type == "FLOAT";
        // Only these two types are sent; an entry of another type is passed over even if the
        // shader has the uniform.
        if (!isFloat && type != "INT")
            continue;
        // The object's own parameter wins over an inlet of the same name. For an entry "gain" of
        // type FLOAT, a parameter "gain" is evaluated and sent; only without one is the inlet
        // "gain" looked up. With neither, or with an inlet that has no data, nothing is sent.
        if (config.GetParamIndex(name) >= 0)
        {
            if (isFloat)
                glUniform1fARB(location, static_cast<float>(config.Eval(name)));
            else
                glUniform1iARB(location, config.Int(name));
            continue;
        }
        const int inlet = object->GetInletIndex(name);
        if (inlet < 0)
            continue;
        zeInlet* connector = object->GetInlets().Get(inlet);
        zeData* data = connector != nullptr ? connector->GetData() : nullptr;
        if (data == nullptr)
            continue;
        if (isFloat)
            glUniform1fARB(location, data->Float());
        else
            glUniform1iARB(location, data->Int());
    }
}

// ---- GL state ---------------------------------------------------------------------------

void zeTextureFilter::SetGLConf(int w, int h)
{
    // The saved state has one slot per filter, in members, so a second pass of the same filter
    // must not start before RestoreGLConf has ended the first.
    m_bBlendEnabled = glIsEnabled(GL_BLEND) == GL_TRUE;
    // Two elements are required: GL_POLYGON_MODE returns the front mode and the back mode.
    GLint mode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    m_PolygonMode[0] = mode[0];
    m_PolygonMode[1] = mode[1];
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    m_MatrixMode = matrixMode;
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT, GL_FILL);
    // The pass ends on unit 0 (UnbindSrcTex): the texture matrix is saved and
    // restored on that unit, so the two stay paired.
    if (glActiveTextureARB != nullptr)
        glActiveTextureARB(GL_TEXTURE0);
    if (m_pGLMan != nullptr)
    {
        m_pGLMan->SaveView();
        // One unit of the view is one pixel of the first destination, with the origin at the lower
        // left, so the grid can be drawn in pixel coordinates.
        m_pGLMan->SetOrthographicView(w, h, 0.0f, static_cast<float>(w), 0.0f,
                                      static_cast<float>(h), -1.0f, 1.0f);
    }
}

void zeTextureFilter::RestoreGLConf()
{
    if (m_pGLMan != nullptr)
        m_pGLMan->RestoreView();
    if (m_bBlendEnabled)
        glEnable(GL_BLEND);
    glPolygonMode(GL_FRONT, static_cast<GLenum>(m_PolygonMode[0]));
    // Put back last, so that the caller's matrix mode holds on return whatever mode RestoreView
    // ends in.
    glMatrixMode(static_cast<GLenum>(m_MatrixMode));
}

// ---- Destinations ---------------------------------------------------------------------

void zeTextureFilter::BindDestFBO()
{
    zeTexture* first = m_DestTex.GetTexture(0);
    zeFBO* fbo = first != nullptr ? first->GetFBO() : nullptr;
    // Without a framebuffer object nothing is bound, and the pass draws into the framebuffer that
    // is already current. UnbindDestFBO makes the same test, so the two stay paired.
    if (fbo == nullptr)
        return;
    const unsigned int count = m_DestTex.Count();
    // Starts from GL_NONE on each pass, so the shader output of a destination that is null or not
    // attached is discarded and the other outputs keep their positions.
    m_DrawBuffers.assign(count, GL_NONE);
    if (m_bReattach != 0)
    {
        // Attached before the object is bound: attaching binds and unbinds
        // the object itself, and the object keeps one saved binding only.
        fbo->ClearAttachements();
        for (unsigned int i = 0; i < count; i++)
        {
            zeTexture* texture = m_DestTex.GetTexture(i);
            if (texture == nullptr)
                continue;
            const unsigned int status =
                fbo->AttachTexture(texture->GetWidth(), texture->GetHeight(),
                                   texture->GetTexParam(), texture->GetGLId(), i);
            // With three destinations of which the second is refused, the list becomes attachment
            // 0, none, attachment 2: output 2 still reaches the third texture.
            if (status == GL_FRAMEBUFFER_COMPLETE_EXT)
                m_DrawBuffers[i] = GL_COLOR_ATTACHMENT0_EXT + i;
        }
        fbo->Bind();
    }
    else
    {
        fbo->Bind();
        for (unsigned int i = 0; i < count; i++)
        {
            zeTexture* texture = m_DestTex.GetTexture(i);
            if (texture == nullptr)
                continue;
            // Here the textures keep the slots they were given earlier, which need not follow the
            // list order. Output i goes to wherever destination i is attached: if the first
            // destination sits in slot 2, output 0 is sent to that slot's attachment point.
            const unsigned int point = fbo->GetColorAttachPoint(texture->GetFBOAttachPoint());
            if (point != ZE_FBO_NONE)
                m_DrawBuffers[i] = point;
        }
    }
    // The draw buffer list is state of the bound framebuffer object, hence after Bind in both
    // branches.
    if (glDrawBuffers != nullptr && count > 0)
        glDrawBuffers(static_cast<GLsizei>(count), m_DrawBuffers.data());
}

void zeTextureFilter::UnbindDestFBO()
{
    zeTexture* first = m_DestTex.GetTexture(0);
    if (first != nullptr && first->GetFBO() != nullptr)
        first->GetFBO()->Unbind();
}

void zeTextureFilter::CheckDestTexAttachStatus()
{
    m_bReattach = 0;
    for (unsigned int i = 0; i < m_DestTex.Count(); i++)
    {
        zeTexture* texture = m_DestTex.GetTexture(i);
        // A single destination without a slot is enough to switch the whole set to attaching on
        // each pass, because BindDestFBO handles all of them in one way. The answer is taken once,
        // in Init, and not renewed when a texture is attached later.
        if (texture != nullptr && texture->GetFBOAttachPoint() == ZE_FBO_NONE)
        {
            m_bReattach = 1;
            return;
        }
    }
}

// ---- Sources ---------------------------------------------------------------------------

void zeTextureFilter::BindSource(unsigned int i, unsigned int glId)
{
    zeTexture* texture = m_SrcTex.GetTexture(i);
    // glBindTexture acts on the active unit, so the unit is selected first. The unit of the last
    // source stays active until UnbindSrcTex.
    glActiveTextureARB(GL_TEXTURE0 + i);
    glBindTexture(texture != nullptr ? texture->GetTexTarget() : GL_TEXTURE_2D, glId);
}

void zeTextureFilter::BindSrcTex(unsigned int frame)
{
    for (unsigned int i = 0; i < m_SrcTex.Count(); i++)
        BindSource(i, m_SrcTex.GetGLId(i, static_cast<int>(frame)));
}

void zeTextureFilter::BindSrcTex(float cycle)
{
    for (unsigned int i = 0; i < m_SrcTex.Count(); i++)
        BindSource(i, m_SrcTex.GetGLId(i, cycle));
}

void zeTextureFilter::BindSrcTex(zeTempo* tempo)
{
    for (unsigned int i = 0; i < m_SrcTex.Count(); i++)
        BindSource(i, m_SrcTex.GetGLId(i, tempo));
}

void zeTextureFilter::BindSrcTex(zeZelvanObject* object)
{
    if (object == nullptr)
        return;
    const int kind = static_cast<int>(object->GetType());
    // The range test comes before the cast, so an object of another kind is not treated as an
    // effect even if its class would allow it.
    zeEffect* effect = kind >= 0 && kind <= 3 ? dynamic_cast<zeEffect*>(object) : nullptr;
    if (effect == nullptr)
    {
        // The cast selects the zeTempo overload; a bare nullptr would fit the object overload
        // equally well and not compile.
        BindSrcTex(static_cast<zeTempo*>(nullptr));
        return;
    }
    // A local copy, which must outlive the call below because its tempo is passed by address.
    zeEffectState state = effect->GetEffectState();
    BindSrcTex(&state.tempo);
}

void zeTextureFilter::UnbindSrcTex()
{
    // Counts down to end at unit 0. The index is unsigned, so the loop runs from Count to 1 and
    // subtracts 1 inside; a test for i >= 0 would never fail.
    for (unsigned int i = m_SrcTex.Count(); i > 0; i--)
    {
        zeTexture* texture = m_SrcTex.GetTexture(i - 1);
        glActiveTextureARB(GL_TEXTURE0 + i - 1);
        glBindTexture(texture != nullptr ? texture->GetTexTarget() : GL_TEXTURE_2D, 0);
    }
    // Needed even after the loop: with no sources it does not run, and RestoreGLConf expects unit
    // 0 to be active.
    glActiveTextureARB(GL_TEXTURE0);
}
