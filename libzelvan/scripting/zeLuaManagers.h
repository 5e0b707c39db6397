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
// The video and sound managers are not part of the library yet: GetVideoMan
// and GetSoundMan return no value.
#pragma once

#include "foundation/zeAbstract.h"
#include "scripting/zeLuna.h"

class zeResourceManager;
class zeTextureManager;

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
