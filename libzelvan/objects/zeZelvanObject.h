// zeZelvanObject: the base of every object of a project (effects, devices,
// resources and their managers, the scene, the console). It gives an object
//   - its identity and state (zeZobDefinition, zeZobState);
//   - its configuration, loaded at Init from <data folder>/<config name>.cfg
//     (the console loads its project file instead);
//   - its inlets and outlets: four built-in inlets ("screen_width",
//     "screen_height", "timeabs", "preconfig"), those declared by the "inlet"
//     and "outlet" parameters, and one inlet bound to every parameter;
//   - the resolution of value texts into live data: functions, textures and
//     their filters, texture folders, fonts and 3D models through the
//     resource manager's managers (sounds once their manager is a resource);
//   - the per-frame data flow of Update: built-in inlets refreshed, messages
//     addressed to the object copied into their inlets, messages the object
//     sent in its previous Update deleted, one message posted per connection
//     of every outlet with new data;
//   - the script hooks that load the object's Lua script and call its "Init",
//     "Run", "Update" and "Finish" functions.
//
// Life cycle: the factory creates the object; the manager that loads it sets
// its definition and its resource manager; Init() (a derived Init calls the
// base Init() and, when it succeeds, CreateConnectors()); every frame
// Update(events) and ScriptExeRun(); Finish(); destruction.
//
// Files an object opens (its configuration, its script, its textures, fonts,
// sounds and models) are named relative to the data folder; names that are
// absolute, climb out of it with ".." or step back over a folder link with
// ".." are refused, and the path opened has no "." or ".." left
// (ResolveDataFile here, zeFileManager::InsideFolder in the managers).
#ifndef ZE_OBJECTS_ZEZELVANOBJECT_H
#define ZE_OBJECTS_ZEZELVANOBJECT_H

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "config/zeParam.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "objects/zeConnector.h"
#include "objects/zeZobDefinition.h"
#include "scripting/zeScript.h"

class zeEventList;
class zeMathManager;
class zeScriptManager;

// What an object asks of the resource manager it is given: the data folder of
// its data manager, its math manager (for the expressions of values), the
// screen size of its render manager (for the built-in inlets) and its script
// manager. The resource manager answers for every object it holds.
class zeObjectServices
{
public:
    virtual ~zeObjectServices() {}

    // The data folder; false when there is no data manager.
    virtual bool GetDataPath(zeText0& path) = 0;
    // Null when there is none.
    virtual zeMathManager* GetMathManager() { return nullptr; }
    // False when there is no render manager.
    virtual bool GetScreenSize(double& width, double& height)
    {
        (void)width;
        (void)height;
        return false;
    }
    // Null when there is none.
    virtual zeScriptManager* GetScriptManager() { return nullptr; }
};

class zeZelvanObject : public zeAbstract, public zeScript
{
public:
    // No resource manager, no connectors, state off, empty identity (id and
    // kind -1); a plug-in's constructor then sets its name with SetName.
    zeZelvanObject();
    // Performs the base Finish steps when Finish was not called; the script's
    // "Finish" function runs at most once in the object's life.
    virtual ~zeZelvanObject();

    zeZelvanObject(const zeZelvanObject&) = delete;
    zeZelvanObject& operator=(const zeZelvanObject&) = delete;

    // ---- Life cycle ------------------------------------------------------------
    // Adds the built-in inlets, declares the parameters, loads the
    // configuration and sets up the script. False (logged) without a resource
    // manager or data manager, for a refused configuration name or when the
    // file does not load.
    bool Init() override;
    // Runs the script's "Finish", then deletes every connector.
    bool Finish() override;
    // Stores the manager, then runs the base Init().
    virtual bool Init(zeObjectServices* manager);
    // Creates the declared inlets, one inlet per parameter, the declared
    // outlets and their connections, and resolves every value. False
    // (logged) without a resource manager or when called twice.
    virtual bool CreateConnectors();
    // Adds the connectors whose names are new and resolves every value again.
    virtual bool UpdateConnectors();
    // ResolveValue with the force flag set.
    virtual bool RefreshValue(zeParam& param, int value);
    // Turns the texts of one value into live data; true when a texture
    // folder, a font or a sound was bound. A FUNCTION sub-value resolved
    // again (its value set anew) has its text built into a function this
    // object built for that sub-value before, when nothing else of the
    // configuration still holds it; otherwise into a new one.
    virtual bool ResolveValue(zeParam& param, int value, bool force);
    // The frame's data flow (see the top of this file), then the script's
    // "Update".
    virtual void Update(zeEventList* events);
    // Saves the configuration (an empty name: the configuration's own file).
    virtual int Save(const zeText0& name);
    // Declares the parameters "inlet", "outlet" and "script" in the given
    // definition (the configuration's own when null); derived classes call it
    // first and add theirs.
    virtual zeConfigDefinition* GetDefinition(zeConfigDefinition* definition);

    // ---- Script methods (the 36 methods every object offers its script) -----
    virtual void RegisterFunctions();
    int ScriptCalling(zeLuaVirtualMachine& vm, int iFunctionNumber) override;
    void HandleReturns(zeLuaVirtualMachine& vm, const char* strFuncName) override;

    // ---- State -------------------------------------------------------------------
    virtual const zeZobState& GetState() const;
    virtual bool SetState(const zeZobState& state);
    virtual void Activate();
    virtual void Deactivate();
    virtual bool Activated() const;
    virtual void Select();
    virtual void Unselect();
    virtual bool Selected() const;

    virtual void SetConsoleParamIndex(int index);
    virtual void SetConsoleValueIndex(int index);
    // {'objectstate': {...},'objecttypeid': 'N','objectdefinition': {...}}
    virtual const zeText0& ToJSON();
    // Declares the parameters, then binds every declared parameter to the
    // position the configuration gives it.
    virtual void LoadDefinition();

    // ---- Script hooks ----------------------------------------------------------
    // Run the script's "Init", "Update" or "Finish" when it has one; false
    // when it was not run or failed.
    virtual bool ScriptExeInit();
    // Loads the script when the "script" parameter names a new one, then runs
    // the script's "Run".
    virtual void ScriptExeRun();
    virtual bool ScriptExeUpdate();
    virtual bool ScriptExeFinish();

    // ---- Identity ----------------------------------------------------------------
    const zeText0& GetName() const { return m_ZobDefinition.GetName(); }
    void SetName(const zeText0& name) { m_ZobDefinition.SetName(name); }
    const zeText0& GetLabelName() const { return m_ZobDefinition.GetLabelName(); }
    void SetLabelName(const zeText0& name) { m_ZobDefinition.SetLabelName(name); }
    const zeText0& GetConfigName() const { return m_ZobDefinition.GetConfigName(); }
    void SetConfigName(const zeText0& name) { m_ZobDefinition.SetConfigName(name); }
    const zeText0& GetKeyName() const { return m_ZobDefinition.GetKeyName(); }
    void SetKeyName(const zeText0& name) { m_ZobDefinition.SetKeyName(name); }
    void SetDescription(const zeText0& description) { m_ZobDefinition.SetDescription(description); }
    zeZelvanObjectType GetType() const { return m_ZobDefinition.GetType(); }
    void SetType(zeZelvanObjectType type) { m_ZobDefinition.SetType(type); }
    void SetType(int type) { m_ZobDefinition.SetType(static_cast<zeZelvanObjectType>(type)); }
    int GetId() const { return m_ZobDefinition.GetZelvanId(); }
    void SetId(int id) { m_ZobDefinition.SetZelvanId(id); }
    const zeZobDefinition& GetZobDefinition() const { return m_ZobDefinition; }
    // Every field but the description.
    void SetZobDefinition(const zeZobDefinition& definition) { m_ZobDefinition = definition; }

    // ---- Parts -------------------------------------------------------------------
    zeConfig& GetConfig() { return m_Config; }
    zeInlets& GetInlets() { return m_Inlets; }
    zeOutlets& GetOutlets() { return m_Outlets; }
    void SetResourceManager(zeObjectServices* manager) { m_pResourceManager = manager; }
    zeObjectServices* GetResourceManager() const { return m_pResourceManager; }
    // The script name the object last tried to load.
    const zeText0& GetScript() const { return m_ScriptName; }
    void SetScript(const zeText0& name) { m_ScriptName = name; }
    bool ConnectorsCreated() const { return m_bConnectorsCreated != 0; }
    int GetScriptParamIndex() const { return m_ScriptParamIndex; }

    // ---- Connectors --------------------------------------------------------------
    // Position of the first inlet / outlet of exactly that label; -1 when none.
    int GetInletIndex(zeText0 name) const;
    int GetOutletIndex(const zeText0& name) const;
    // Appends an inlet of the name and data-type text; returns 0.
    int AddInlet(zeText0 name, zeText0 typeText);
    void SyncConnections() {}

    // ---- Files -------------------------------------------------------------------
    // The path of a file the object opens, from a name relative to the data
    // folder ("\" read as "/"), as zeFileManager::CheckedPath makes it.
    // False, with an error line naming the object, for an empty name, when
    // there is no data folder, and for a name CheckedPath refuses (absolute,
    // climbing out of the data folder, stepping back over a folder link).
    bool ResolveDataFile(const zeText0& name, zeText0& path) const;
    // The data folder of the resource manager's data manager; false when
    // there is none.
    bool GetDataPath(zeText0& path) const;

    // ---- Script methods, by number (see RegisterFunctions) ------------------------
    int luaPushDebugString(zeLuaVirtualMachine& vm);
    int luaGetResourceManager(zeLuaVirtualMachine& vm);
    int luaSetPreconf(zeLuaVirtualMachine& vm);
    int luaGetPreconf(zeLuaVirtualMachine& vm);
    int luaGetParamIndex(zeLuaVirtualMachine& vm);
    int luaGetCurrentValue(zeLuaVirtualMachine& vm);
    int luaSetCurrentValue(zeLuaVirtualMachine& vm);
    int luaGetValuesCount(zeLuaVirtualMachine& vm);
    int luaGetInletIndex(zeLuaVirtualMachine& vm);
    int luaGetInletData(zeLuaVirtualMachine& vm);
    int luaSetInletData(zeLuaVirtualMachine& vm);
    int luaGetTrackerSystemData(zeLuaVirtualMachine& vm);
    int luaGetTrackerFeaturesCount(zeLuaVirtualMachine& vm);
    int luaGetTrackerValidFeatures(zeLuaVirtualMachine& vm);
    int luaGetTrackerFeature(zeLuaVirtualMachine& vm);
    int luaGetTrackerVariance(zeLuaVirtualMachine& vm);
    int luaGetTrackerBarycenter(zeLuaVirtualMachine& vm);
    int luaGetTrackerAcceleration(zeLuaVirtualMachine& vm);
    int luaGetTrackerVelocity(zeLuaVirtualMachine& vm);
    int luaGetTrackerZone(zeLuaVirtualMachine& vm);
    int luaGetTrackerHistory(zeLuaVirtualMachine& vm);
    int luaStartTrackerHistory(zeLuaVirtualMachine& vm);
    int luaPauseTrackerHistory(zeLuaVirtualMachine& vm);
    int luaContinueTrackerHistory(zeLuaVirtualMachine& vm);
    int luaStopTrackerHistory(zeLuaVirtualMachine& vm);
    int luaGetHistoryRecord(zeLuaVirtualMachine& vm);
    int luaGetHistoryBarycenter(zeLuaVirtualMachine& vm);
    int luaGetHistoryVariance(zeLuaVirtualMachine& vm);
    int luaGetHistoryBounding(zeLuaVirtualMachine& vm);
    int luaGetHistoryAverage(zeLuaVirtualMachine& vm);
    int luaGetHistoryMinMax(zeLuaVirtualMachine& vm);

protected:
    // The base Finish steps without the script's "Finish".
    void DeleteConnectors();
    // Runs the named hook of the script when it has one.
    bool RunScriptHook(const char* name);
    // The object's identity for log lines: " object: N config: C label:L".
    zeText0 Describe() const;
    // The function for the text of sub-value `sub` of value `value` of the
    // parameter at position `param` (-1: a parameter of no position, whose
    // functions are always new ones); null when it does not build.
    zeMathFunction* BuildValueFunction(zeMathManager& math, int param, int value, int sub,
                                       zeValueBase& datum);
    // Whether a datum of the configuration other than that sub-value holds
    // the function: a sub-value of any value, or a parameter's interpolation
    // (that parameter's own interpolation holds it for its current value).
    bool FunctionInUse(const zeMathFunction* function, int param, int value, int sub);

    zeText0 m_JSON;
    zeText0 m_ScriptName;
    zeZobDefinition m_ZobDefinition;
    zeZobState m_ZobState;
    zeConfig m_Config;
    zeObjectServices* m_pResourceManager;
    zeOutlets m_Outlets;
    zeInlets m_Inlets;
    zeInlet* m_pScreenWidthInlet;
    zeInlet* m_pScreenHeightInlet;
    zeInlet* m_pTimeAbsInlet;
    zeInlet* m_pPreconfigInlet;
    int32_t m_bConnectorsCreated;
    int32_t m_ScriptParamIndex;
    // Set by Finish, cleared by Init: the script's "Finish" has run.
    bool m_bFinished;
    // The math manager's indexes of the functions this object built for its
    // values, by parameter position, value index and sub-value index.
    std::map<std::array<int, 3>, std::vector<int>> m_ValueFunctions;
};

#endif
