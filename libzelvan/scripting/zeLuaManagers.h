// The Lua classes through which scripts reach the resource manager and its
// texture manager.
//
// The script manager keeps one zeLuaResourceManager for the project's
// resource manager; an object's script gets a table for it from the object
// method "GetResourceManager":
//   local rm = this:GetResourceManager()
//   local tm = rm:GetTextureMan()
//   local id = tm:GetTextureZEId("default")
// A script may also make its own with the global constructor
// zeLuaResourceManager(); that one wraps no resource manager and answers as
// for missing resources.
//
// Each GetTextureMan call makes a new zeLuaTextureManager that belongs to the
// interpreter: it is deleted when the script lets go of it.
//
// GetVideoMan and GetSoundMan hand out zeLuaVideoManager and
// zeLuaSoundManager the same way; the video manager's wrapper hands out its
// buffers:
//   local vm = this:GetResourceManager():GetVideoMan()
//   local ring = vm:GetCircularVideoBuffer(0)
//   if ring then ring:PauseRecording() end
#pragma once

#include "foundation/zeAbstract.h"
#include "scripting/zeLuna.h"

class zeCircularVideoBuffer;
class zeResourceManager;
class zeSoundManager;
class zeTextureManager;
class zeVideoBuffer;
class zeVideoBufferPath;
class zeVideoManager;

class zeLuaResourceManager : public zeAbstract
{
public:
    explicit zeLuaResourceManager(lua_State* L);
    ~zeLuaResourceManager() override;

    // The wrapped resource manager (not owned); null for none.
    void Set(zeResourceManager* rm) { m_pResourceMan = rm; }
    zeResourceManager* Get() const { return m_pResourceMan; }

    int GetResourceCount(lua_State* L);
    int GetResource(lua_State* L);
    int GetResourceIndex(lua_State* L);
    int GetResourceByType(lua_State* L);
    int GetResourceName(lua_State* L);
    int GetResourceLabelName(lua_State* L);
    int GetResourceType(lua_State* L);
    int GetTextureMan(lua_State* L);
    int GetVideoMan(lua_State* L);
    int GetSoundMan(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaResourceManager>::RegType Functions[];
    static const zeLuna<zeLuaResourceManager>::PropertyType Properties[];
    bool m_bExisting;

protected:
    zeResourceManager* m_pResourceMan;
};

// Without a texture manager every method that has a result returns a text
// naming the method instead ("zeLuaTextureManager::GetTextureCount > no
// m_pTextureMan pointer"): scripts test the result's type.
class zeLuaTextureManager : public zeAbstract
{
public:
    explicit zeLuaTextureManager(lua_State* L);
    ~zeLuaTextureManager() override;

    void Set(zeTextureManager* tm) { m_pTextureMan = tm; }
    zeTextureManager* Get() const { return m_pTextureMan; }

    int GetTextureCount(lua_State* L);
    int GetTextureZEId(lua_State* L);
    int GetTextureBuffer(lua_State* L);
    int AddTexture(lua_State* L);
    int DeleteTexture(lua_State* L);
    int AddTextureBuffer(lua_State* L);
    int DeleteTextureBuffer(lua_State* L);
    int GetGLId(lua_State* L);
    int ValidTexture(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaTextureManager>::RegType Functions[];
    static const zeLuna<zeLuaTextureManager>::PropertyType Properties[];
    bool m_bExisting;

protected:
    zeTextureManager* m_pTextureMan;
};

// Without a video manager the counts are 0 and the getters answer no value.
class zeLuaVideoManager : public zeAbstract
{
public:
    explicit zeLuaVideoManager(lua_State* L);
    ~zeLuaVideoManager() override = default;

    void Set(zeVideoManager* vm) { m_pVideoMan = vm; }
    zeVideoManager* Get() const { return m_pVideoMan; }

    int GetVideoBufferCount(lua_State* L);
    int GetVideoBuffer(lua_State* L);
    int GetCircularVideoBufferCount(lua_State* L);
    int GetCircularVideoBuffer(lua_State* L);
    int GetVideoBufferPathCount(lua_State* L);
    int GetVideoBufferPath(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaVideoManager>::RegType Functions[];
    static const zeLuna<zeLuaVideoManager>::PropertyType Properties[];
    bool m_bExisting;

protected:
    zeVideoManager* m_pVideoMan;
};

// GetSound looks the sound up and answers no value: scripts have no sound
// object.
class zeLuaSoundManager : public zeAbstract
{
public:
    explicit zeLuaSoundManager(lua_State* L);
    ~zeLuaSoundManager() override = default;

    void Set(zeSoundManager* sm) { m_pSoundMan = sm; }
    zeSoundManager* Get() const { return m_pSoundMan; }

    int GetSoundCount(lua_State* L);
    int GetSound(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaSoundManager>::RegType Functions[];
    static const zeLuna<zeLuaSoundManager>::PropertyType Properties[];
    bool m_bExisting;

protected:
    zeSoundManager* m_pSoundMan;
};

// One circular video buffer; without one the commands do nothing.
class zeLuaCircularVideoBuffer : public zeAbstract
{
public:
    explicit zeLuaCircularVideoBuffer(lua_State* L);
    ~zeLuaCircularVideoBuffer() override = default;

    void Set(zeCircularVideoBuffer* buffer) { m_pBuffer = buffer; }
    zeCircularVideoBuffer* Get() const { return m_pBuffer; }

    int StartRecording(lua_State* L);
    int PauseRecording(lua_State* L);
    int ContinueRecording(lua_State* L);
    int StopRecording(lua_State* L);
    int GetRecordPosition(lua_State* L);
    int GetFrameCount(lua_State* L);
    int IsRecording(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaCircularVideoBuffer>::RegType Functions[];
    static const zeLuna<zeLuaCircularVideoBuffer>::PropertyType Properties[];
    bool m_bExisting;

protected:
    zeCircularVideoBuffer* m_pBuffer;
};

class zeLuaVideoBuffer : public zeAbstract
{
public:
    explicit zeLuaVideoBuffer(lua_State* L);
    ~zeLuaVideoBuffer() override = default;

    void Set(zeVideoBuffer* buffer) { m_pBuffer = buffer; }
    zeVideoBuffer* Get() const { return m_pBuffer; }

    int GetFrameCount(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaVideoBuffer>::RegType Functions[];
    static const zeLuna<zeLuaVideoBuffer>::PropertyType Properties[];
    bool m_bExisting;

protected:
    zeVideoBuffer* m_pBuffer;
};

// One folder of pictures; without one every method answers no value.
class zeLuaVideoBufferPath : public zeAbstract
{
public:
    explicit zeLuaVideoBufferPath(lua_State* L);
    ~zeLuaVideoBufferPath() override = default;

    void Set(zeVideoBufferPath* path) { m_pBufferPath = path; }
    zeVideoBufferPath* Get() const { return m_pBufferPath; }

    int GetPath(lua_State* L);
    int GetCompletePath(lua_State* L);
    int GetTotalFiles(lua_State* L);
    int GetImagesProcessed(lua_State* L);
    int LoadCompleted(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaVideoBufferPath>::RegType Functions[];
    static const zeLuna<zeLuaVideoBufferPath>::PropertyType Properties[];
    bool m_bExisting;

protected:
    zeVideoBufferPath* m_pBufferPath;
};
