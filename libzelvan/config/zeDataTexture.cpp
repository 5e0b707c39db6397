// How a datum resolves to a texture and to an OpenGL texture name.
//
// The rules live in zeData's members below; what they need of the textures
// and the texture filters is gathered in the few functions of the anonymous
// namespace. Those are the only place that touches the rendering classes:
// textures give their GL names; until texture filters are part of the library
// the filter functions answer "no texture" (null) and apply nothing.
#include "config/zeData.h"

#include "render/zeTexture.h"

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
zeTexture* FilterSource(zeTextureFilter* /*filter*/)
{
    return nullptr;
}

// The filter's first destination texture; null when it has none.
zeTexture* FilterDestination(zeTextureFilter* /*filter*/)
{
    return nullptr;
}

// Runs the filter once for the selection with the fade and the parameters.
void ApplyFilter(zeTextureFilter* /*filter*/, const GLSelection& /*selection*/, float /*fade*/,
                 const zeTextFilterParam& /*param*/)
{
}

// The texture's name: the animated kinds (multiple-image, movie, video
// buffer) select by the selection when it asks them to, every texture
// otherwise gives its plain name.
unsigned int TextureName(zeTexture* texture, const GLSelection& selection)
{
    // Multiple-image textures, movies and video buffers (kinds 1 to 3) select
    // their frame for the selection through zeTextureAnimated once animated
    // textures are part of the library; until then they give their plain
    // name like every other texture.
    (void)selection;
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
