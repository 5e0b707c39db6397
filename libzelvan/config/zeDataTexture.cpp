// How a datum resolves to a texture and to an OpenGL texture name.
//
// The rules live in zeData's members below; what they need of the textures
// and the texture filters is gathered in the few functions of the anonymous
// namespace. Those are the only place that touches the rendering classes:
// textures give their GL names, a texture filter its first source and first
// destination texture and its pass.
#include "config/zeData.h"

#include "render/zeTexture.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureFilter.h"

namespace
{

// What an overload asks an animated texture (and a filter) to select by.
struct GLSelection
{
    enum Kind
    {
        FRAME,
        CYCLE,
        TEMPO,
        OBJECT
    };
    Kind kind;
    unsigned int frame;
    float cycle;
    zeTempo* tempo;
    zeZelvanObject* object;
    // Whether an animated texture selects its frame for this call.
    bool animated;
};

GLSelection ByFrame(unsigned int frame, bool animated)
{
    return GLSelection{GLSelection::FRAME, frame, 0.0f, nullptr, nullptr, animated};
}

GLSelection ByCycle(float cycle)
{
    return GLSelection{GLSelection::CYCLE, 0, cycle, nullptr, nullptr, cycle >= 0.0f};
}

GLSelection ByTempo(zeTempo* tempo)
{
    return GLSelection{GLSelection::TEMPO, 0, 0.0f, tempo, nullptr, tempo != nullptr};
}

GLSelection ByObject(zeZelvanObject* object, zeTempo* tempo)
{
    return GLSelection{GLSelection::OBJECT, 0, 0.0f, tempo, object, tempo != nullptr};
}

// The filter's first source texture; null when it has none.
zeTexture* FilterSource(zeTextureFilter* filter)
{
    return filter != nullptr ? filter->GetSrcTex()->GetTexture(0) : nullptr;
}

// The filter's first destination texture; null when it has none.
zeTexture* FilterDestination(zeTextureFilter* filter)
{
    return filter != nullptr ? filter->GetDestTex()->GetTexture(0) : nullptr;
}

// Runs the filter once for the selection with the fade and the parameters.
void ApplyFilter(zeTextureFilter* filter, const GLSelection& selection, float fade,
                 const zeTextFilterParam& param)
{
    if (filter == nullptr)
        return;
    switch (selection.kind)
    {
        case GLSelection::FRAME:
            filter->Apply(selection.frame, fade, param);
            break;
        case GLSelection::CYCLE:
            filter->Apply(selection.cycle, fade, param);
            break;
        case GLSelection::TEMPO:
            filter->Apply(selection.tempo, fade, param);
            break;
        case GLSelection::OBJECT:
            filter->Apply(selection.object, selection.tempo, fade, param);
            break;
    }
}

// The texture's name: the animated kinds (multiple-image, movie, video
// buffer) select by the selection when it asks them to, every texture
// otherwise gives its plain name.
unsigned int TextureName(zeTexture* texture, const GLSelection& selection)
{
    const unsigned int kind = texture->GetType();
    const bool animatedKind =
        kind == ZE_TEXTURE_MULTIPLE || kind == ZE_TEXTURE_FILM || kind == ZE_TEXTURE_VIDEOBUFFER;
    zeTextureAnimated* animated =
        selection.animated && animatedKind ? dynamic_cast<zeTextureAnimated*>(texture) : nullptr;
    if (animated == nullptr)
        return texture->GetGLId();
    switch (selection.kind)
    {
        case GLSelection::FRAME:
            return animated->GetGLId(selection.frame);
        case GLSelection::CYCLE:
            return animated->GetGLId(selection.cycle);
        case GLSelection::TEMPO:
        case GLSelection::OBJECT:
            return animated->GetGLId(selection.tempo);
    }
    return texture->GetGLId();
}

} // namespace

void* zeData::Pointer() const
{
    if (m_Type == ZE_DATA_IMAGESAMPLE_FILTERED && m_Number.p != nullptr)
        return FilterDestination(static_cast<zeTextureFilter*>(m_Number.p));
    return m_Number.p;
}

zeTexture* zeData::Texture() const
{
    if (m_Type == ZE_DATA_IMAGESAMPLE_FILTERED)
        return m_Number.p != nullptr ? FilterSource(static_cast<zeTextureFilter*>(m_Number.p))
                                     : nullptr;
    if (m_Type == ZE_DATA_IMAGESAMPLE)
        return static_cast<zeTexture*>(m_Number.p);
    // A texture buffer is a folder of textures, not a texture.
    return nullptr;
}

zeTexture* zeData::TextureDestination() const
{
    if (m_Type == ZE_DATA_IMAGESAMPLE_FILTERED)
        return m_Number.p != nullptr ? FilterDestination(static_cast<zeTextureFilter*>(m_Number.p))
                                     : nullptr;
    return Texture();
}

static unsigned int ResolveGLId(const zeData& datum, const GLSelection& selection, float fade,
                                const zeTextFilterParam& param)
{
    zeTexture* texture = nullptr;
    if (datum.Type() == ZE_DATA_IMAGESAMPLE_FILTERED)
    {
        zeTextureFilter* filter = static_cast<zeTextureFilter*>(datum.Number().p);
        if (filter == nullptr)
            return 0;
        ApplyFilter(filter, selection, datum.FilteredAlpha() ? datum.FilterAlpha() : fade, param);
        texture = FilterDestination(filter);
    }
    else
    {
        texture = datum.Texture();
    }
    if (texture == nullptr)
        return 0;
    return TextureName(texture, selection);
}

unsigned int zeData::GetGLId()
{
    return GetGLId(1.0f, zeTextFilterParam());
}

unsigned int zeData::GetGLId(float fade, const zeTextFilterParam& param)
{
    return ResolveGLId(*this, ByFrame(0, false), fade, param);
}

unsigned int zeData::GetGLId(float cycle)
{
    return GetGLId(cycle, 1.0f, zeTextFilterParam());
}

unsigned int zeData::GetGLId(float cycle, float fade, const zeTextFilterParam& param)
{
    return ResolveGLId(*this, ByCycle(cycle), fade, param);
}

unsigned int zeData::GetGLId(zeTempo* tempo)
{
    return GetGLId(tempo, 1.0f, zeTextFilterParam());
}

unsigned int zeData::GetGLId(zeTempo* tempo, float fade, const zeTextFilterParam& param)
{
    return ResolveGLId(*this, ByTempo(tempo), fade, param);
}

unsigned int zeData::GetGLId(unsigned int frame)
{
    return GetGLId(frame, 1.0f, zeTextFilterParam());
}

unsigned int zeData::GetGLId(unsigned int frame, float fade, const zeTextFilterParam& param)
{
    return ResolveGLId(*this, ByFrame(frame, true), fade, param);
}

unsigned int zeData::GetGLId(zeZelvanObject* object)
{
    return GetGLId(object, nullptr, 1.0f, zeTextFilterParam());
}

unsigned int zeData::GetGLId(zeZelvanObject* object, zeTempo* tempo)
{
    return GetGLId(object, tempo, 1.0f, zeTextFilterParam());
}

unsigned int zeData::GetGLId(zeZelvanObject* object, float fade, const zeTextFilterParam& param)
{
    return GetGLId(object, nullptr, fade, param);
}

unsigned int zeData::GetGLId(zeZelvanObject* object, zeTempo* tempo, float fade,
                             const zeTextFilterParam& param)
{
    return ResolveGLId(*this, ByObject(object, tempo), fade, param);
}
