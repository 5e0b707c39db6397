// zeTextureManager: owns every texture of the running system and the list of
// texture buffers (image folders). Every other part names a texture by its id,
// the texture's position in the manager's list, and asks the manager for the
// texture, its GL name, its kind or its GL parameters. The manager creates
// textures of every kind from a kind code, builds them from image files in
// the data folder, from parameter values, from pixel buffers or empty as
// render targets, finds them again by name (without regard to letter case,
// first match first) or by GL name, and deletes them.
//
// Ids are stable: deleting a texture leaves an empty slot at its position,
// so an id held anywhere keeps naming the texture it named, or none.
//
// At Init it creates four predefined textures, ids 0 to 3 on an empty list:
// "preview_texture" (1024 x 1024, empty; its id is m_PreviewTextureId),
// "default" (the image icons/zelvanlogo.png of the application data folder),
// "zelvannegro" and "zelvantrans" (icons/zelvannegro.png and
// icons/zelvantrans.png).
//
// Texture buffers (image folders) are made by AddTextureBuffer and found
// again by folder name; Update lets every unfinished buffer load one more
// image each frame. Their frames are textures of the list as well. The
// manager destroys its buffers when it finishes, before it lets go of the
// textures, so that each frame is destroyed once.
//
// It is the built-in resource of type 7, named "Texture Manager" and labelled
// "texturemanager". Everything runs on the frame-loop thread with the GL
// context current; nothing here takes a lock.
#ifndef ZE_RENDER_ZETEXTUREMANAGER_H
#define ZE_RENDER_ZETEXTUREMANAGER_H

#include <FreeImage.h>

#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "render/zeTexParam.h"
#include "render/zeTexture.h"
#include "resources/zeResource.h"

class zeEventList;
class zeFBManager;
class zeGLManager;
class zeParam;
class zeResourceManager;
class zeTextureBuffer;
class zeTextureMultiple;
class zeValue;

// FreeImage's messages: "FreeImage error:" + the message in the error log.
// The texture manager installs it when it is constructed.
void FreeImageErrorHandler(FREE_IMAGE_FORMAT format, const char* message);

class zeTextureManager : public zeResource
{
public:
    // Resource type 7, "Texture Manager", "texturemanager"; installs
    // FreeImageErrorHandler; no managers, empty lists.
    zeTextureManager();
    // Finish; then the textures the manager ever held are destroyed.
    ~zeTextureManager() override;

    zeTextureManager(const zeTextureManager&) = delete;
    zeTextureManager& operator=(const zeTextureManager&) = delete;

    using zeResource::Init;
    // Takes the GL and framebuffer managers, empties the texture list and
    // creates the predefined textures. False without a resource manager (and
    // nothing done), or when the GL or the framebuffer manager is missing.
    bool Init() override;
    // Destroys the texture buffers (and with them their frames), empties the
    // texture list (the other textures stay alive until the manager is
    // destroyed) and forgets the managers; true.
    bool Finish() override;
    // Lets every unfinished texture buffer load one more image (pushing its
    // name and the number of images processed); nothing for null.
    void Update(zeEventList* events) override;

    // ---- Lookup ------------------------------------------------------------------
    // The first texture whose name equals the trimmed name in any letter case
    // (refreshed first when asked); when none, with create the result of
    // AddTexture(name), else -1. -1 for an empty name.
    int GetTextureZEId(zeText0 name, unsigned int create, bool refresh);
    // The same with the text of the first sub-value of the parameter's
    // current value / of the value; creation through AddTexture(param/value).
    int GetTextureZEId(zeParam* param, unsigned int create);
    int GetTextureZEId(zeValue* value, unsigned int create);
    // The first texture with that GL name; -1 when none.
    int GetTextureZEId(unsigned int glid);
    // The texture at the id; null for an empty slot or an id out of range.
    zeTexture* GetTexture(unsigned int id);
    bool ValidTexture(unsigned int id);
    // The number of slots, empty ones included.
    unsigned int GetTextureCount() const { return m_Textures.Count(); }
    // The texture's kind, -1 when the id is not valid.
    using zeResource::GetType;
    int GetType(unsigned int id);
    // The texture's GL name, 0 when the id is not valid.
    unsigned int GetGLId(unsigned int id);
    // The texture's parameters, ZE_TEXPARAM_UNDEFINED when the id is not valid.
    zeTexParam GetTexParam(unsigned int id);

    // ---- Creation ------------------------------------------------------------------
    // A texture of the kind, initialised with the id it gets when appended,
    // not added to the list: plain (0), multiple (1), movie (2), video
    // buffer (3), memory (4) or circular video buffer (6). Null for an empty
    // name (logged) and for an unknown code.
    zeTexture* CreateTexture(unsigned int type, zeText0 name, zeTexParam param);
    // Each AddTexture returns the new texture's id, or -1.
    // A texture of the kind, appended without building anything.
    int AddTexture(unsigned int type, zeText0 name, zeTexParam param);
    // A plain texture built empty at that size.
    int AddTexture(zeText0 name, unsigned int width, unsigned int height, zeTexParam param);
    // A plain texture built from a pixel buffer.
    int AddTexture(zeText0 name, unsigned int width, unsigned int height, void* buffer,
                   unsigned int format, unsigned int type, zeTexParam param);
    // A texture read from the file of that name in the data folder (an image,
    // or a movie for the movie extensions), named with the name as given.
    int AddTexture(zeText0 filename);
    // AddTexture of the parameter's current value.
    int AddTexture(zeParam* param);
    // A texture described by a parameter value (its first sub-value names the
    // file; for a multiple texture the further sub-values name its frames).
    // A file outside the data folder is refused; every failure is logged
    // with the name.
    int AddTexture(zeValue* value);
    // Fills the multiple texture with the textures the value's sub-values
    // from position 1 on name (loaded as textures of their own when not yet
    // known, so they get lower ids); true when it has at least one frame.
    bool CreateMultipleTex(zeTextureMultiple* texture, zeValue* value);
    // The same with the parameter's current value.
    bool CreateMultipleTex(zeTextureMultiple* texture, zeParam* param);
    // The kind a file name calls for: 0 for the image extensions ".tga",
    // ".jpg", ".png", ".bmp", ".tif", ".xpm"; else 1 when the name begins with
    // "multiple"; else 2 for the movie extensions; else 0.
    unsigned int GetTypeForFile(zeText0 filename);
    // Destroys the texture and leaves its slot empty; false when the id is not
    // valid.
    bool DeleteTexture(unsigned int id);
    // Reloads every texture built from a file, but "default".
    void RefreshAll();

    // ---- Texture buffers ---------------------------------------------------------
    // The first buffer of that folder name in any letter case; when none, with
    // create the result of AddTextureBuffer, else -1. -1 for an empty name.
    int GetTextureBuffer(zeText0 foldername, unsigned int create, zeText0 bufferformat);
    // The buffer at the index; null outside the list.
    zeTextureBuffer* GetTextureBuffer(int index);
    // A buffer for the folder (data path immediately followed by the folder
    // name), appended; its index, or -1 (logged) when the folder cannot be
    // opened.
    int AddTextureBuffer(zeText0 foldername, zeText0 bufferformat);
    unsigned int GetTextureBufferCount() const { return m_TextureBuffers.Count(); }

    // The id of "preview_texture"; the host programs copy their preview image
    // into it.
    int m_PreviewTextureId;

private:
    // The resource manager this manager belongs to; null when there is none.
    zeResourceManager* Manager() const;
    // Appends the texture, gives it its id and returns that id.
    int Append(zeTexture* texture);
    // The path of a file named relative to the data folder (a leading
    // separator allowed). False, with a line naming the file, when the name
    // reaches outside the data folder.
    bool DataFilePath(const zeText0& name, zeText0& path) const;
    // Keeps every texture of the list alive until destruction and empties the
    // list.
    void RetireTextures();
    // Destroys every texture buffer (each takes its frames out of the list)
    // and empties the buffer list.
    void DeleteTextureBuffers();
    // Creates a predefined texture and loads its image (logging what it
    // does); its id.
    int AddPredefined(const char* name, unsigned int width, unsigned int height, const char* image,
                      const char* what);

    zeGLManager* m_pGLManager;
    zeFBManager* m_pFBManager;
    zeTextureArray m_Textures;
    zeTextureBuffers m_TextureBuffers;
    // Textures forgotten by Finish or a repeated Init, destroyed with the
    // manager.
    zeTextureArray m_RetiredTextures;
};

#endif
