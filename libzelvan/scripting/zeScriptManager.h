// zeScriptManager: the resource that stands for scripting among the resource
// manager's managers. It starts the process's one Lua interpreter and its
// debugger, defines the globals every script sees and keeps the Lua wrapper
// of the resource manager that objects hand to their scripts.
//
// Globals, besides "trace" and "this":
//   ConsoleDataPath       the data folder (only with a resource manager)
//   ZelvanAppPath         the application folder (only with a resource manager)
//   zeLuaResourceManager  constructor of the resource-manager class
//   zeLuaMath             constructor of the math class
//   zeLuaP5               constructor of the drawing class
//
// The interpreter is started by Init, or earlier by the first object that
// sets up its script; in both cases the three constructors are there. Finish
// closes the interpreter: every object table, method and script function is
// gone.
#pragma once

#include "resources/zeResource.h"
#include "scripting/zeLuaVirtualMachine.h"

class zeLuaResourceManager;
class zeResourceManager;

class zeScriptManager : public zeResource
{
public:
    // Object type resource, resource type script, name and label
    // "scriptmanager".
    zeScriptManager();
    ~zeScriptManager() override;

    zeScriptManager(const zeScriptManager&) = delete;
    zeScriptManager& operator=(const zeScriptManager&) = delete;

    using zeResource::Init;
    // Starts the interpreter (unless it runs) and registers the classes and
    // globals. True.
    bool Init() override;
    // Closes the interpreter, then deletes the resource manager's wrapper.
    // True.
    bool Finish() override;

    // Starts the interpreter and its debugger and registers the three
    // constructible classes; nothing when it runs already. False when no
    // interpreter could be made.
    static bool InitVM();
    static zeLuaVirtualMachine* GetVM();
    static zeLuaDebugger* GetDBG();

    // Sets the path globals (with a resource manager), registers the three
    // classes and makes the resource manager's wrapper.
    void RegisterLunaClasses();
    // Stores rm in the wrapper when not null; pushes a new object table for
    // the wrapper when there is one. True when a table was pushed.
    bool PushLuaResourceManager(zeResourceManager* rm);
    zeLuaResourceManager* GetLuaResourceManager() const { return m_pLuaResourceManager; }

private:
    static void RegisterClasses(lua_State* L);

    zeLuaResourceManager* m_pLuaResourceManager;
};
