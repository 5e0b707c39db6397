/*
 * Keeps an ordered list of texture pointers and turns a position into a texture, its kind or its
 * GL name. The list grows from a configuration parameter, where the configuration's current value
 * is stepped along while the texture manager resolves it, or by single additions. Readers by
 * position go through GetTexture, so an invalid position and an empty slot look alike to them. The
 * GL name forms with a frame, cycle or tempo ask Animated first and fall back to the plain name.
 */
#include "render/zeTextureIndex.h"

#include "config/zeConfig.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureManager.h"

namespace
{

// The texture as an animated texture when its kind is one (multiple, movie,
// video buffer) and its class agrees; null otherwise.
zeTextureAnimated* Animated(zeTexture* texture)
{
    if (texture == nullptr)
        return nullptr;
    const unsigned int type = texture->GetType();
    if (type != ZE_TEXTURE_MULTIPLE && type != ZE_TEXTURE_FILM && type != ZE_TEXTURE_VIDEOBUFFER)
        return nullptr;
    return dynamic_cast<zeTextureAnimated*>(texture);
}

} // namespace

zeTextureIndex::zeTextureIndex()
{
    m_Textures.Init(0, nullptr);
}

zeTextureIndex::~zeTextureIndex()
{
    // The qualified call names this class's own version; virtual dispatch in a destructor would
    // not reach a derived one anyway.
    zeTextureIndex::Finish();
}

bool zeTextureIndex::Finish()
{
    m_Textures.Init(0, nullptr);
    return true;
}

bool zeTextureIndex::Init(zeConfig* config, unsigned int paramindex, zeTextureManager* textures)
{
    LoadTextures(config, paramindex, textures);
    return true;
}

bool zeTextureIndex::Init(zeConfig* config, zeParamReference reference, zeTextureManager* textures)
{
    // Checked before the definition is read through config; a null gives true, as in the form
    // above.
    if (config == nullptr)
        return true;
    const zeParamIndex position =
        config->GetConfigDefinition()->ParamIndexes().Get(reference.m_Reference);
    LoadTextures(config, static_cast<unsigned int>(position.m_Index), textures);
    return true;
}

int zeTextureIndex::LoadTextures(zeConfig* config, unsigned int paramindex,
                                 zeTextureManager* textures)
{
    // A missing configuration or parameter adds nothing and returns the present count, not an
    // error code.
    if (config == nullptr || !config->SetCurrentParamIndex(static_cast<int>(paramindex)))
        return static_cast<int>(m_Textures.Count());
    // GetTextureZEId is given no value number: it depends on the current value, set here and moved
    // by NextValue, while v just counts the rounds.
    config->FirstValue();
    zeParam& param = config->GetParam(static_cast<int>(paramindex));
    const int values = param.GetValuesCount();
    for (int v = 0; v < values; v++)
    {
        const int id = textures != nullptr ? textures->GetTextureZEId(&param, 1) : -1;
        // A failed lookup, or a null manager, still adds a slot, so positions keep matching
        // values. Example: with 2 slots present and 3 values of which the second is not found,
        // slots 2 to 4 are added, slot 3 is null and 5 is returned.
        m_Textures.Add(id >= 0 ? textures->GetTexture(static_cast<unsigned int>(id)) : nullptr);
        config->NextValue();
    }
    return static_cast<int>(m_Textures.Count());
}

int zeTextureIndex::Add(zeText0 name, zeTextureManager* textures)
{
    if (textures == nullptr)
        return -1;
    const int id = textures->GetTextureZEId(name, 1, false);
    if (id < 0)
        return -1;
    return Add(textures->GetTexture(static_cast<unsigned int>(id)));
}

int zeTextureIndex::Add(zeTexture* texture)
{
    m_Textures.Add(texture);
    return static_cast<int>(m_Textures.Count()) - 1;
}

zeTexture* zeTextureIndex::GetTexture(unsigned int i)
{
    if (!ValidIndex(i))
        return nullptr;
    return m_Textures.Get(static_cast<int>(i));
}

bool zeTextureIndex::SetTexture(unsigned int i, zeTexture* texture)
{
    if (!ValidIndex(i))
        return false;
    m_Textures.Set(static_cast<int>(i), texture);
    // Storing null does empty the slot, so false does not mean that the list is unchanged.
    return texture != nullptr;
}

int zeTextureIndex::GetType(unsigned int i)
{
    zeTexture* texture = GetTexture(i);
    return texture != nullptr ? static_cast<int>(texture->GetType()) : -1;
}

int zeTextureIndex::GetTextureIdByName(const zeText0& name)
{
    for (unsigned int i = 0; i < m_Textures.Count(); i++)
    {
        zeTexture* texture = m_Textures.Get(static_cast<int>(i));
        // Empty slots are passed over but still count in the position returned.
        if (texture != nullptr && texture->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

zeTexture* zeTextureIndex::GetTextureByName(const zeText0& name)
{
    const int i = GetTextureIdByName(name);
    return i >= 0 ? GetTexture(static_cast<unsigned int>(i)) : nullptr;
}

int zeTextureIndex::GetGLId(unsigned int i)
{
    zeTexture* texture = GetTexture(i);
    // Here -1 marks the absent texture, which keeps it apart from a texture whose GL name is 0.
    return texture != nullptr ? static_cast<int>(texture->GetGLId()) : -1;
}

unsigned int zeTextureIndex::GetGLId(unsigned int i, int frame)
{
    zeTexture* texture = GetTexture(i);
    if (texture == nullptr)
        return 0;
    // The sign is tested before the cast, since a negative frame would turn into a huge unsigned
    // number.
    zeTextureAnimated* animated = Animated(texture);
    if (animated != nullptr && frame >= 0)
        return animated->GetGLId(static_cast<unsigned int>(frame));
    return texture->GetGLId();
}

unsigned int zeTextureIndex::GetGLId(unsigned int i, float cycle)
{
    zeTexture* texture = GetTexture(i);
    if (texture == nullptr)
        return 0;
    zeTextureAnimated* animated = Animated(texture);
    // A NaN cycle fails this comparison as well and gets the plain name.
    if (animated != nullptr && cycle >= 0.0f)
        return animated->GetGLId(cycle);
    return texture->GetGLId();
}

unsigned int zeTextureIndex::GetGLId(unsigned int i, zeTempo* tempo)
{
    zeTexture* texture = GetTexture(i);
    if (texture == nullptr)
        return 0;
    zeTextureAnimated* animated = Animated(texture);
    if (animated != nullptr && tempo != nullptr)
        return animated->GetGLId(tempo);
    return texture->GetGLId();
}

unsigned int zeTextureIndex::GetGLId(unsigned int i, zeZelvanObject* object)
{
    (void)object;
    zeTexture* texture = GetTexture(i);
    // 0 is GL's name for no texture, so the result can be bound without a further test.
    return texture != nullptr ? texture->GetGLId() : 0;
}
