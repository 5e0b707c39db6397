// The editor's console on a running project, driven through the action chain
// from the main window: opening, closing, creating and saving projects; the
// timer loop and its log forwarding; parameters and values; adding,
// duplicating, moving, deleting and importing objects.

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeParam.h"
#include "foundation/zeDebug.h"
#include "resources/zeDataManager.h"
#include "foundation/zeTimer.h"
#include "render/zeRenderManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_editor_rig.h"
#include "ze_osc_loopback.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// What the test plug-ins record (a "Draw <label> ..." line per frame of an
// effect) goes to this function while a test sets it.
std::function<void(const std::string&)> s_Record;
} // namespace

extern "C" void zeConsoleTestRecord(const char* line)
{
    if (s_Record)
        s_Record(line);
}

class ConductorConsole : public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override
    {
        for (const char* name :
             {"e1", "e2", "e3", "e4", "e5", "d1", "r1", "m1", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        lists["devices"] = {{"consoletestdevice", "d1", "d1"}};
        lists["resources"] = {{"consoletestresource", "r1", "r1"}};
        lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1", "K1"},
                           {"consoletesteffect", "e2", "e2", "0", "1", "K2"},
                           {"consoletesteffect", "e3", "e3", "0", "1", "K3"},
                           {"consoletesteffect", "e4", "e4", "0", "1", "K4"},
                           {"consoletesteffect", "e5", "e5", "0", "1", "K5"}};
        lists["mastereffect"] = {{"consoletestmaster", "m1", "m1", "0", "1"}};
        WriteProject();
    }

    // The object's descriptor as the console lists it.
    zeZobDescriptor Zob(const std::string& label)
    {
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (label == static_cast<const char*>(zobs[i].m_ZobDefinition.GetLabelName()))
                return zobs[i];
        ADD_FAILURE() << "no object " << label;
        return zeZobDescriptor();
    }

    // Sub-value `sub` of every entry of a project list, in memory.
    std::vector<std::string> Entries(const char* list, int sub = 2)
    {
        std::vector<std::string> texts;
        zeConfig& config = console->GetConfig();
        const int p = config.GetParamIndex(list);
        for (int i = 0; p >= 0 && i < config.GetValuesCount(p); i++)
            texts.push_back(
                static_cast<const char*>(config.GetValue(p, i).GetSubValue(sub).Text()));
        return texts;
    }

    // The labels of the effects the scene's file lists.
    std::vector<std::string> SceneChildren(const std::string& scene)
    {
        std::vector<std::string> labels;
        zeConfig config;
        if (config.LoadConfig((data + "/" + scene + ".cfg").c_str()) != 0)
            return labels;
        const int p = config.GetParamIndex("effect");
        for (int i = 0; p >= 0 && i < config.GetValuesCount(p); i++)
            labels.push_back(static_cast<const char*>(config.GetValue(p, i).GetSubValue(2).Text()));
        return labels;
    }

    zeZobDescriptor NewDescriptor(const char* plugin, const char* label, zeZelvanObjectType type)
    {
        zeZobDefinition d;
        d.SetName(plugin);
        d.SetConfigName(label);
        d.SetLabelName(label);
        d.SetType(type);
        d.SetActivate(true);
        return zeZobDescriptor(Project(), d);
    }
};

TEST_F(ConductorConsole, OpensRunsClosesCreatesAndSavesProjects)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(frame->GetShownProject().m_State, ZE_PROJECT_OPEN);
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    EXPECT_STREQ(frame->GetProject().m_FullPath, (data + "/project.zel").c_str());
    // One value notice per parameter of the six effects.
    int parameters = 0;
    zeZobDescriptors zobs = frame->GetZobDescriptors();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        if (zobs[i].m_ZobDefinition.GetType() <= ZE_ZOB_MASTEREFFECT)
            parameters += static_cast<int>(frame->GetParameterDescriptors(zobs[i]).Count());
    EXPECT_GE(parameters, 6);
    EXPECT_EQ(frame->GetValueUpdates(), parameters);
    EXPECT_TRUE(console->IsTimerRunning());

    // The loop runs on the timer and forwards the library's log lines.
    zeAbstract::ZEDebug2->Push("   an ERROR line  ");
    zeAbstract::ZEDebug2->Push("Error! only the prefix");
    zeAbstract::ZEDebug2->Push("   ");
    ASSERT_TRUE(Pump([this]() { return LogText().find("only the prefix") != std::string::npos; }));
    EXPECT_NE(Errors().find("an ERROR line\n"), std::string::npos);
    EXPECT_EQ(Errors().find("only the prefix"), std::string::npos);

    // Opening again closes first: state 1 for the old project, then 0.
    const int updates = frame->GetProjectUpdates();
    ASSERT_TRUE(Open());
    EXPECT_EQ(frame->GetProjectUpdates(), updates + 2);
    EXPECT_EQ(frame->CloseProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(frame->GetShownProject().m_State, ZE_PROJECT_CLOSED);
    EXPECT_EQ(frame->CloseProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(frame->GetProjectUpdates(), updates + 3);

    // A new project over an existing file is refused and the file is kept.
    const auto before = fs::file_size(project);
    EXPECT_EQ(frame->NewProject(Project()), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(fs::file_size(project), before);
    EXPECT_NE(Errors().find("An error ocurred while creating zel file"), std::string::npos);
    zeProjectDescriptor fresh;
    fresh.Set((data + "/").c_str(), "fresh.zel");
    EXPECT_EQ(frame->NewProject(fresh), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(fs::exists(data + "/fresh.zel"));
    EXPECT_STREQ(frame->GetProject().m_FileName, "fresh.zel");
    EXPECT_EQ(frame->SaveProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(prompts.asked.back(), "Message: Project saved succesfully.");

    // A project that cannot be read stays in the opening state.
    zeProjectDescriptor missing;
    missing.Set((data + "/").c_str(), "missing.zel");
    prompts.asked.clear();
    EXPECT_EQ(frame->OpenProject(missing), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPENING);
    EXPECT_NE(Errors().find("Couldn't init Console with current project"), std::string::npos);
    // The user is told why at once, in a box and in the log, without a loop
    // step (none runs without a project).
    ASSERT_EQ(prompts.asked.size(), 1u);
    const std::string why = prompts.asked[0];
    EXPECT_EQ(why.rfind("Error!: Couldn't open the project " + data + "/missing.zel:\n", 0), 0u)
        << why;
    EXPECT_NE(why.find("missing.zel doesn't exists"), std::string::npos) << why;
    EXPECT_NE(LogText().find("missing.zel doesn't exists"), std::string::npos);
}

TEST_F(ConductorConsole, ParametersAndValuesOfAnObject)
{
    ASSERT_TRUE(Open());
    zeParameterDescriptors all = frame->GetParameterDescriptors(Zob("e2"));
    ASSERT_GE(all.Count(), 1u);
    zeParameterDescriptors params;
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        // Each definition carries its position, whatever the stored index.
        EXPECT_EQ(all[i].m_ParamDefinition.GetIndex(), i);
        if (std::string(all[i].m_ParamDefinition.GetName()) == "alpha")
            params.Add(all[i]);
    }
    ASSERT_EQ(params.Count(), 1u);
    zeValueDescriptors values = frame->GetValueDescriptors(params[0]);
    ASSERT_EQ(values.Count(), 3u);
    EXPECT_EQ(values[1].m_ValueIndex, 1);
    EXPECT_STREQ(frame->GetValue(values[1]).m_Value.GetSubValue(0).Text(), "0.5");
    // Each descriptor carries its value as stored.
    EXPECT_STREQ(values[2].m_Value.GetSubValue(0).Text(), "0.25");

    zeValueDescriptor added = values[0];
    added.m_Value = zeValue("0.75", "FUNCTION");
    EXPECT_EQ(frame->InsertValue(added), ZE_CONDUCTOR_STATUS_OK);
    zeParam& alpha = console->GetObjectByIdx(Zob("e2").m_ZobDefinition.GetZelvanId())
                         ->GetConfig()
                         .GetParam("alpha");
    EXPECT_EQ(alpha.GetValuesCount(), 4);
    EXPECT_EQ(alpha.GetIndexValue(), 3);
    EXPECT_EQ(frame->DeleteValue(values[0]), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(alpha.GetValuesCount(), 3);

    zeParameterDescriptor select = params[0];
    select.m_ValueIndex = 1;
    EXPECT_EQ(frame->SetParameter(select), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(alpha.GetIndexValue(), 1);
    zeValueDescriptor current(params[0], params[0].m_ParamDefinition.GetIndex(), -1);
    current.m_Value = zeValue("0.1", "FUNCTION");
    EXPECT_EQ(frame->SetValue(current), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_STREQ(alpha.GetValue(1).GetSubValue(0).Text(), "0.1");

    // A descriptor that names nothing: one lookup error, and the refusals.
    zeZobDescriptor nobody = NewDescriptor("consoletesteffect", "nobody", ZE_ZOB_EFFECT);
    EXPECT_EQ(frame->GetParameterDescriptors(nobody).Count(), 0u);
    EXPECT_NE(Errors().find("zeConductorConsole::GetObject pZOB is NULL > idx = -1 Label:nobody"),
              std::string::npos);
    zeValueDescriptor lost(zeParameterDescriptor(nobody, zeParamDefinition(), -1), 0, 0);
    EXPECT_EQ(frame->InsertValue(lost), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(frame->DeleteValue(lost), ZE_CONDUCTOR_STATUS_ERROR);
}

// A descriptor kept from before a deletion names a value that is gone: an
// edit or a deletion through it is refused, reported, and changes nothing
// (it would otherwise land on the parameter's current value).
TEST_F(ConductorConsole, AValueIndexThatNoLongerNamesAValueIsRefused)
{
    ASSERT_TRUE(Open());
    zeParameterDescriptors all = frame->GetParameterDescriptors(Zob("e2"));
    zeParameterDescriptor alpha;
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
        if (std::string(all[i].m_ParamDefinition.GetName()) == "alpha")
            alpha = all[i];
    zeValueDescriptors values = frame->GetValueDescriptors(alpha);
    ASSERT_EQ(values.Count(), 3u);
    zeParam& param = console->GetObjectByIdx(Zob("e2").m_ZobDefinition.GetZelvanId())
                         ->GetConfig()
                         .GetParam("alpha");
    ASSERT_EQ(frame->DeleteValue(values[1]), ZE_CONDUCTOR_STATUS_OK);
    ASSERT_EQ(param.GetValuesCount(), 2);
    auto text = [&param](int i)
    { return std::string(static_cast<const char*>(param.GetValue(i).GetSubValue(0).Text())); };
    const std::vector<std::string> before = {text(0), text(1)};
    const int updates = frame->GetValueUpdates();

    for (int stale : {2, 7, -2})
    {
        zeValueDescriptor edit = values[2];
        edit.m_ValueIndex = stale;
        edit.m_Value = zeValue("0.9", "FUNCTION");
        const size_t errors = Errors().size();
        EXPECT_EQ(frame->SetValue(edit), ZE_CONDUCTOR_STATUS_ERROR) << stale;
        EXPECT_NE(Errors().find("zeConductorConsole::SetValue > no value at index " +
                                    std::to_string(stale),
                                errors),
                  std::string::npos)
            << stale;
        EXPECT_EQ(frame->DeleteValue(edit), ZE_CONDUCTOR_STATUS_ERROR) << stale;
    }
    EXPECT_EQ(param.GetValuesCount(), 2);
    EXPECT_EQ((std::vector<std::string>{text(0), text(1)}), before);
    EXPECT_EQ(frame->GetValueUpdates(), updates);

    // The value now at that place, and the current one (-1), still take edits.
    zeValueDescriptor last = values[1];
    last.m_Value = zeValue("0.9", "FUNCTION");
    EXPECT_EQ(frame->SetValue(last), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(text(1), "0.9");
    zeValueDescriptor current(alpha, alpha.m_ParamDefinition.GetIndex(), -1);
    current.m_Value = zeValue("0.8", "FUNCTION");
    EXPECT_EQ(frame->SetValue(current), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(text(param.GetIndexValue()), "0.8");
}

namespace
{
// The first sub-value of value v of the object's "alpha".
std::string Alpha(zeZelvanObject* object, int v)
{
    if (object == nullptr)
        return "no object";
    return static_cast<const char*>(
        object->GetConfig().GetParam("alpha").GetValue(v).GetSubValue(0).Text());
}

// Value v of the object's "alpha" through the descriptor, to hold the text.
zeValueDescriptor AlphaEdit(zeConductorFrame* frame, const zeZobDescriptor& zob, int v,
                            const char* text)
{
    zeParameterDescriptors params = frame->GetParameterDescriptors(zob);
    for (int i = 0; i < static_cast<int>(params.Count()); i++)
        if (std::string(params[i].m_ParamDefinition.GetName()) == "alpha")
        {
            zeValueDescriptor value(params[i], i, v);
            value.m_Value = zeValue(text, "FUNCTION");
            return value;
        }
    ADD_FAILURE() << "no alpha";
    return zeValueDescriptor();
}
} // namespace

// Descriptors held by the windows while objects move: an object whose id
// and position changed is found by its label and file; a label that another
// object took over, or an id that another object took over, binds nothing.
TEST_F(ConductorConsole, AnObjectThatMovedIsFoundByItsLabelAndFile)
{
    ASSERT_TRUE(Open());
    zeZobDescriptor e2 = Zob("e2");
    const zeValueDescriptor edit = AlphaEdit(frame, e2, 1, "0.9");
    zeZobDescriptor d1 = Zob("d1");
    const int oldId = e2.m_ZobDefinition.GetZelvanId();

    // e4 to the front: e2's id now names e1.
    ASSERT_EQ(frame->MoveZob(Zob("e4"), 0), ZE_CONDUCTOR_STATUS_OK);
    ASSERT_STREQ(console->GetObjectByIdx(oldId)->GetLabelName(), "e1");
    zeZelvanObject* found = console->GetObject(e2);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetLabelName(), "e2");
    EXPECT_EQ(frame->SetValue(edit), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(Alpha(found, 1), "0.9");
    EXPECT_EQ(Alpha(console->GetObjectByIdx(oldId), 1), "0.5");
    // A device at another position likewise.
    zeZobDescriptor movedDevice = d1;
    movedDevice.m_ZobDefinition.SetConsoleValueIndex(5);
    ASSERT_NE(console->GetObject(movedDevice), nullptr);
    EXPECT_STREQ(console->GetObject(movedDevice)->GetLabelName(), "d1");

    // e2's label on another file (e2 gone, a new object under its label):
    // neither the object under that label nor the one at the old id.
    zeZobDescriptor other = e2;
    other.m_ZobDefinition.SetConfigName("e3");
    const size_t errors = Errors().size();
    EXPECT_EQ(console->GetObject(other), nullptr);
    EXPECT_NE(Errors().find("pZOB is NULL > idx = ", errors), std::string::npos);
    zeValueDescriptor lost = edit;
    lost.m_ParameterDescriptor.m_ZobDescriptor = other;
    lost.m_Value = zeValue("0.1", "FUNCTION");
    frame->SetValue(lost);
    for (const char* label : {"e1", "e2", "e3", "e4", "e5"})
        EXPECT_NE(Alpha(console->GetObject(Zob(label)), 1), "0.1") << label;

    // Renaming keeps finding the object at its place, label and file new.
    zeZobDescriptor renamed = Zob("e3");
    renamed.m_ZobDefinition.SetLabelName("e3b");
    renamed.m_ZobDefinition.SetConfigName("e3b");
    EXPECT_EQ(frame->SaveZob(renamed), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(fs::exists(data + "/e3b.cfg"));
    EXPECT_EQ(Entries("effect"), (std::vector<std::string>{"e4", "e1", "e2", "e3b", "e5"}));
}

// After another project opened, a descriptor of the first one names none of
// its objects, though the same ids are there: edits through it go nowhere.
TEST_F(ConductorConsole, ADescriptorOfAnotherProjectNamesNoObject)
{
    ASSERT_TRUE(Open());
    const zeValueDescriptor edit = AlphaEdit(frame, Zob("e2"), 0, "0.9");
    fs::copy_file(project, data + "/other.zel");
    zeProjectDescriptor other;
    other.Set((data + "/").c_str(), "other.zel");
    ASSERT_EQ(frame->OpenProject(other), ZE_CONDUCTOR_STATUS_OK);

    const size_t errors = Errors().size();
    EXPECT_EQ(console->GetObject(edit.m_ParameterDescriptor.m_ZobDescriptor), nullptr);
    EXPECT_NE(Errors().find("e2 belongs to another project: " + data + "/project.zel", errors),
              std::string::npos);
    frame->SetValue(edit);
    EXPECT_EQ(frame->GetParameterDescriptors(edit.m_ParameterDescriptor.m_ZobDescriptor).Count(),
              0u);
    EXPECT_EQ(Alpha(console->GetObject(Zob("e2")), 0), "1");
    // The project's own descriptors, and one that names no project, find it.
    EXPECT_NE(console->GetObject(Zob("e2")), nullptr);
    zeZobDescriptor bare = Zob("e2");
    bare.m_ProjectDescriptor = zeProjectDescriptor();
    EXPECT_NE(console->GetObject(bare), nullptr);
}

TEST_F(ConductorConsole, NewDuplicateMoveAndDeleteKeepTheProjectInStep)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(frame->NewZob(NewDescriptor("consoletesteffect", "e6", ZE_ZOB_EFFECT)),
              ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(fs::exists(data + "/e6.cfg"));
    zeConfig& config = console->GetConfig();
    const int p = config.GetParamIndex("effect");
    zeValue& entry = config.GetValue(p, 5);
    ASSERT_EQ(entry.GetSubValueCount(), 6);
    const char* expected[] = {"consoletesteffect", "e6", "e6", "0", "1", ""};
    for (int i = 0; i < 6; i++)
        EXPECT_STREQ(entry.GetSubValue(i).Text(), expected[i]) << i;
    EXPECT_TRUE(console->IsTimerRunning());

    // A copy under the first free file and label.
    EXPECT_EQ(frame->DuplicateZob(Zob("e1")), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(fs::exists(data + "/e11.cfg"));
    EXPECT_EQ(Entries("effect").back(), "e11");

    // The third moves to the front, its key with it.
    EXPECT_EQ(frame->MoveZob(Zob("e3"), 0), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(Entries("effect"),
              (std::vector<std::string>{"e3", "e1", "e2", "e4", "e5", "e6", "e11"}));
    EXPECT_EQ(Entries("effect", 5),
              (std::vector<std::string>{"K3", "K1", "K2", "K4", "K5", "", "K1"}));
    zeEffectsArray& effects = console->GetEffectManager().Effects();
    EXPECT_STREQ(effects.Get(0)->GetLabelName(), "e3");
    EXPECT_EQ(Zob("e3").m_ZobDefinition.GetZobIndex().GetValueIndex(), 0);

    // The third of the list goes; what follows moves up.
    EXPECT_EQ(frame->DeleteZob(Zob("e2")), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(Entries("effect"), (std::vector<std::string>{"e3", "e1", "e4", "e5", "e6", "e11"}));
    EXPECT_EQ(Entries("effect", 5), (std::vector<std::string>{"K3", "K1", "K4", "K5", "", "K1"}));
    EXPECT_EQ(frame->DeleteZob(NewDescriptor("consoletesteffect", "gone", ZE_ZOB_EFFECT)),
              ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_TRUE(console->IsTimerRunning());

    // Resources keep their order.
    EXPECT_EQ(frame->MoveZob(Zob("r1"), 0), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_TRUE(Pump(
        [this]()
        {
            return Errors().find("Sorry. Changing order of resources is not allowed yet.") !=
                   std::string::npos;
        }));
}

TEST_F(ConductorConsole, SavingTheProjectWritesItsScenesAndMovesStayOutOfThem)
{
    WriteConfig("stage",
                ConfigFile("scene", Param("effect", "ZELVANOBJECT",
                                          "<VAL>" + D("consoletesteffect") + D("e5") + D("inner") +
                                              D("0", "INT") + D("1", "INT") + "</VAL>")));
    lists["effect"].push_back({"scene", "stage", "stage", "0", "1"});
    WriteProject();
    ASSERT_TRUE(Open());
    const auto sceneChildren = [this]() { return SceneChildren("stage"); };
    ASSERT_EQ(Zob("inner").m_ZobDefinition.GetZelvanFatherId(),
              Zob("stage").m_ZobDefinition.GetZelvanId());

    // A child added inside the scene is in the scene's file once the project
    // is saved.
    EXPECT_EQ(console->AddChildZob(NewDescriptor("consoletesteffect", "kid", ZE_ZOB_EFFECT),
                                   Zob("stage")),
              ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(frame->SaveProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(sceneChildren(), (std::vector<std::string>{"inner", "kid"}));

    // A move inside a scene, or into one, is refused and changes nothing.
    const std::vector<std::string> before = Entries("effect");
    zeZobDescriptor into = Zob("e1");
    into.m_ZobDefinition.SetZelvanFatherId(Zob("stage").m_ZobDefinition.GetZelvanId());
    for (const zeZobDescriptor& zob : {Zob("inner"), Zob("kid"), into})
    {
        SCOPED_TRACE(static_cast<const char*>(zob.m_ZobDefinition.GetLabelName()));
        EXPECT_EQ(frame->MoveZob(zob, 1), ZE_CONDUCTOR_STATUS_ERROR);
        EXPECT_EQ(frame->MoveZob(zob, 0), ZE_CONDUCTOR_STATUS_ERROR);
        EXPECT_EQ(Entries("effect"), before);
        EXPECT_STREQ(console->GetEffectManager().Effects().Get(0)->GetLabelName(), "e1");
        EXPECT_STREQ(console->GetEffectManager().Effects().Get(1)->GetLabelName(), "e2");
    }
    EXPECT_NE(Errors().find("Sorry. Changing order of objects inside a scene is not allowed yet "
                            "(inner)."),
              std::string::npos);
    EXPECT_TRUE(console->IsTimerRunning());
    EXPECT_EQ(frame->SaveProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(sceneChildren(), (std::vector<std::string>{"inner", "kid"}));
}

// A scene inside a scene: saving the project, or the inner scene itself,
// writes the inner scene's file before the project counts as saved, or what
// was added inside it would be lost without a question.
TEST_F(ConductorConsole, SavingWritesTheFilesOfNestedScenes)
{
    const auto entry = [](const char* plugin, const char* name)
    { return "<VAL>" + D(plugin) + D(name) + D(name) + D("0", "INT") + D("1", "INT") + "</VAL>"; };
    WriteConfig("deep", ConfigFile("scene", Param("effect", "ZELVANOBJECT",
                                                  entry("consoletesteffect", "e5"))));
    WriteConfig("stage",
                ConfigFile("scene", Param("effect", "ZELVANOBJECT", entry("scene", "deep"))));
    lists["effect"].push_back({"scene", "stage", "stage", "0", "1"});
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(Zob("deep").m_ZobDefinition.GetZelvanFatherId(),
              Zob("stage").m_ZobDefinition.GetZelvanId());

    const struct
    {
        const char* kid;
        std::function<int()> save;
    } ways[] = {{"kid1", [this]() { return frame->SaveProject(); }},
                {"kid2", [this]() { return frame->SaveZob(Zob("deep")); }}};
    std::vector<std::string> children = {"e5"};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.kid);
        ASSERT_EQ(console->AddChildZob(NewDescriptor("consoletesteffect", way.kid, ZE_ZOB_EFFECT),
                                       Zob("deep")),
                  ZE_CONDUCTOR_STATUS_OK);
        children.push_back(way.kid);
        EXPECT_TRUE(console->IsProjectChanged());
        EXPECT_EQ(way.save(), ZE_CONDUCTOR_STATUS_OK);
        EXPECT_EQ(SceneChildren("deep"), children);
        EXPECT_FALSE(console->IsProjectChanged());
    }
}

#ifdef ZE_TEST_RUN_DIR
namespace
{
// The particles' shipped file, as the data folder of a project holds it.
std::string ShippedParticles()
{
    return ReadFile(std::string(ZE_TEST_RUN_DIR) + "/data/effects/particles.cfg");
}
} // namespace

// A project of the shipped particles effect alone, open.
class ParticlesConsole : public ConductorConsole
{
protected:
    void SetUp() override
    {
        fs::create_directories(modules.Dir().path() / "effects");
        fs::copy_file(std::string(ZE_TEST_RUN_DIR) + "/plugins/effects/plainswarm.so",
                      modules.Dir().path() / "effects" / "plainswarm.so");
        WriteFile(data + "/particles.cfg", ShippedParticles());
        lists.clear();
        lists["effect"] = {{"plainswarm", "particles", "particles", "0", "1"}};
        WriteProject();
        ASSERT_TRUE(Open());
    }

    // The current value of a parameter of the particles.
    zeValueDescriptor Current(const char* name)
    {
        zeParameterDescriptors all = frame->GetParameterDescriptors(Zob("particles"));
        for (int i = 0; i < static_cast<int>(all.Count()); i++)
            if (std::string(all[i].m_ParamDefinition.GetName()) == name)
                return frame->GetValue(
                    zeValueDescriptor(all[i], all[i].m_ParamDefinition.GetIndex(), -1));
        ADD_FAILURE() << "no parameter " << name;
        return zeValueDescriptor();
    }

    // Runs loop steps, each after the particles' emission period, and
    // answers how many pixels of the frame are lit.
    int LitAfter(int steps)
    {
        frame->GetHandle();
        frame->SetView(0, 0, 64, 64);
        for (int i = 0; i < steps; i++)
        {
            wxMilliSleep(12);
            console->ConsoleLoop();
        }
        std::vector<unsigned char> pixels(64 * 64 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30 ? 1 : 0;
        return lit;
    }
};

// Saving the particles' shipped file after an edit of alpha changes the
// alpha line only: every other parameter, the outlet's empty value
// included, is written back as it was read.
TEST_F(ParticlesConsole, SavingAnObjectChangesOnlyTheEditedLineOfItsFile)
{
    const std::string shipped = ShippedParticles();
    ASSERT_NE(shipped.find("<PARAM name=\"outlet\" type=\"OUTLET\">"), std::string::npos);
    zeValueDescriptor alpha = Current("alpha");
    alpha.m_Value = zeValue("0.5", "FUNCTION");
    ASSERT_EQ(frame->SetValue(alpha), ZE_CONDUCTOR_STATUS_OK);
    ASSERT_EQ(frame->SaveZob(Zob("particles")), ZE_CONDUCTOR_STATUS_OK);

    std::string expected = shipped;
    const std::string line = "<D type=\"FUNCTION\">1.0</D>";
    const size_t at = expected.find(line, expected.find("<PARAM name=\"alpha\""));
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, line.size(), "<D type=\"FUNCTION\">0.5</D>");
    EXPECT_EQ(ReadFile(data + "/particles.cfg"), expected);
}

// A width typed out of range is warned of at every edit, and the 9 typed
// afterwards draws again: the particles born one after another across the
// wide grid had left the linear births beyond the end of the small one.
TEST_F(ParticlesConsole, AWidthOutOfRangeIsWarnedOfAndARightOneDrawsAgain)
{
    frame->Play();
    ASSERT_GT(LitAfter(30), 0);
    const auto setWidth = [this](int side)
    {
        zeValueDescriptor width = Current("width");
        width.m_Value.GetSubValue(0).SetInt(side);
        EXPECT_EQ(frame->SetValue(width), ZE_CONDUCTOR_STATUS_OK);
    };
    // As typed: 9999999999999999999, then one more 9, both stored as the
    // largest int.
    for (int i = 0; i < 2; i++)
    {
        setWidth(2147483647);
        LitAfter(75);
    }
    const std::string warning = "width 2147483647 out of range 0 ... 512, using 512";
    ASSERT_TRUE(Pump(
        [&]()
        {
            const std::string log = LogText();
            const size_t first = log.find(warning);
            return first != std::string::npos &&
                   log.find(warning, first + warning.size()) != std::string::npos;
        }))
        << LogText();
    // "nan" reads as 0, then 9.
    setWidth(0);
    LitAfter(5);
    setWidth(9);
    EXPECT_TRUE(Pump([this]() { return LitAfter(1) > 0; }));
}
#endif

TEST_F(ConductorConsole, ImportAsksBeforeReplacingTheProjectsFile)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(frame->ImportZob((dir.path() / "none.cfg").string().c_str()),
              ZE_CONDUCTOR_STATUS_MISSING);
    EXPECT_NE(Errors().find("Config filename " + (dir.path() / "none.cfg").string() +
                            " not found or corrupt."),
              std::string::npos);

    // An outside file of the same name as a project file.
    fs::create_directories(dir.path() / "outside");
    const std::string outside = (dir.path() / "outside" / "e4.cfg").string();
    WriteFile(outside,
              ConfigFile("consoletesteffect",
                         Param("alpha", "ALPHA", "<VAL>" + D("0.3", "FUNCTION") + "</VAL>")));
    const std::string before = ReadFile(data + "/e4.cfg");

    prompts.answers = {wxCANCEL};
    EXPECT_EQ(frame->ImportZob(outside.c_str()), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(ReadFile(data + "/e4.cfg"), before);
    ASSERT_GE(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0], "Warning!: Zelvan Object Config File already exists in your "
                                "project, overwrite it ?");
    EXPECT_EQ(prompts.asked[1], "Message: " + data + "/e4.cfg exists already, just importing.");

    prompts.answers = {wxOK};
    EXPECT_EQ(frame->ImportZob(outside.c_str()), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(ReadFile(data + "/e4.cfg"), ReadFile(outside));

    // A file that names no module found is refused, and nothing is copied.
    const std::string bad = (dir.path() / "outside" / "stranger.cfg").string();
    WriteFile(bad, ConfigFile("../../evil", ""));
    EXPECT_EQ(frame->ImportZob(bad.c_str()), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_FALSE(fs::exists(data + "/stranger.cfg"));

    // A file of a plug-in that is not there does not replace the project's
    // file of the same name: nothing is asked, copied or made.
    const std::string unknown = (dir.path() / "outside" / "e3.cfg").string();
    WriteFile(unknown, ConfigFile("nosuchplugin", ""));
    const std::string e3 = ReadFile(data + "/e3.cfg");
    prompts.asked.clear();
    prompts.answers = {wxOK};
    EXPECT_EQ(frame->ImportZob(unknown.c_str()), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(ReadFile(data + "/e3.cfg"), e3);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_NE(Errors().find("no plug-in nosuchplugin (class zeEffect): nothing imported"),
              std::string::npos);
}

TEST_F(ConductorConsole, ImportTakesTheKindFromThePluginTheFileNames)
{
    ASSERT_TRUE(Open());
    // Files carry their plug-in's own class as often as their kind's.
    fs::create_directories(dir.path() / "outside");
    std::string text = ConfigFile("consoletestpre", "");
    const std::string kindClass = "class=\"zeEffect\"";
    text.replace(text.find(kindClass), kindClass.size(), "class=\"zePreEffectConsoleTest\"");
    const std::string file = (dir.path() / "outside" / "wash.cfg").string();
    WriteFile(file, text);
    EXPECT_EQ(frame->ImportZob(file.c_str()), ZE_CONDUCTOR_STATUS_OK) << Errors();
    EXPECT_EQ(Entries("preeffect"), std::vector<std::string>{"wash"});
    EXPECT_EQ(Entries("preeffect", 0), std::vector<std::string>{"consoletestpre"});
    EXPECT_EQ(Zob("wash").m_ZobDefinition.GetType(), ZE_ZOB_PREEFFECT);
    EXPECT_TRUE(fs::is_regular_file(data + "/wash.cfg"));
}

namespace
{

// Whether this process can bind the UDP port (nobody else holds it).
bool PortFree(int port)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool free = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return free;
}

} // namespace

// The system's own OSC receiver: deleting it frees its port, and a receiver
// added again takes the same port.
TEST_F(ConductorConsole, DeletedReceiverFreesItsPortForANewOne)
{
    zeDataManager::GetModulesDir() = (std::string(ZE_TEST_RUN_DIR) + "/plugins").c_str();
    const int port = FreePort();
    const std::string value = "<VAL>" + D(std::to_string(port), "INT") + "</VAL>";
    WriteConfig("apiin",
                ConfigFile("oscreceiver", Param("hosts", "TEXT",
                                                "<VAL>" + D("127.0.0.1") +
                                                    D(std::to_string(port), "INT") + "</VAL>") +
                                              Param("port", "NUM", value)));
    lists.clear();
    lists["devices"] = {{"oscreceiver", "apiin", "zelvanapioscin"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Pump([&]() { return !PortFree(port); }));

    EXPECT_EQ(frame->DeleteZob(Zob("zelvanapioscin")), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(Pump([&]() { return PortFree(port); }));
    EXPECT_TRUE(Entries("devices").empty() ||
                Entries("devices") == std::vector<std::string>{"zelvanapioscout"});

    EXPECT_EQ(frame->NewZob(NewDescriptor("oscreceiver", "apiin", ZE_ZOB_IODEVICE)),
              ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(Pump([&]() { return !PortFree(port); }));
}

TEST_F(ConductorConsole, SavingUnderANewNameKeepsThePluginAndItsClass)
{
    ASSERT_TRUE(Open());
    zeZobDescriptor zob = Zob("e2");
    zob.m_ZobDefinition.SetConfigName("renamed");
    zob.m_ZobDefinition.SetName("someotherplugin");
    EXPECT_EQ(frame->SaveZob(zob), ZE_CONDUCTOR_STATUS_OK);
    zeConfig saved;
    ASSERT_EQ(saved.LoadConfig((data + "/renamed.cfg").c_str()), 0);
    EXPECT_STREQ(saved.GetObjectName(), "consoletesteffect");
    EXPECT_STREQ(Zob("e2").m_ZobDefinition.GetName(), "consoletesteffect");
    // The project's entry takes the new name, and the project file with the
    // project's save.
    EXPECT_EQ(Entries("effect", 1)[1], "renamed");
    EXPECT_TRUE(console->IsProjectChanged());
    ASSERT_EQ(frame->SaveProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_FALSE(console->IsProjectChanged());
    zeConfig projectFile;
    ASSERT_EQ(projectFile.LoadConfig(project.c_str()), 0);
    const int p = projectFile.GetParamIndex("effect");
    EXPECT_STREQ(projectFile.GetValue(p, 1).GetSubValue(1).Text(), "renamed");

    // A name outside the data folder is refused.
    zob.m_ZobDefinition.SetConfigName("../escaped");
    EXPECT_EQ(frame->SaveZob(zob), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_FALSE(fs::exists(dir.path() / "escaped.cfg"));
}

// An object's file, or the project's, that is a link to a device node (made
// like /dev/null), a FIFO or a folder is not replaced by the editor's save:
// the save fails, the user is told and the log says why, and the node stays
// what it was (the save used to make it a regular file and report success).
TEST_F(ConductorConsole, ASaveOverWhatIsNoRegularFileFailsAndSaysSo)
{
    ASSERT_TRUE(Open());
    IrregularFiles irregular;
    ASSERT_TRUE(irregular.Made());

    const std::string object = data + "/e2.cfg";
    const std::string kept = data + "/project.kept";
    fs::rename(project, kept);
    for (const auto& [target, type] : irregular.targets)
    {
        SCOPED_TRACE(target);
        const struct
        {
            std::string file;
            std::function<int()> save;
            const char* told; // the box the user sees; null: none
        } saves[] = {
            {object, [this]() { return frame->SaveZob(Zob("e2")); }, nullptr},
            {project, [this]() { return frame->SaveProject(); },
             "Error!: Failed to save project! Retry later."},
        };
        for (const auto& save : saves)
        {
            SCOPED_TRACE(save.file);
            const std::string old = save.file + ".old";
            if (fs::exists(save.file))
                fs::rename(save.file, old);
            fs::create_symlink(target, save.file);
            prompts.asked.clear();
            EXPECT_EQ(save.save(), ZE_CONDUCTOR_STATUS_ERROR);
            if (save.told != nullptr)
            {
                EXPECT_EQ(prompts.asked, std::vector<std::string>{save.told});
            }
            const std::string line =
                "zeConfig::SaveConfig > Error writing " + save.file + ": not a regular file";
            EXPECT_TRUE(Pump([&]() { return Errors().find(line) != std::string::npos; }))
                << Errors();
            struct stat st;
            ASSERT_EQ(lstat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, type);
            EXPECT_EQ(fs::read_symlink(save.file), target);
            fs::remove(save.file);
            if (fs::exists(old))
                fs::rename(old, save.file);
        }
    }
    EXPECT_TRUE(fs::is_empty(irregular.nodes / "folder"));

    // Back to files, both save.
    fs::rename(kept, project);
    EXPECT_EQ(frame->SaveZob(Zob("e2")), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(frame->SaveProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(fs::is_regular_file(object));
}

// A box raised from inside a loop step holds the steps until it is answered
// (a step never enters another); a box raised from outside one (a menu, a
// dialog, a page) leaves the show running: frames are drawn under it.
TEST_F(ConductorConsole, OnlyABoxRaisedInsideALoopStepHoldsTheSteps)
{
    ASSERT_TRUE(Open());
    int draws = 0;
    int drawsUnderTheBox = -1;
    bool askInsideAStep = false;
    zeSetConductorPromptAnswerer(
        [&](const wxString& text, const wxString&, long)
        {
            // The toolkit goes on dispatching (the timer fires) while the
            // box is up, as a real modal box does. Under the box raised from
            // outside, a frame is waited for (a loaded machine may take long
            // to draw one); under the one raised inside a step, none may come
            // in a second.
            const int before = draws;
            if (text == "outside")
                Pump([&]() { return draws > before; });
            else
                Pump([]() { return false; }, 1.0);
            drawsUnderTheBox = draws - before;
            return static_cast<int>(wxOK);
        });
    s_Record = [&](const std::string& line)
    {
        if (line.rfind("Draw e1 ", 0) != 0)
            return;
        draws++;
        if (askInsideAStep)
        {
            askInsideAStep = false;
            zeConductorPrompt("inside a step", "Message", wxOK);
        }
    };
    frame->ShowMessage("outside");
    EXPECT_GT(drawsUnderTheBox, 0);

    drawsUnderTheBox = -1;
    askInsideAStep = true;
    EXPECT_TRUE(Pump([&]() { return drawsUnderTheBox >= 0; }));
    EXPECT_EQ(drawsUnderTheBox, 0);
    // The steps go on once it is answered.
    const int answered = draws;
    EXPECT_TRUE(Pump([&]() { return draws > answered; }));
    s_Record = nullptr;
}

namespace
{

// Records the notices the console sends, in order.
class Recorder : public zeIConductorActions
{
public:
    int EditParameter(zeParameterDescriptor p) override
    {
        seen.push_back("EditParameter " + std::to_string(p.m_ParamDefinition.GetIndex()));
        return 1;
    }
    int EditValue(zeValueDescriptor v) override
    {
        seen.push_back("EditValue " + std::to_string(v.m_ParamIndex) + "/" +
                       std::to_string(v.m_ValueIndex));
        return 1;
    }
    int ParameterUpdated(zeParameterDescriptor p) override
    {
        seen.push_back("ParameterUpdated " + std::to_string(p.m_ParamDefinition.GetIndex()) + " " +
                       std::to_string(p.m_ValueIndex));
        return 1;
    }
    int ZobUpdated(zeZobDescriptor z) override
    {
        seen.push_back("ZobUpdated " + std::to_string(z.m_EffectState.alpha));
        return 1;
    }
    void LogError(const zeText0& text) override { seen.push_back(static_cast<const char*>(text)); }
    std::vector<std::string> seen;
};

} // namespace

TEST_F(ConductorConsole, EditAndStateOperationsSendTheirNoticesInOrder)
{
    ASSERT_TRUE(Open());
    Recorder recorder;
    console->SetNextActionHandler(&recorder);
    zeZobDescriptor e1 = Zob("e1");
    zeConfig& config = console->GetObjectByIdx(e1.m_ZobDefinition.GetZelvanId())->GetConfig();
    const int alpha = config.GetParamIndex("alpha");

    EXPECT_EQ(console->EditZob(e1), ZE_CONDUCTOR_STATUS_OK);
    std::vector<std::string> expected;
    for (int i = 0; i < config.GetParamsCount(); i++)
    {
        expected.push_back("EditParameter " + std::to_string(i));
        for (int j = 0; j < config.GetValuesCount(i); j++)
            expected.push_back("EditValue " + std::to_string(i) + "/" + std::to_string(j));
        expected.push_back("ParameterUpdated " + std::to_string(i) + " " +
                           std::to_string(config.GetCurrentValueIndex(i)));
    }
    EXPECT_EQ(recorder.seen, expected);

    // A value added: shown, then made current.
    recorder.seen.clear();
    zeParameterDescriptors params = console->GetParameterDescriptors(e1);
    zeValueDescriptor added(params[alpha], alpha, 0);
    added.m_Value = zeValue("0.6", "FUNCTION");
    EXPECT_EQ(console->InsertValue(added), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"EditValue " + std::to_string(alpha) + "/3",
                                        "ParameterUpdated " + std::to_string(alpha) + " 3"}));

    // An effect state applied and announced; a device takes none.
    recorder.seen.clear();
    zeZobDescriptor state = console->GetZob(e1);
    state.m_EffectState.alpha = 0.25f;
    EXPECT_EQ(console->SetZob(state), ZE_CONDUCTOR_STATUS_OK);
    zeEffect* effect =
        dynamic_cast<zeEffect*>(console->GetObjectByIdx(e1.m_ZobDefinition.GetZelvanId()));
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->GetEffectState().alpha, 0.25f);
    EXPECT_FLOAT_EQ(console->GetZob(e1).m_EffectState.alpha, 0.25f);
    EXPECT_EQ(console->SetZob(Zob("d1")), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"ZobUpdated 0.250000"}));

    // Lookups that find nothing.
    recorder.seen.clear();
    EXPECT_EQ(console->AddChildZob(NewDescriptor("consoletesteffect", "kid", ZE_ZOB_EFFECT),
                                   NewDescriptor("scene", "noparent", ZE_ZOB_EFFECT)),
              ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(console->OpenZob(NewDescriptor("consoletesteffect", "none", ZE_ZOB_EFFECT)),
              ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(console->CloseZob(e1), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(console->ReloadZob(e1), ZE_CONDUCTOR_STATUS_OK);
    zeZobDescriptor device = Zob("d1");
    device.m_ZobDefinition.SetConsoleValueIndex(-1);
    EXPECT_EQ(console->GetObject(device), nullptr);
    zeZobDescriptor byPosition = Zob("d1");
    byPosition.m_ZobDefinition.SetLabelName("wrong");
    byPosition.m_ZobDefinition.SetZelvanId(-1);
    EXPECT_NE(console->GetObject(byPosition), nullptr);
    EXPECT_EQ(recorder.seen.size(), 4u);
    console->SetNextActionHandler(core);
}

TEST_F(ConductorConsole, AutoplaySwitchesTheOutputTwiceAndRestartsTheClock)
{
    params["outputmode"] = {{"AUTOPLAY"}};
    WriteProject();
    ASSERT_TRUE(Open());
    EXPECT_EQ(frame->GetOutputSwitches(), 1);
    EXPECT_EQ(frame->Seek(2500), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(Pump([this]() { return frame->GetOutputSwitches() == 2; }));
    frame->Seek(3500);
    EXPECT_TRUE(Pump([this]() { return frame->GetOutputSwitches() == 3; }));
    EXPECT_LT(zeGetTicks(), 3000u);
    frame->Seek(5000);
    Pump([]() { return false; }, 0.3);
    EXPECT_EQ(frame->GetOutputSwitches(), 3);
}

TEST_F(ConductorConsole, OpeningAndViewChangesClearTheOutput)
{
    // What a project without an erasing layer finds in the canvas's buffers:
    // black, and depth at its farthest, as the player starts its window.
    frame->GetHandle();
    const auto dirty = []()
    {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(0.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A layer left depth writes off: the clear must not depend on it.
        glDepthMask(GL_FALSE);
    };
    const auto expectCleared = [](const char* when)
    {
        SCOPED_TRACE(when);
        GLfloat depth = 0.0f;
        GLubyte rgb[3] = {9, 9, 9};
        glReadPixels(2, 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        glReadPixels(2, 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        EXPECT_FLOAT_EQ(depth, 1.0f);
        EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
        GLboolean mask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask, GL_FALSE);
        glDepthMask(GL_TRUE);
    };
    dirty();
    ASSERT_TRUE(Open());
    expectCleared("opened");
    dirty();
    EXPECT_EQ(frame->SetView(0, 0, 64, 48), ZE_CONDUCTOR_STATUS_OK);
    expectCleared("resized");
}

TEST_F(ConductorConsole, ViewChangesResizeTheRenderManager)
{
    // The canvas makes its context current first, as on its first paint.
    frame->GetHandle();
    frame->SetView(0, 0, 320, 200);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);
    EXPECT_NE(LogText().find("zeConductorConsole::SetView NO CONSOLE YET > size:320X200"),
              std::string::npos);

    // A project of its own resolution, larger than the canvas: once open,
    // the output takes the canvas's size again, or the canvas would show only
    // the lower left corner of the frame.
    params["renderresolution"] = {{"800", "600"}};
    params["outputresolution"] = {{"800", "600"}};
    WriteProject();
    ASSERT_TRUE(Open());
    zeRenderManager* render = console->GetResourceMan()->GetRenderMan();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->ScreenWidth(), 320);
    EXPECT_EQ(render->ScreenHeight(), 200);
    EXPECT_EQ(render->RenderWidth(), 320);
    EXPECT_EQ(render->RenderHeight(), 200);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);

    EXPECT_EQ(frame->SetView(10, 20, 640, 480), ZE_CONDUCTOR_STATUS_OK);
    render = console->GetResourceMan()->GetRenderMan();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->ScreenWidth(), 640);
    EXPECT_EQ(render->RenderHeight(), 480);
    EXPECT_NE(LogText().find("zeConductorConsole::SetView Render Manager Resized > 640X480"),
              std::string::npos);

    // Textures are described with their details; sounds are not listed.
    zeResourceDescriptors textures = frame->GetResourceDescriptors(ZE_RESOURCE_TEXTURE);
    for (int i = 0; i < static_cast<int>(textures.Count()); i++)
    {
        EXPECT_TRUE(textures[i].IsValid());
        EXPECT_EQ(textures[i].m_ResourceDefinition.m_Details.Count(), 12u);
        zeResourceDescriptor one = frame->GetResourceDescriptor(textures[i]);
        EXPECT_EQ(one.m_ResourceDefinition.m_Index, 0);
        EXPECT_EQ(one.GetGLId(), textures[i].GetGLId());
    }
    EXPECT_EQ(frame->GetResourceDescriptors(ZE_RESOURCE_SOUND).Count(), 0u);
    EXPECT_FALSE(frame->GetResourceDescriptor(zeTextureDescriptor("", "", 0, 0, "")).IsValid());
}
