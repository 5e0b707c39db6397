#include "scripting/zeScriptManager.h"

#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeLuaManagers.h"
#include "scripting/zeLuaMath.h"
#include "scripting/zeLuna.h"
#include "scripting/zeP5.h"
#include "scripting/zeScript.h"

namespace
{

// An object that sets up its script before any script manager started the
// interpreter starts it through InitVM, so that the classes are there too.
const bool s_StarterInstalled = []
{
    zeScript::SetVMStarter(&zeScriptManager::InitVM);
    return true;
}();

} // namespace

zeScriptManager::zeScriptManager() : m_pLuaResourceManager(nullptr)
{
    (void)s_StarterInstalled;
    SetResourceType(ZE_RESOURCE_SCRIPT);
    SetName("scriptmanager");
    SetLabelName("scriptmanager");
}

// A manager that never started closes nothing: the interpreter may serve
// objects of another console.
zeScriptManager::~zeScriptManager()
{
    if (m_bInitialized || m_pLuaResourceManager != nullptr)
        zeScriptManager::Finish();
}

bool zeScriptManager::Init()
{
    InitVM();
    RegisterLunaClasses();
    m_bInitialized = true;
    return true;
}

bool zeScriptManager::Finish()
{
    zeScript::m_vm.FinaliseVM();
    zeScript::m_dbg.FinaliseDBG();
    // No table can reach the wrapper any more.
    delete m_pLuaResourceManager;
    m_pLuaResourceManager = nullptr;
    m_bInitialized = false;
    return true;
}

bool zeScriptManager::InitVM()
{
    if (zeScript::m_vm.Ok())
        return true;
    if (!zeScript::m_vm.InitialiseVM())
        return false;
    zeScript::m_dbg.InitaliseDBG();
    RegisterClasses(zeScript::m_vm);
    return true;
}

zeLuaVirtualMachine* zeScriptManager::GetVM()
{
    return &zeScript::m_vm;
}

zeLuaDebugger* zeScriptManager::GetDBG()
{
    return &zeScript::m_dbg;
}

void zeScriptManager::RegisterClasses(lua_State* L)
{
    zeLuna<zeLuaResourceManager>::Register(L, "");
    zeLuna<zeLuaMath>::Register(L, "");
    zeLuna<zeLuaP5>::Register(L, "");
}

void zeScriptManager::RegisterLunaClasses()
{
    lua_State* L = zeScript::m_vm;
    if (L == nullptr)
    {
        zeLogError("zeScriptManager::RegisterLunaClasses > the Lua interpreter does not run");
        return;
    }
    zeLuaRestoreStack guard(zeScript::m_vm);
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    zeDataManager* data = rm != nullptr ? rm->GetDataMan() : nullptr;
    if (rm != nullptr)
    {
        const zeText0 dataPath = data != nullptr ? data->GetDataPath() : zeText0("");
        const zeText0 appPath = data != nullptr ? data->GetAppPath() : zeText0("");
        lua_pushlstring(L, dataPath, dataPath.Length());
        lua_setglobal(L, "ConsoleDataPath");
        lua_pushlstring(L, appPath, appPath.Length());
        lua_setglobal(L, "ZelvanAppPath");
    }
    RegisterClasses(L);
    // A second Init keeps the wrapper: tables made from it may still be alive.
    if (m_pLuaResourceManager == nullptr)
        m_pLuaResourceManager = new zeLuaResourceManager(L);
    m_pLuaResourceManager->Set(rm);
}

bool zeScriptManager::PushLuaResourceManager(zeResourceManager* rm)
{
    if (rm != nullptr && m_pLuaResourceManager != nullptr)
        m_pLuaResourceManager->Set(rm);
    lua_State* L = zeScript::m_vm;
    if (m_pLuaResourceManager == nullptr || L == nullptr)
        return false;
    zeLuna<zeLuaResourceManager>::createFromExisting(L, m_pLuaResourceManager);
    return true;
}
