/*
 * Keeps textures and image-folder buffers in two lists and hands out list positions as ids. A
 * texture passes through CreateTexture, which picks the class, then usually a build or load step,
 * and last Append, which puts it in the list and fixes its id. A failed build deletes the object
 * before Append, so it uses up no id. Lookups by name can fall through to creation. Finish and a
 * repeated Init move textures to a retired list that the destructor frees, and buffers must be
 * deleted before that move because they remove their frames through the texture list.
 */
#include "render/zeTextureManager.h"

#include <GL/glew.h>

#include <cctype>

#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "media/zeMovie.h"
#include "media/zeVideoBuffer.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureMemory.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Byte-wise comparison without regard to (ASCII) letter case.
bool EqualNoCase(const zeText0& a, const zeText0& b)
{
    // Equal lengths are required first, so the loop can index both strings by the length of one.
    if (a.Length() != b.Length())
        return false;
    const char* pa = a;
    const char* pb = b;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 would give where char is signed.
    for (unsigned int i = 0; i < a.Length(); i++)
        if (std::tolower(static_cast<unsigned char>(pa[i])) !=
            std::tolower(static_cast<unsigned char>(pb[i])))
            return false;
    return true;
}

bool OneOf(const zeText0& text, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (EqualNoCase(text, list[i]))
            return true;
    return false;
}

// "\" in names written on Windows is a folder separator too.
zeText0 Slashes(zeText0 path)
{
    path.ReplaceChar("\\", "/");
    return path;
}

} // namespace

void FreeImageErrorHandler(FREE_IMAGE_FORMAT format, const char* message)
{
    (void)format;
    zeDebugManager::Error(zeText0("FreeImage error:") + (message != nullptr ? message : ""));
}

zeTextureManager::zeTextureManager()
    : m_PreviewTextureId(-1), m_pGLManager(nullptr), m_pFBManager(nullptr)
{
    SetResourceType(ZE_RESOURCE_TEXTURE);
    SetName("Texture Manager");
    SetLabelName("texturemanager");
    // FreeImage holds one handler for the whole process, so this replaces whichever was installed
    // before.
    FreeImage_SetOutputMessage(FreeImageErrorHandler);
    m_Textures.Init(0, nullptr);
    m_TextureBuffers.Init(0, nullptr);
    m_RetiredTextures.Init(0, nullptr);
}

zeTextureManager::~zeTextureManager()
{
    // The qualified name makes it plain that this class's own Finish runs. It moves the listed
    // textures to the retired list, which the loop below then frees.
    zeTextureManager::Finish();
    for (unsigned int i = 0; i < m_RetiredTextures.Count(); i++)
        delete m_RetiredTextures.Get(static_cast<int>(i));
    m_RetiredTextures.Empty();
}

zeResourceManager* zeTextureManager::Manager() const
{
    // Gives null both when no owner is set and when the owner is of another type, so callers test
    // the result.
    return dynamic_cast<zeResourceManager*>(GetResourceManager());
}

// Moves ownership without deleting, so texture pointers held elsewhere stay valid until the
// manager is destroyed. Empty slots are left behind, and ids start again from 0 afterwards.
void zeTextureManager::RetireTextures()
{
    for (unsigned int i = 0; i < m_Textures.Count(); i++)
    {
        zeTexture* texture = m_Textures.Get(static_cast<int>(i));
        if (texture != nullptr)
            m_RetiredTextures.Add(texture);
    }
    m_Textures.Init(0, nullptr);
}

bool zeTextureManager::Init()
{
    zeResourceManager* manager = Manager();
    // Checked before anything is changed, so a failed call here leaves the existing texture list
    // as it was.
    if (manager == nullptr)
        return false;

    m_pGLManager = manager->GetGLMan();
    m_pFBManager = manager->GetFBMan();
    RetireTextures();

    // The order of these four calls fixes the predefined ids, since each one appends to the list
    // that was just emptied.
    m_PreviewTextureId = AddTexture("preview_texture", 1024, 1024, ZE_TEXPARAM_2D_DEFAULT);
    AddPredefined("default", 256, 256, "zelvanlogo.png", "default");
    AddPredefined("zelvannegro", 1800, 600, "zelvannegro.png", "logo");
    AddPredefined("zelvantrans", 1800, 600, "zelvantrans.png", "logo");

    // The predefined textures are created even when one of the two managers is absent; only the
    // result and the flag then report false.
    zeAbstract::m_bInitialized = m_pGLManager != nullptr && m_pFBManager != nullptr;
    return zeAbstract::m_bInitialized;
}

// The texture is first built empty at the given size and appended, then filled from its image. If
// the image cannot be read, the empty texture keeps its slot, so the ids of the following
// predefined textures do not shift.
int zeTextureManager::AddPredefined(const char* name, unsigned int width, unsigned int height,
                                    const char* image, const char* what)
{
    const int id = AddTexture(name, width, height, ZE_TEXPARAM_2D_DEFAULT);
    zeResourceManager* manager = Manager();
    zeDataManager* data = manager != nullptr ? manager->GetDataMan() : nullptr;
    const zeText0 folder = data != nullptr ? data->GetAppDataPath() : zeText0();
    const zeText0 path = folder + "/icons/" + image;
    zeLogMessage(zeText0("zeTextureManager::Init > loading ") + what + " file:" + path);
    // When creation failed, the id -1 becomes the largest unsigned value, which GetTexture rejects
    // as out of range, and the image step is skipped.
    zeTexture* texture = GetTexture(static_cast<unsigned int>(id));
    if (texture != nullptr && !texture->BuildFromFile(path))
        zeLogError(zeText0("zeTextureManager::Init > error loading ") + path);
    return id;
}

void zeTextureManager::DeleteTextureBuffers()
{
    // A buffer destroys its frames through this manager, and only those the
    // texture list still holds: it must go while they are there.
    for (unsigned int i = 0; i < m_TextureBuffers.Count(); i++)
        delete m_TextureBuffers.Get(static_cast<int>(i));
    m_TextureBuffers.Init(0, nullptr);
}

bool zeTextureManager::Finish()
{
    // After this call the retired list takes only textures that no buffer has destroyed. A second
    // Finish finds both lists empty and does no harm, which the destructor relies on.
    DeleteTextureBuffers();
    RetireTextures();
    m_pGLManager = nullptr;
    m_pFBManager = nullptr;
    zeAbstract::m_bInitialized = false;
    return true;
}

void zeTextureManager::Update(zeEventList* events)
{
    if (events == nullptr)
        return;
    for (unsigned int i = 0; i < m_TextureBuffers.Count(); i++)
    {
        zeTextureBuffer* buffer = m_TextureBuffers.Get(static_cast<int>(i));
        if (buffer == nullptr || buffer->LoadCompleted())
            continue;
        zeLogPush(buffer->GetName() + ":" + IntToStr(buffer->GetImagesProcessed()));
        // One image per buffer and call spreads the loading of a large folder over many frames: a
        // folder of 200 images needs about 200 updates.
        buffer->UpdateImages(1);
    }
}

// ---- Lookup ------------------------------------------------------------------------

int zeTextureManager::GetTextureZEId(zeText0 name, unsigned int create, bool refresh)
{
    // Trimmed here as in CreateTexture, so a name given with outer spaces finds the texture that
    // was stored without them.
    name.Trim();
    if (name.Length() == 0)
        return -1;
    for (unsigned int i = 0; i < m_Textures.Count(); i++)
    {
        zeTexture* texture = m_Textures.Get(static_cast<int>(i));
        if (texture != nullptr && EqualNoCase(texture->GetName(), name))
        {
            if (refresh)
                texture->Refresh();
            return static_cast<int>(i);
        }
    }
    // Creation treats the name as a file in the data folder. A failure there also comes back as
    // -1, so callers cannot tell it from a name that was not found.
    return create != 0 ? AddTexture(name) : -1;
}

int zeTextureManager::GetTextureZEId(zeParam* param, unsigned int create)
{
    if (param == nullptr)
        return -1;
    // The lookup runs with creation off, because creating from the text alone would lose the
    // further sub-values. AddTexture gets the whole parameter instead.
    const int id = GetTextureZEId(param->GetValue(-1).GetSubValue(0).Text(), 0, false);
    if (id >= 0)
        return id;
    return create != 0 ? AddTexture(param) : -1;
}

int zeTextureManager::GetTextureZEId(zeValue* value, unsigned int create)
{
    if (value == nullptr)
        return -1;
    // As with the parameter version, only the name is used to search, and the full value is kept
    // for creation.
    const int id = GetTextureZEId(value->GetSubValue(0).Text(), 0, false);
    if (id >= 0)
        return id;
    return create != 0 ? AddTexture(value) : -1;
}

int zeTextureManager::GetTextureZEId(unsigned int glid)
{
    for (unsigned int i = 0; i < m_Textures.Count(); i++)
    {
        zeTexture* texture = m_Textures.Get(static_cast<int>(i));
        if (texture != nullptr && texture->GetGLId() == glid)
            return static_cast<int>(i);
    }
    return -1;
}

zeTexture* zeTextureManager::GetTexture(unsigned int id)
{
    // This one check also covers callers that cast a failed id of -1 to unsigned. A deleted
    // texture passes it but yields the null stored in its slot.
    if (id >= m_Textures.Count())
        return nullptr;
    return m_Textures.Get(static_cast<int>(id));
}

bool zeTextureManager::ValidTexture(unsigned int id)
{
    return GetTexture(id) != nullptr;
}

int zeTextureManager::GetType(unsigned int id)
{
    zeTexture* texture = GetTexture(id);
    return texture != nullptr ? static_cast<int>(texture->GetType()) : -1;
}

unsigned int zeTextureManager::GetGLId(unsigned int id)
{
    zeTexture* texture = GetTexture(id);
    return texture != nullptr ? texture->GetGLId() : 0;
}

zeTexParam zeTextureManager::GetTexParam(unsigned int id)
{
    zeTexture* texture = GetTexture(id);
    return texture != nullptr ? texture->GetTexParam() : ZE_TEXPARAM_UNDEFINED;
}

// ---- Creation ----------------------------------------------------------------------

zeTexture* zeTextureManager::CreateTexture(unsigned int type, zeText0 name, zeTexParam param)
{
    // The id the texture will have if it is the next one appended. Append sets it again in case
    // others were added in between.
    const unsigned int next = m_Textures.Count();
    name.Trim();
    if (name.Length() == 0)
    {
        zeLogError("zeTextureManager::CreateTexture > untitled texture name.");
        return nullptr;
    }
    zeTexture* texture = nullptr;
    switch (type)
    {
        case ZE_TEXTURE_PLAIN:
            texture = new zeTexture();
            break;
        case ZE_TEXTURE_MEMORY:
            texture = new zeTextureMemory();
            break;
        case ZE_TEXTURE_MULTIPLE:
            texture = new zeTextureMultiple();
            break;
        case ZE_TEXTURE_FILM:
            texture = new zeMovie();
            break;
        case ZE_TEXTURE_VIDEOBUFFER:
            texture = new zeVideoBuffer();
            break;
        case ZE_TEXTURE_CIRCULARVIDEOBUFFER:
            texture = new zeCircularVideoBuffer();
            break;
        default:
            // An unknown code returns without a log line, unlike an empty name.
            return nullptr;
    }
    // Init only prepares the object; no image or pixel data is loaded here. The caller owns the
    // result until it is appended or deleted.
    texture->Init(name, next, Manager(), param);
    return texture;
}

bool zeTextureManager::DataFilePath(const zeText0& name, zeText0& path) const
{
    zeResourceManager* manager = Manager();
    zeDataManager* data = manager != nullptr ? manager->GetDataMan() : nullptr;
    zeText0 trimmed = name;
    trimmed.Trim();
    zeText0 why;
    // CheckedPath fills the path on success and the reason on refusal, and the reason goes into
    // the log line below with the name as it was given.
    if (zeFileManager::CheckedPath(data != nullptr ? data->GetDataPath() : zeText0(), trimmed, path,
                                   why, zeFileManager::KIND_FILE, zeFileManager::ROOT_IF_HELD))
        return true;
    zeLogError(zeText0("zeTextureManager::AddTexture > refused, ") + why + ": " + name);
    return false;
}

namespace
{

// " (why)" for a picture that made no texture, empty for other kinds.
zeText0 Failure(const zeTexture* texture)
{
    const zeText0& why = texture->GetLoadFailure();
    return why.Length() > 0 ? zeText0(" (") + why + ")" : zeText0();
}

} // namespace

// From here on the list owns the texture. Textures enter the list only through this method, which
// keeps ids equal to positions.
int zeTextureManager::Append(zeTexture* texture)
{
    m_Textures.Add(texture);
    const int id = static_cast<int>(m_Textures.Count()) - 1;
    // Needed for multiple textures, whose frames may be appended after CreateTexture chose an id.
    // If the list holds 10 entries, the texture is prepared with id 10, two new frames take 10 and
    // 11, and it ends up at 12.
    texture->SetZEId(static_cast<unsigned int>(id));
    return id;
}

int zeTextureManager::AddTexture(unsigned int type, zeText0 name, zeTexParam param)
{
    zeTexture* texture = CreateTexture(type, name, param);
    return texture != nullptr ? Append(texture) : -1;
}

int zeTextureManager::AddTexture(zeText0 name, unsigned int width, unsigned int height,
                                 zeTexParam param)
{
    zeTexture* texture = CreateTexture(ZE_TEXTURE_PLAIN, name, param);
    if (texture == nullptr)
        return -1;
    // Built before it is appended, so a failure can simply delete the object and leave no empty
    // slot.
    if (!texture->BuildEmpty(width, height))
    {
        delete texture;
        return -1;
    }
    return Append(texture);
}

int zeTextureManager::AddTexture(zeText0 name, unsigned int width, unsigned int height,
                                 void* buffer, unsigned int format, unsigned int type,
                                 zeTexParam param)
{
    zeTexture* texture = CreateTexture(ZE_TEXTURE_PLAIN, name, param);
    if (texture == nullptr)
        return -1;
    if (!texture->BuildFromBuffer(width, height, buffer, format, type))
    {
        delete texture;
        return -1;
    }
    return Append(texture);
}

int zeTextureManager::AddTexture(zeText0 filename)
{
    // The kind decides both the class created here and the load call below, so the cast to zeMovie
    // matches the object. A name of the multiple kind has no load call in this overload and ends
    // as a failure; it needs the overload that takes a value.
    const unsigned int type = GetTypeForFile(filename);
    zeTexture* texture = CreateTexture(type, filename, ZE_TEXPARAM_2D_DEFAULT);

    if (texture == nullptr)
        return -1;
    zeText0 path;
    if (!DataFilePath(filename, path))
    {
        delete texture;
        return -1;
    }
    path = zeFile(path).GetAbsolutePath();

    bool built = false;
    if (type == ZE_TEXTURE_PLAIN)
        built = texture->BuildFromFile(path);
    else if (type == ZE_TEXTURE_FILM)
        built = static_cast<zeMovie*>(texture)->LoadMovieFile(path);
    if (!built)
    {
        zeLogError(zeText0("zeTextureManager::AddTexture > filename: ") + path +
                   " failed BuildFromFile()/LoadMovieFile()" + Failure(texture));
        delete texture;
        return -1;
    }
    return Append(texture);
}

int zeTextureManager::AddTexture(zeParam* param)
{
    if (param == nullptr)
        return -1;
    return AddTexture(&param->GetValue(-1));
}

int zeTextureManager::AddTexture(zeValue* value)
{
    if (value == nullptr)
        return -1;
    const zeText0 name = value->GetSubValue(0).Text();
    const unsigned int type = GetTypeForFile(name);
    zeTexture* texture = CreateTexture(type, name, ZE_TEXPARAM_2D_DEFAULT);
    if (texture == nullptr)
        return -1;
    // A picture or a movie is read from the data folder only.
    zeText0 path;
    // A multiple texture skips this check because its first sub-value is not read as a file. Its
    // frames are checked one by one when CreateMultipleTex loads them by name.
    if ((type == ZE_TEXTURE_PLAIN || type == ZE_TEXTURE_FILM) && !DataFilePath(name, path))
    {
        delete texture;
        return -1;
    }
    bool built = false;
    if (type == ZE_TEXTURE_PLAIN)
        built = texture->Load(value);
    else if (type == ZE_TEXTURE_MULTIPLE)
        built = CreateMultipleTex(static_cast<zeTextureMultiple*>(texture), value);
    else if (type == ZE_TEXTURE_FILM)
        built = static_cast<zeMovie*>(texture)->Load(value);
    if (!built)
    {
        zeLogError(zeText0("zeTextureManager::AddTexture > value: ") + name + " made no texture" +
                   Failure(texture));
        delete texture;
        return -1;
    }
    return Append(texture);
}

bool zeTextureManager::CreateMultipleTex(zeTextureMultiple* texture, zeValue* value)
{
    if (texture == nullptr || value == nullptr)
        return false;
    // Starts at 1 because sub-value 0 names the multiple texture itself. With frames a.png,
    // missing.png and b.png, the missing one is skipped and the texture gets two frames. A name
    // given twice finds the same texture again and adds it twice.
    for (int i = 1; i < value->GetSubValueCount(); i++)
    {
        const int id = GetTextureZEId(value->GetSubValue(i).Text(), 1, false);
        // The frames stay entries of the manager's list under their own ids, and the multiple
        // texture is given pointers to them.
        if (id >= 0 && ValidTexture(static_cast<unsigned int>(id)))
            texture->AddFrame(GetTexture(static_cast<unsigned int>(id)));
    }
    // False when no frame could be found or loaded, which makes AddTexture delete the texture.
    return texture->GetTextureCount() > 0;
}

bool zeTextureManager::CreateMultipleTex(zeTextureMultiple* texture, zeParam* param)
{
    if (param == nullptr)
        return false;
    return CreateMultipleTex(texture, &param->GetValue(-1));
}

// The tests run in a fixed order and the first match wins, so "multiple.png" is a plain texture
// because its image extension is looked at before its beginning.
unsigned int zeTextureManager::GetTypeForFile(zeText0 filename)
{
    static const char* const images[] = {".tga", ".jpg", ".png", ".bmp", ".tif", ".xpm"};
    static const char* const movies[] = {".mkv", ".ogg",  ".ogv", ".avi", ".mov", ".mpg", ".mpeg",
                                         ".mts", ".m2ts", ".vob", ".m2v", ".mp4", ".web", ".webm"};
    // Backslashes are turned into slashes first, so that zeFile sees the folders of a
    // Windows-style name as folders.
    const zeText0 extension = zeFile(Slashes(filename)).GetExtension();
    if (OneOf(extension, images, sizeof(images) / sizeof(images[0])))
        return ZE_TEXTURE_PLAIN;
    zeText0 head = filename;
    if (head.Length() >= 8)
    {
        head.Left(7);
        if (EqualNoCase(head, "multiple"))
            return ZE_TEXTURE_MULTIPLE;
    }
    if (OneOf(extension, movies, sizeof(movies) / sizeof(movies[0])))
        return ZE_TEXTURE_FILM;
    // An unknown extension counts as a picture, so the load step gets to try it and reports the
    // failure with the file name.
    return ZE_TEXTURE_PLAIN;
}

bool zeTextureManager::DeleteTexture(unsigned int id)
{
    zeTexture* texture = GetTexture(id);
    // Also true for a slot emptied earlier, so deleting the same id twice returns false the second
    // time.
    if (texture == nullptr)
        return false;
    delete texture;
    // The slot stays, empty: the ids of the later textures do not move.
    m_Textures.Set(static_cast<int>(id), nullptr);
    return true;
}

void zeTextureManager::RefreshAll()
{
    for (unsigned int i = 0; i < m_Textures.Count(); i++)
    {
        zeTexture* texture = m_Textures.Get(static_cast<int>(i));
        // Textures built empty or from a pixel buffer are passed over, since they have no file to
        // read again.
        if (texture != nullptr && texture->IsBuildedFromFile() && texture->GetName() != "default")
        {
            zeDebugManager::Message(zeText0("Refreshing:") + texture->GetName());
            texture->Refresh();
        }
    }
}

// ---- Texture buffers -------------------------------------------------------------------

int zeTextureManager::GetTextureBuffer(zeText0 foldername, unsigned int create,
                                       zeText0 bufferformat)
{
    foldername.Trim();
    if (foldername.Length() == 0)
        return -1;
    for (unsigned int i = 0; i < m_TextureBuffers.Count(); i++)
    {
        zeTextureBuffer* buffer = m_TextureBuffers.Get(static_cast<int>(i));
        // Only the folder name is compared. A buffer that already exists is returned whatever
        // format is asked for; the format matters only when a new one is made.
        if (buffer != nullptr && EqualNoCase(buffer->GetName(), foldername))
            return static_cast<int>(i);
    }
    return create != 0 ? AddTextureBuffer(foldername, bufferformat) : -1;
}

zeTextureBuffer* zeTextureManager::GetTextureBuffer(int index)
{
    // The index is signed here, so negative values such as a failed result of -1 are tested on
    // their own before the comparison with the count.
    if (index < 0 || index >= static_cast<int>(m_TextureBuffers.Count()))
        return nullptr;
    return m_TextureBuffers.Get(index);
}

int zeTextureManager::AddTextureBuffer(zeText0 foldername, zeText0 bufferformat)
{
    zeTextureBuffer* buffer = new zeTextureBuffer(0);
    // The buffer joins the list only once its folder was opened, so Update never meets one that
    // failed to initialise.
    if (!buffer->Init(foldername, bufferformat, Manager()))
    {
        zeLogError(
            zeText0("zeTextureManager::AddTextureBuffer Error: Initializing texturebuffer: ") +
            foldername);
        delete buffer;
        return -1;
    }
    m_TextureBuffers.Add(buffer);
    // Buffers are removed only all together in DeleteTextureBuffers, so this index keeps naming
    // the same buffer until then.
    const int index = static_cast<int>(m_TextureBuffers.Count()) - 1;
    zeLogPush(zeText0("TextureBuffer created:") + foldername + " idx:" + IntToStr(index));
    return index;
}
