// The script manager in its place among the resource manager's managers, on a
// real GL context: the globals every script sees, an object's script reaching
// the resource manager and its texture manager through their Lua classes, the
// answers for missing resources and managers, and the interpreter closed with
// the resource manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "media/zeSound.h"
#include "media/zeVideoManager.h"
#include "objects/zeZelvanObject.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeLuaManagers.h"
#include "scripting/zeLuna.h"
#include "scripting/zeScript.h"
#include "scripting/zeScriptManager.h"

#include "ze_config_util.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::CountLogged;
using zetest::D;
using zetest::Param;
using zetest::TakeLog;

const std::string kRunData = ZE_TEST_RUN_DIR "/data";

const char* const kProject = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="1" minorversion="0">
    <DEFINITION name="console" class="zeConsole" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="resources" type="TEXT" />
    </CONFIGPARAMS>
    <PRECONFIGS />
</ZECONFIG>
)";

// An object of the project whose script is data/scripts/probe.lua.
class Probe : public zeZelvanObject
{
public:
    // The config name leads to probe.cfg, which SetUp writes and whose "script" parameter names
    // the Lua file that LoadProbe fills.
    Probe()
    {
        SetName("probe");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName("probe");
        SetConfigName("probe");
    }
};

class ScriptManagerGL : public ::testing::Test
{
protected:
    // The files are written before anything loads them: the project is read from console.zel
    // first, and the manager's Init then takes both the project and the data folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.ok());
        zeDataManager::GetDataDir() = zeText0(kRunData.c_str());
        m_Data = m_Root / "data";
        std::filesystem::create_directories(m_Data + "/scripts");
        std::filesystem::create_directories(m_Data + "/frames");
        zetest::WriteFile(m_Data + "/console.zel", kProject);
        zetest::WriteFile(
            m_Data + "/probe.cfg",
            zetest::ConfigFile(
                "probe", Param("script", "SCRIPT", "<VAL>" + D("scripts/probe.lua") + "</VAL>")));
        ASSERT_EQ(m_Project.LoadConfig((m_Data + "/console.zel").c_str()), 0);
        TakeLog();
        ASSERT_TRUE(m_Manager.Init("/app", m_Data.c_str(), m_Project, 0, 256, 256, 256, 256,
                                   reinterpret_cast<void*>(m_Context.window()),
                                   m_Context.display()));
        // The log was emptied just before Init, so this holds Init's lines alone. Taking them also
        // leaves the log empty for the counts made in the tests.
        m_InitLog = TakeLog();
    }
    void TearDown() override
    {
        // The object goes first, since it was set up with a pointer to the manager and its script
        // lives in the interpreter that Finish closes. Finish may already have been called by the
        // test, so it has to bear a second call.
        m_Object.reset();
        m_Manager.Finish();
    }

    // Loads the probe object with that script and runs the script once.
    void LoadProbe(const std::string& script)
    {
        // The script must be on disk before the object is set up and run.
        zetest::WriteFile(m_Data + "/scripts/probe.lua", script);
        m_Object = std::make_unique<Probe>();
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on and
        // fails at its globals.
        ASSERT_TRUE(m_Object->Init(&m_Manager));
        m_Object->ScriptExeRun();
    }

    // Compares lua_type and not lua_isstring, which also accepts numbers. Numbers are cut to
    // integers, and other types give their type name, so a missing global reads "nil" and a class
    // constructor reads "function". A script string "nil" would look the same as a missing value.
    static std::string Global(const char* name)
    {
        lua_State* L = zeScript::mvm();
        lua_getglobal(L, name);
        std::string v = lua_type(L, -1) == LUA_TSTRING   ? lua_tostring(L, -1)
                        : lua_type(L, -1) == LUA_TNUMBER ? std::to_string(lua_tointeger(L, -1))
                        : lua_type(L, -1) == LUA_TBOOLEAN
                            ? (lua_toboolean(L, -1) ? "true" : "false")
                            : lua_typename(L, lua_type(L, -1));
        lua_pop(L, 1);
        return v;
    }

    // Members are destroyed in reverse order, so the GL context and the temporary folder outlive
    // the manager, and the manager outlives the object.
    zetest::GLContext m_Context{256, 256};
    zetest::TempDir m_Root;
    std::string m_Data;
    zeConfig m_Project;
    zeResourceManager m_Manager;
    std::unique_ptr<Probe> m_Object;
    std::vector<std::string> m_InitLog;
};

TEST_F(ScriptManagerGL, TakesItsPlaceAndSetsTheGlobals)
{
    zeScriptManager* scripts = m_Manager.GetScriptMan();
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(m_Manager.GetScriptManager(), scripts);
    EXPECT_EQ(scripts->GetResourceType(), ZE_RESOURCE_SCRIPT);
    EXPECT_EQ(std::string(scripts->GetLabelName()), "scriptmanager");
    // The script manager is the last resource in the list.
    EXPECT_EQ(m_Manager.GetResource(static_cast<int>(m_Manager.Resources().Count()) - 1), scripts);
    ASSERT_NE(scripts->GetLuaResourceManager(), nullptr);
    // The Lua wrapper points at this very manager, which is how scripts get from the global
    // classes to the real resources.
    EXPECT_EQ(scripts->GetLuaResourceManager()->Get(), &m_Manager);
    EXPECT_TRUE(zeScript::mvm().Ok());
    EXPECT_EQ(zeScriptManager::GetVM(), &zeScript::mvm());
    EXPECT_EQ(CountLogged(m_InitLog, "zeResourceManager::Init > Initializing Script Man Resource."),
              1);
    EXPECT_EQ(CountLogged(m_InitLog, "Script Man Creation Error"), 0);
    EXPECT_EQ(CountLogged(m_InitLog, "Script Man Initialization Error"), 0);

    EXPECT_EQ(Global("ConsoleDataPath"), m_Data);
    EXPECT_EQ(Global("ZelvanAppPath"), "/app");
    // Each Lua class appears as a global function that constructs an object of it.
    EXPECT_EQ(Global("zeLuaResourceManager"), "function");
    EXPECT_EQ(Global("zeLuaMath"), "function");
    EXPECT_EQ(Global("zeLuaP5"), "function");
    EXPECT_EQ(Global("trace"), "function");

    // Finishing the resource manager closes the interpreter; an object set up
    // afterwards starts a new one with the classes but without the paths.
    m_Manager.Finish();
    // From here on the fixture's manager is finished, and TearDown will finish it once more.
    EXPECT_FALSE(zeScript::mvm().Ok());
    Probe later;
    // InitScript alone is enough to bring the interpreter back; the object needs neither its
    // config file nor a manager for that.
    later.InitScript();
    ASSERT_TRUE(zeScript::mvm().Ok());
    EXPECT_EQ(Global("zeLuaP5"), "function");
    // The classes come with the interpreter, but the paths are set by the script manager's setup,
    // which did not run again.
    EXPECT_EQ(Global("ConsoleDataPath"), "nil");
}

TEST_F(ScriptManagerGL, ScriptsReachTheResourceAndTextureManagers)
{
    // Remembered to show that loading and running the object's script leaves the main stack flat.
    const int top = lua_gettop(zeScript::mvm());
    // Two calls of GetResourceManager give different tables for the same manager. The script then
    // tries odd input: a fractional index, one past the end, a negative one and 1e300, which no
    // int can hold. The last part repeats the questions on a wrapper the script constructs itself,
    // which has no manager behind it and answers 0, -1, an empty text or nil instead of raising an
    // error.
    LoadProbe("this_is_probe = rawget(this, 'GetResourceManager') ~= nil\n"
              "local rm = this:GetResourceManager()\n"
              "local rm2 = this:GetResourceManager()\n"
              "tables_differ = rm ~= rm2\n"
              "count = rm2:GetResourceCount()\n"
              "script_index = rm:GetResourceIndex('scriptmanager')\n"
              "script_type = rm:GetResourceType(script_index)\n"
              "script_name = rm:GetResourceName(script_index)\n"
              "texture_label = rm:GetResourceLabelName(rm:GetResourceIndex('texturemanager'))\n"
              "script_id = rm:GetResource(script_index + 0.9)\n"
              "none_index = rm:GetResourceIndex('nolabel')\n"
              "none_id = rm:GetResource(999)\n"
              "none_name = rm:GetResourceName(-1)\n"
              "none_type = rm:GetResourceType(1e300)\n"
              "by_type = rm:GetResourceByType(16)\n"
              "video = type(rm:GetVideoMan())\n"
              "local tm = rm:GetTextureMan()\n"
              "tex_count = tm:GetTextureCount()\n"
              "default_id = tm:GetTextureZEId('DEFAULT')\n"
              "empty_id = tm:GetTextureZEId('')\n"
              "missing_id = tm:GetTextureZEId('nosuch')\n"
              "gl_default = tm:GetGLId(default_id)\n"
              "valid_default = tm:ValidTexture(default_id)\n"
              "valid_bad = tm:ValidTexture(-1)\n"
              "gl_bad = tm:GetGLId(99999)\n"
              "buf_none = tm:GetTextureBuffer('/frames', 0, '')\n"
              "buf_new = tm:GetTextureBuffer('/frames', 1, '')\n"
              "buf_again = tm:GetTextureBuffer('/FRAMES', 0, '')\n"
              "tm:AddTexture('x')\n"
              "local own = zeLuaResourceManager()\n"
              "own_count = own:GetResourceCount()\n"
              "own_id = own:GetResource(0)\n"
              "own_index = own:GetResourceIndex('scriptmanager')\n"
              "own_name = own:GetResourceName(0)\n"
              "own_type = own:GetResourceType(0)\n"
              "own_tm = own:GetTextureMan()\n");
    EXPECT_EQ(lua_gettop(zeScript::mvm()), top);

    zeTextureManager* textures = m_Manager.GetTextureMan();
    ASSERT_NE(textures, nullptr);
    // Index and id are asked from the C++ side, so the test does not depend on the order in which
    // the managers are added.
    const int scriptIndex = m_Manager.GetResourceIndex("scriptmanager");
    const int defaultId = textures->GetTextureZEId("default", 0, false);
    // A missing texture gives -1, and without this check two failed lookups would count as equal.
    ASSERT_GE(defaultId, 0);
    EXPECT_EQ(Global("this_is_probe"), "true");
    EXPECT_EQ(Global("tables_differ"), "true");
    EXPECT_EQ(Global("count"), std::to_string(m_Manager.Resources().Count()));
    EXPECT_EQ(Global("script_index"), std::to_string(scriptIndex));
    EXPECT_EQ(Global("script_type"), "16");
    EXPECT_EQ(Global("script_name"), "scriptmanager");
    EXPECT_EQ(Global("texture_label"), "texturemanager");
    // The script asked with script_index + 0.9; the fraction is cut off, not rounded, so it still
    // gets the script manager.
    EXPECT_EQ(Global("script_id"), std::to_string(m_Manager.GetResource(scriptIndex)->GetId()));
    EXPECT_EQ(Global("none_index"), "-1");
    EXPECT_EQ(Global("none_id"), "-1");
    EXPECT_EQ(Global("none_name"), "");
    EXPECT_EQ(Global("none_type"), "0");
    EXPECT_EQ(Global("by_type"), "-1");
    EXPECT_EQ(Global("video"), "table");
    EXPECT_EQ(Global("tex_count"), std::to_string(textures->GetTextureCount()));
    // The script asked for 'DEFAULT' and C++ for "default": texture names are matched without
    // regard to case.
    EXPECT_EQ(Global("default_id"), std::to_string(defaultId));
    // The complaint comes back as the result and not as a Lua error, so the script runs on. A
    // caller that expects a number has to check the type.
    EXPECT_EQ(Global("empty_id"),
              "zeLuaTextureManager::GetTextureZEId > first parameter cannot be empty");
    EXPECT_EQ(Global("missing_id"), "-1");
    EXPECT_EQ(Global("gl_default"), std::to_string(textures->GetGLId(defaultId)));
    // Equality alone would also hold if both sides answered 0, the answer for a bad id.
    EXPECT_NE(Global("gl_default"), "0");
    EXPECT_EQ(Global("valid_default"), "1");
    EXPECT_EQ(Global("valid_bad"), "0");
    EXPECT_EQ(Global("gl_bad"), "0");
    // The second argument decides whether a missing buffer is made: with 0 the unknown folder
    // gives -1, with 1 it becomes buffer 0, and the third call finds that same buffer although the
    // folder is written in capitals.
    EXPECT_EQ(Global("buf_none"), "-1");
    EXPECT_EQ(Global("buf_new"), "0");
    EXPECT_EQ(Global("buf_again"), "0");
    // Three calls, but one buffer.
    EXPECT_EQ(textures->GetTextureBufferCount(), 1u);
    EXPECT_EQ(Global("own_count"), "0");
    EXPECT_EQ(Global("own_id"), "-1");
    EXPECT_EQ(Global("own_index"), "-1");
    EXPECT_EQ(Global("own_name"), "");
    EXPECT_EQ(Global("own_type"), "0");
    EXPECT_EQ(Global("own_tm"), "nil");

    // The wrappers log their lua_State as a decimal number, so the address is turned into text the
    // same way. It also shows that they were constructed on the main state.
    const std::string address =
        std::to_string(reinterpret_cast<intptr_t>(static_cast<lua_State*>(zeScript::mvm())));
    const auto lines = TakeLog();
    // One wrapper for one successful GetTextureMan; the call on the script's own manager gave nil
    // and constructed nothing.
    EXPECT_EQ(CountLogged(lines, "zeLuaTextureManager > constructor L: " + address), 1);
    // This one is the script's own zeLuaResourceManager(). The two GetResourceManager calls add no
    // line, because they hand out new tables for the wrapper that already exists.
    EXPECT_EQ(CountLogged(lines, "zeLuaResourceManager constructor > L: " + address), 1);
    EXPECT_EQ(CountLogged(lines, "zeLuaTextureManager::AddTexture > TODO implement L: " + address),
              1);

    // The texture manager's wrapper belongs to the interpreter: collected
    // once the script lets go of it; the resource manager's stays.
    testing::internal::CaptureStdout();
    // The wrappers were held by locals of the script, which ended with it. A full collection runs
    // the finalizers of dead objects, and their memory is freed in a later cycle.
    lua_gc(zeScript::mvm(), LUA_GCCOLLECT, 0);
    lua_gc(zeScript::mvm(), LUA_GCCOLLECT, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Cleaning up a zeLuaTextureManager."), std::string::npos) << out;
    // The wrapper cleaned up here is the script's own; the one held by the script manager is
    // checked next and must survive.
    EXPECT_NE(out.find("Cleaning up a zeLuaResourceManager."), std::string::npos) << out;
    ASSERT_NE(m_Manager.GetScriptMan()->GetLuaResourceManager(), nullptr);
    EXPECT_EQ(m_Manager.GetScriptMan()->GetLuaResourceManager()->Get(), &m_Manager);
}

TEST_F(ScriptManagerGL, TextureWrapperWithoutManagerAnswersWithTexts)
{
    lua_State* L = zeScript::mvm();
    // The wrapper is handed over to the interpreter, which deletes it when it is collected, so the
    // test must not. It is left on top of the stack, where lua_setglobal takes it. No texture
    // manager is ever set on it.
    zeLuna<zeLuaTextureManager>::createOwned(L, new zeLuaTextureManager(L));
    lua_setglobal(L, "lonely");
    // The arguments are valid ones, so the missing manager is the sole reason for the answers.
    // Clearing the global at the end lets the collector have the wrapper.
    LoadProbe("t_count = lonely:GetTextureCount()\n"
              "t_id = lonely:GetTextureZEId('default')\n"
              "t_buffer = lonely:GetTextureBuffer('x', 1, '')\n"
              "t_gl = lonely:GetGLId(0)\n"
              "t_valid = lonely:ValidTexture(0)\n"
              "t_add = lonely:DeleteTexture(0)\n"
              "lonely = nil");
    // Pairs each global with the method that filled it, since the expected text differs in the
    // method name alone.
    const struct
    {
        const char* global;
        const char* method;
    } answers[] = {{"t_count", "GetTextureCount"},
                   {"t_id", "GetTextureZEId"},
                   {"t_buffer", "GetTextureBuffer"},
                   {"t_gl", "GetGLId"},
                   {"t_valid", "ValidTexture"}};
    for (const auto& a : answers)
        EXPECT_EQ(Global(a.global),
                  std::string("zeLuaTextureManager::") + a.method + " > no m_pTextureMan pointer");
    // DeleteTexture has no such text and leaves nil.
    EXPECT_EQ(Global("t_add"), "nil");
}

TEST_F(ScriptManagerGL, ScriptsReachTheVideoAndSoundManagersAndTheirBuffers)
{
    // The video manager again, now with a circular buffer and a folder of
    // one picture feeding one buffer.
    std::filesystem::create_directories(m_Data + "/pics");
    // The folder's one file is no picture: it counts as a file (path_files is 1) but not as a
    // processed image (path_images is 0).
    zetest::WriteFile(m_Data + "/pics/readme.txt", "no picture");
    // Builds the value list of a config parameter. Items made of digits alone are marked NUM and
    // the rest TXT, so "16" is a number and "LIVEIN0" a text; the check for emptiness keeps an
    // empty item from passing as a number.
    auto val = [](const std::vector<std::string>& items)
    {
        std::string v = "<VAL>";
        for (const std::string& i : items)
            v += D(i, !i.empty() && i.find_first_not_of("0123456789") == std::string::npos ? "NUM"
                                                                                           : "TXT");
        return v + "</VAL>";
    };
    // The "4" in the first list is the frame count the script reads back from the ring, and "pics"
    // in the second is the folder it reads back as the path.
    zetest::WriteFile(
        m_Data + "/video.cfg",
        zetest::ConfigFile("videomanager", Param("circularbuffer", "TEXT",
                                                 val({"LIVEIN0", "ring", "JPG", "4", "16", "16",
                                                      "0", "0", "16", "16"})) +
                                               Param("videobuffer", "TEXT",
                                                     val({"pics", "vb", "PNG", "16", "16", "0", "0",
                                                          "16", "16", "0", "0", "0"}))));
    zeVideoManager* video = m_Manager.GetVideoMan();
    ASSERT_NE(video, nullptr);
    // The manager was already set up by the resource manager, so it is finished before Init reads
    // the new config name.
    video->Finish();
    video->SetConfigName("video");
    ASSERT_TRUE(video->Init());
    ASSERT_EQ(video->GetCircularVideoBufferCount(), 1);
    video->SetId(3);
    // The updates come before the script, which expects the folder to be completed by then.
    video->Update(nullptr);
    video->Update(nullptr);
    // Empties the log, so that the constructor counts at the end cover the script alone.
    TakeLog();

    // Index 0.7 is cut to 0, while 1 and -1 lie outside the single entry and give nil. Pausing
    // leaves IsRecording true and stopping makes it false. StartRecording(2) sets the position to
    // 2; with four frames, 9 is out of range and the position stays 2. The extra parentheses
    // inside type() force exactly one value, as type raises an error when it gets none.
    LoadProbe("local rm = this:GetResourceManager()\n"
              "local vm = rm:GetVideoMan()\n"
              "rings = vm:GetCircularVideoBufferCount()\n"
              "paths = vm:GetVideoBufferPathCount()\n"
              "buffers = vm:GetVideoBufferCount()\n"
              "none_ring = type((vm:GetCircularVideoBuffer(1)))\n"
              "none_path = type((vm:GetVideoBufferPath(-1)))\n"
              "local ring = vm:GetCircularVideoBuffer(0.7)\n"
              "frames = ring:GetFrameCount()\n"
              "recording = ring:IsRecording()\n"
              "ring:PauseRecording()\n"
              "paused = ring:IsRecording()\n"
              "ring:StopRecording()\n"
              "stopped = ring:IsRecording()\n"
              "ring:StartRecording(2)\n"
              "position = ring:GetRecordPosition()\n"
              "ring:StartRecording(9)\n"
              "position_kept = ring:GetRecordPosition()\n"
              "ring:ContinueRecording()\n"
              "local vb = vm:GetVideoBuffer(0)\n"
              "vb_frames = vb:GetFrameCount()\n"
              "local path = vm:GetVideoBufferPath(0)\n"
              "path_name = path:GetPath()\n"
              "path_files = path:GetTotalFiles()\n"
              "path_images = path:GetImagesProcessed()\n"
              "path_done = path:LoadCompleted()\n"
              "local sm = rm:GetSoundMan()\n"
              "sounds = sm:GetSoundCount()\n"
              "sound = type((sm:GetSound(0)))\n"
              "local own = zeLuaResourceManager()\n"
              "own_vm = type((own:GetVideoMan()))\n"
              "own_sm = type((own:GetSoundMan()))\n");
    // Values are compared as text, because Global turns numbers and booleans into strings.
    const struct
    {
        const char* global;
        std::string value;
    } answers[] = {
        {"rings", "1"},        {"paths", "1"},      {"buffers", "1"},       {"none_ring", "nil"},
        {"none_path", "nil"},  {"frames", "4"},     {"recording", "true"},  {"paused", "true"},
        {"stopped", "false"},  {"position", "2"},   {"position_kept", "2"}, {"vb_frames", "0"},
        {"path_name", "pics"}, {"path_files", "1"}, {"path_images", "0"},   {"path_done", "1"},
        {"sounds", "0"},       {"sound", "nil"},    {"own_vm", "nil"},      {"own_sm", "nil"},
    };
    // The global's name is added to the message, since all rows fail on the same source line.
    for (const auto& a : answers)
        EXPECT_EQ(Global(a.global), a.value) << a.global;
    // Asked directly in C++, the buffer shows the state the script left, so the Lua wrapper works
    // on the real buffer and not on a copy.
    zeCircularVideoBuffer* ring = video->GetCircularVideoBuffer(0);
    EXPECT_TRUE(ring->IsRecording());
    EXPECT_EQ(ring->GetRecordPosition(), 2);
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(CountLogged(log, "zeLuaVideoManager constructor > L: "), 1);
    EXPECT_EQ(CountLogged(log, "zeLuaSoundManager > constructor L: "), 1);
    // Two rings were asked for, but index 1 gave nil without constructing a wrapper.
    EXPECT_EQ(CountLogged(log, "zeLuaCircularVideoBuffer constructor > L: "), 1);
    EXPECT_EQ(CountLogged(log, "zeLuaCircularVideoBuffer::StopRecording > L: "), 1);
    // The same holds for the paths: -1 constructs nothing, 0 constructs one.
    EXPECT_EQ(CountLogged(log, "zeLuaVideoBufferPath constructor > L: "), 1);
}

} // namespace
