// zeTextureIndex: a small ordered list of textures that an object builds from
// one parameter of its configuration (one slot per value) or fills by hand,
// and then reads by position: the texture, its kind, or its GL name, the last
// with a frame, a cycle position or a tempo for animated textures. Texture
// filters keep their source and destination textures in such lists.
//
// The index owns none of its textures (the texture manager does). A slot may
// be empty: a value whose texture cannot be found or loaded keeps its
// position as an empty slot. Nothing here logs; everything runs on the
// frame-loop thread.
#ifndef ZE_RENDER_ZETEXTUREINDEX_H
#define ZE_RENDER_ZETEXTUREINDEX_H

#include "config/zeParamIndex.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

class zeConfig;
class zeTempo;
class zeTexture;
class zeTextureManager;
class zeZelvanObject;

class zeTextureIndex : public zeAbstract
{
public:
    // An empty list.
    zeTextureIndex();
    ~zeTextureIndex() override;

    using zeAbstract::Init;
    // Empties the list (the textures are not touched); true.
    bool Finish() override;
    // LoadTextures of the parameter at that position; true.
    virtual bool Init(zeConfig* config, unsigned int paramindex, zeTextureManager* textures);
    // LoadTextures of the parameter bound to the reference number; true.
    virtual bool Init(zeConfig* config, zeParamReference reference, zeTextureManager* textures);

    // Appends one slot per value of the parameter (after any existing
    // slots): the texture the value names, loaded when it is not known yet,
    // or an empty slot. Returns the number of slots.
    int LoadTextures(zeConfig* config, unsigned int paramindex, zeTextureManager* textures);
    // Appends the texture of that name (loaded when not known); its position,
    // or -1 when there is no such texture.
    int Add(zeText0 name, zeTextureManager* textures);
    // Appends the pointer (null too); its position.
    int Add(zeTexture* texture);

    unsigned int Count() const { return m_Textures.Count(); }
    bool ValidIndex(unsigned int i) const { return i < m_Textures.Count(); }
    // The slot's texture; null for an invalid index or an empty slot.
    zeTexture* GetTexture(unsigned int i);
    zeTexture* operator[](unsigned int i) { return GetTexture(i); }
    // Replaces a valid slot; true when the new texture is not null. An
    // invalid index changes nothing and gives false.
    bool SetTexture(unsigned int i, zeTexture* texture);
    // The texture's kind; -1 for an invalid index or an empty slot.
    int GetType(unsigned int i);
    // The position of the first texture of exactly that name (letter case
    // counts); -1 when none.
    int GetTextureIdByName(const zeText0& name);
    zeTexture* GetTextureByName(const zeText0& name);

    // GL names. An invalid index or an empty slot gives -1 for the plain
    // form and 0 for the others. An animated texture (multiple, movie, video
    // buffer) chooses its frame: by number when frame >= 0, by cycle when
    // cycle >= 0, by tempo when there is one; otherwise, and for every other
    // texture, the GL name as it is. The object is not used.
    int GetGLId(unsigned int i);
    unsigned int GetGLId(unsigned int i, int frame);
    unsigned int GetGLId(unsigned int i, float cycle);
    unsigned int GetGLId(unsigned int i, zeTempo* tempo);
    unsigned int GetGLId(unsigned int i, zeZelvanObject* object);

protected:
    zeTextureArray m_Textures;
};

#endif
