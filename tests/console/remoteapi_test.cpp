// The remote-control API of a running console: requests posted on the event
// list exactly as the OSC receiver posts them (console device, code 444, tag
// 0xFABFAB, a data list), the console's Update running them, and the replies
// it leaves on the list for the sender device.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeParam.h"
#include "config/zeValue.h"
#include "console/zeConsole.h"
#include "console/zeDataSession.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "resources/zeSceneEffect.h"
#include "scripting/zeMathManager.h"
#include "ze_console_rig.h"
#include "ze_file_acl.h"
#include "ze_ordinary_user.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

typedef std::vector<std::string> Texts;

// One request element: a text, or a number when `number` is set.
struct Arg
{
    Arg(const char* t) : text(t) {}
    Arg(const std::string& t) : text(t) {}
    Arg(int n) : number(true), i(n) {}
    Arg(double d) : number(true), isDouble(true), f(d) {}
    std::string text;
    bool number = false;
    bool isDouble = false;
    int i = 0;
    double f = 0;
};

zeDatas* MakeRequest(const std::vector<Arg>& args)
{
    zeDatas* request = new zeDatas();
    for (const Arg& a : args)
        request->Add(a.number ? (a.isDouble ? zeData(static_cast<float>(a.f)) : zeData(a.i))
                              : zeData(zeText0(a.text.c_str())));
    return request;
}

Texts ToTexts(const zeDatas& list)
{
    Texts texts;
    for (int i = 0; i < static_cast<int>(list.Count()); i++)
        texts.push_back(static_cast<const char*>(list.Get(i).ToText()));
    return texts;
}

} // namespace

class RemoteApi : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        const std::string color = Param("color", "COLOR",
                                        "<VAL>" + D("1", "FUNCTION") + D("1", "FUNCTION") +
                                            D("1", "FUNCTION") + D("0.5", "FUNCTION") + "</VAL>");
        const std::string count = Param("count", "NUM", "<VAL>" + D("3", "INT") + "</VAL>");
        const std::string tex = Param("tex", "TEXT", "<VAL>" + D("img/a.png") + "</VAL>");
        const std::string script = Param("program", "FILE", "<VAL>" + D("a.lua") + "</VAL>");
        for (const char* name : {"fxa", "fxb", "dev", "res", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name, color + count + tex + script);
        fs::create_directories(data + "/sub");
        WriteConfig("sub/fxc", ReadFile(data + "/fxa.cfg"));
        lists["devices"] = {{"consoletestdevice", "dev", "dev"}};
        lists["resources"] = {{"consoletestresource", "res", "res"}};
        lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                           {"nil", "none", "hole"},
                           {"consoletesteffect", "fxb", "b", "0", "1"},
                           {"consoletesteffect", "sub/fxc", "c", "0", "1"}};
        AddToProject();
        WriteProject();
        ASSERT_TRUE(Start(console));
        console.Update(); // the start-up reply goes
        TakeLog();
    }

    // What a fixture adds to the project before it is written.
    virtual void AddToProject() {}

    zeEventList* Events() { return console.GetIODeviceManager()->GetEvents(); }

    // Posts the request as the receiver does, runs one Update and takes the
    // replies it left.
    std::vector<Texts> Post(const std::vector<Arg>& args)
    {
        Events()->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, 100, 0, 0,
                                  ZE_DATAMESSAGE, MakeRequest(args)));
        console.Update();
        return TakeReplies();
    }

    // Runs the request directly; its result, the request as it is afterwards
    // and the replies.
    int Run(const std::vector<Arg>& args, std::vector<Texts>* replies = nullptr,
            Texts* after = nullptr)
    {
        zeDatas* request = MakeRequest(args);
        const int result = console.ProcessZelvanAPIMessage(request);
        if (after != nullptr)
            *after = ToTexts(*request);
        delete request;
        std::vector<Texts> taken = TakeReplies();
        if (replies != nullptr)
            *replies = taken;
        return result;
    }

    std::vector<Texts> TakeReplies()
    {
        std::vector<Texts> replies;
        zeEventList* events = Events();
        zeEvent* next = nullptr;
        for (zeEvent* e = events->First(); e != nullptr; e = next)
        {
            next = e->m_pNext;
            if (e->m_iDeviceId == ZE_IODEVICE_CONSOLE &&
                e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_SEND && e->IsDataMessage())
            {
                EXPECT_EQ(e->m_iReserved0, -1);
                zeDatas* reply = static_cast<zeDatas*>(e->m_pPointer);
                replies.push_back(ToTexts(*reply));
                delete reply;
                e->m_pPointer = nullptr;
                events->Delete(e);
            }
        }
        return replies;
    }

    zeZelvanObject* Object(const char* label)
    {
        return console.GetObjectByIdx(console.GetObjectId(label));
    }

    std::string SubText(const char* label, const char* param, int value, int sub)
    {
        return static_cast<const char*>(Object(label)
                                            ->GetConfig()
                                            .GetParam(zeText0(param))
                                            .GetValue(value)
                                            .GetSubValue(sub)
                                            .ToText());
    }

    zeConsole console;
};

TEST_F(RemoteApi, DispatcherResultsAndSilentNames)
{
    EXPECT_EQ(console.ProcessZelvanAPIMessage(nullptr), 1);
    zeDatas empty;
    EXPECT_EQ(console.ProcessZelvanAPIMessage(&empty), 2);
    std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(
        LoggedExactly(lines, "Error! zeConsole::ProcessZelvanAPIMessage > DataMessage is NULL"));
    EXPECT_TRUE(
        LoggedExactly(lines, "Error! zeConsole::ProcessZelvanAPIMessage > DataMessage is empty"));

    for (const char* name : {"consoleerror", "CONSOLEGET", "objectsave", "consolefullscreen",
                             "consolepresetset", "valuegetcomputed", "no such"})
    {
        std::vector<Texts> replies;
        EXPECT_EQ(Run({name, "a"}, &replies), -1) << name;
        EXPECT_TRUE(replies.empty()) << name;
    }
    EXPECT_TRUE(TakeLog().empty());
    std::vector<Texts> replies;
    EXPECT_EQ(Run({"consolesetstate"}, &replies), 0);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(Run({"consolegetstate"}, &replies), 0);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "consolegetstate");
    EXPECT_EQ(replies[0][1], "__console__");
}

TEST_F(RemoteApi, ConsoleGetDescribesEveryObjectAndPassesOverEmptySlots)
{
    const std::vector<Texts> replies = Post({"consoleget"});
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 3u);
    EXPECT_EQ(replies[0][0], "consoleget");
    EXPECT_EQ(replies[0][1], "__console__");
    const std::string& text = replies[0][2];
    zeDataManager* dm = console.GetResourceMan()->GetDataMan();
    const std::string head =
        std::string("{'datapath': '") + (const char*)dm->GetDataPath() + "','apppath': '" +
        (const char*)dm->GetAppPath() + "','appdatapath': '" + (const char*)dm->GetAppDataPath() +
        "','configname': '" + (const char*)dm->GetConsoleConfigName() + "','MapObjects':  {";
    EXPECT_EQ(text.substr(0, head.size()), head);

    auto entry = [&](const char* label, const char* name, const char* cfg, const char* cla)
    {
        zeZelvanObject* o = Object(label);
        const int id = o->GetId();
        const zeZobIndex index = o->GetZobDefinition().GetZobIndex();
        return std::string("'") + label + "': {'lbl': '" + label + "','name': '" + name +
               "','cfg': '" + cfg + "','key': '','cla': '" + cla + "','pari': '" +
               std::to_string(index.GetParamIndex()) + "','vali': '" +
               std::to_string(index.GetValueIndex()) + "','acti': '1','ix': '" +
               std::to_string(id - 100) + "','id': '" + std::to_string(id) + "'}";
    };
    const std::string a = entry("a", "consoletesteffect", "fxa", "zeEffect");
    const std::string b = entry("b", "consoletesteffect", "fxb", "zeEffect");
    EXPECT_NE(text.find(a + "," + b), std::string::npos) << text;
    // The empty slot keeps its position.
    EXPECT_EQ(Object("b")->GetId(), Object("a")->GetId() + 2);
    EXPECT_NE(text.find(entry("dev", "consoletestdevice", "dev", "zeIODevice")), std::string::npos);
    EXPECT_NE(text.find(entry("res", "consoletestresource", "res", "zeResource")),
              std::string::npos);
    EXPECT_EQ(text.find("hole"), std::string::npos);
    // The console comes last.
    const int cid = console.GetObjectId("__console__");
    const std::string tail =
        std::string("'__console__': {'lbl': '__console__','name': "
                    "'__console__','cfg': '") +
        (const char*)console.GetConfigName() +
        "','key': '','cla': 'zeConsole','pari': '-1','vali': '-1','acti': " + "'0','ix': '" +
        std::to_string(cid - 100) + "','id': '" + std::to_string(cid) + "'}}}";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

TEST_F(RemoteApi, ValueAndParamQueriesAnswerTheirTexts)
{
    std::vector<Texts> replies = Post({"valueget", "a", "alpha", "2"});
    ASSERT_EQ(replies.size(), 1u);
    zeParam& alpha = Object("a")->GetConfig().GetParam(zeText0("alpha"));
    // valueget works on value 0 and reports no index.
    EXPECT_EQ(replies[0], (Texts{"valueget", "a", "alpha", "",
                                 static_cast<const char*>(alpha.GetValue(0).ToJSON())}));

    replies = Post({"paramget", "a", "alpha"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Texts{"paramget", "a", static_cast<const char*>(alpha.ToJSON())}));
    EXPECT_EQ(replies[0][2].substr(0, 9), "{'pdef': ");

    // paramset changes the definition and answers through a rewritten
    // request.
    Texts after;
    EXPECT_EQ(Run({"paramset", "a", "alpha", "duration", "250"}, &replies, &after), -1);
    EXPECT_EQ(alpha.GetParamDefinition().GetInterpolation().GetDuration(), 250);
    EXPECT_EQ(after, (Texts{"paramget", "a", "alpha", "", ""}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "paramget");
    EXPECT_EQ(Run({"paramset", "a", "alpha", "property", "a,b"}, &replies), -1);
    EXPECT_TRUE(alpha.GetParamDefinition().GetProperty() == "a,b");
    EXPECT_EQ(Run({"paramset", "a", "alpha"}, &replies), -1);
    EXPECT_TRUE(replies.empty());

    // Not found: -1, no reply.
    EXPECT_EQ(Run({"valueget", "nobody", "alpha"}, &replies), -1);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(
        Logged(TakeLog(), "zeConsole::ProcessZelvanAPIMessage > fxObject not found for nobody"));
}

TEST_F(RemoteApi, ColoursAndSubValues)
{
    std::vector<Texts> replies = Post({"valueset", "a", "color", "0", "#FF8000"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "valueget");
    EXPECT_EQ(replies[0][2], "color");
    EXPECT_EQ(replies[0][3], "0");
    EXPECT_EQ(SubText("a", "color", 0, 0), "1.000000");
    EXPECT_EQ(SubText("a", "color", 0, 1), "0.501961");
    EXPECT_EQ(SubText("a", "color", 0, 2), "0.000000");
    EXPECT_EQ(SubText("a", "color", 0, 3), "0.5");

    // Without "#": nothing changes, the value is still reported.
    replies = Post({"valueset", "a", "color", "0", "00FF00"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(SubText("a", "color", 0, 1), "0.501961");

    // One sub-value by name; the reply names the parameter.
    replies = Post({"valueset", "a", "color_2", "0", "0.5"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][2], "color");
    EXPECT_EQ(SubText("a", "color", 0, 2), "0.5");
    EXPECT_EQ(SubText("a", "color", 0, 0), "1.000000");

    // Numbers by the sub-value's type.
    replies = Post({"valueset", "a", "count", "0", "42abc"});
    EXPECT_EQ(Object("a")->GetConfig().GetParam(zeText0("count")).GetValue(0).GetSubValue(0).Int(),
              42);
}

// Faders on FUNCTION values: every "valueset" (and "valueget") builds the
// value's text into the function its former text had, so the project's
// functions stay as many however often the values are set, and each value
// reads the last number set.
TEST_F(RemoteApi, FadersOnFunctionValuesLeaveTheFunctionsAsMany)
{
    zeMathManager* math = console.GetResourceMan()->GetMathMan();
    ASSERT_NE(math, nullptr);
    const int functions = math->GetFunctionCount();
    ASSERT_GT(functions, 0);
    zeConfig& config = Object("a")->GetConfig();
    std::vector<Texts> replies;
    std::string last;
    for (int i = 0; i < 300; i++)
    {
        last = "0." + std::to_string(1000 + i);
        for (const std::vector<Arg>& request :
             {std::vector<Arg>{"valueset", "a", "alpha", "1", last},
              std::vector<Arg>{"valueset", "b", "color_2", "0", last},
              std::vector<Arg>{"valueset", "a", "color", "0", "#FF8000"},
              std::vector<Arg>{"valueget", "a", "alpha"}})
        {
            replies = Post(request);
            ASSERT_EQ(replies.size(), 1u) << i;
        }
        ASSERT_EQ(math->GetFunctionCount(), functions) << i;
    }
    EXPECT_EQ(SubText("a", "alpha", 1, 0), last);
    EXPECT_DOUBLE_EQ(config.GetParam(zeText0("alpha")).GetValue(1).GetSubValue(0).Eval(),
                     std::stod(last));
    zeValue& color = Object("b")->GetConfig().GetParam(zeText0("color")).GetValue(0);
    EXPECT_DOUBLE_EQ(color.GetSubValue(2).Eval(), std::stod(last));
    EXPECT_DOUBLE_EQ(color.GetSubValue(3).Eval(), 0.5);
}

TEST_F(RemoteApi, ValueAddGrowsWithinItsBound)
{
    zeConfig& config = Object("a")->GetConfig();
    zeParam& count = config.GetParam(zeText0("count"));
    ASSERT_EQ(count.GetValuesCount(), 1);

    std::vector<Texts> replies = Post({"valueadd", "a", "count", "5", "7"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][3], "5");
    ASSERT_EQ(count.GetValuesCount(), 6);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(count.GetValue(i).GetSubValue(0).Int(), 3) << i;
    EXPECT_EQ(count.GetValue(5).GetSubValue(0).Int(), 7);
    EXPECT_GE(config.GetPreConfCount(), 6);

    // An existing index only re-applies.
    replies = Post({"valueadd", "a", "count", "1", "9"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(count.GetValue(1).GetSubValue(0).Int(), 3);

    // Beyond 63: refused before anything grows.
    const int preconfigs = config.GetPreConfCount();
    EXPECT_EQ(Run({"valueadd", "a", "count", "64", "1"}, &replies), -1);
    EXPECT_EQ(Run({"valueadd", "a", "count", "2000000000", "1"}, &replies), -1);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(count.GetValuesCount(), 6);
    EXPECT_EQ(config.GetPreConfCount(), preconfigs);
    EXPECT_EQ(Run({"preconfigadd", "a", 64}, &replies), -1);
    EXPECT_EQ(config.GetPreConfCount(), preconfigs);

    // valuedelete and valuesave answer nothing.
    EXPECT_EQ(Run({"valuedelete", "a", "count", "5"}, &replies), 0);
    EXPECT_EQ(count.GetValuesCount(), 5);
    EXPECT_EQ(Run({"valuesave", "a", "count"}, &replies), -1);
    EXPECT_TRUE(replies.empty());
}

TEST_F(RemoteApi, UnknownParametersAndForeignFileNamesChangeNothing)
{
    zeConfig& config = Object("a")->GetConfig();
    const std::string before = static_cast<const char*>(config.ToJSON());
    std::vector<Texts> replies;
    EXPECT_EQ(Run({"valueset", "a", "nosuch", "0", "5"}, &replies), -1);
    EXPECT_EQ(Run({"valueadd", "a", "nosuch", "3", "5"}, &replies), -1);
    EXPECT_EQ(Run({"valuedelete", "a", "nosuch", "0"}, &replies), -1);
    EXPECT_EQ(Run({"paramset", "a", "nosuch", "duration", "5"}, &replies), -1);
    for (const char* name : {"../outside.lua", "/etc/passwd", "sub/../../x.lua"})
        EXPECT_EQ(Run({"valueset", "a", "program", "0", name}, &replies), -1) << name;
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(std::string(static_cast<const char*>(config.ToJSON())), before);

    replies = Post({"valueset", "a", "program", "0", "scripts/b.lua"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(SubText("a", "program", 0, 0), "scripts/b.lua");
    // A plain text parameter takes any text.
    replies = Post({"valueset", "a", "tex", "0", "../anything"});
    EXPECT_EQ(SubText("a", "tex", 0, 0), "../anything");
}

TEST_F(RemoteApi, PreconfigAndObjectQueries)
{
    zeConfig& config = Object("a")->GetConfig();
    std::vector<Texts> replies;
    EXPECT_EQ(Run({"preconfigadd", "a", 1}, &replies), 0);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(Run({"preconfigadd", "a", -1}, &replies), 0);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "objectget");
    EXPECT_EQ(replies[0][2], std::string(static_cast<const char*>(Object("a")->ToJSON())));

    EXPECT_EQ(Run({"preconfigset", "a", 2}), 0);
    EXPECT_EQ(config.GetCurrentPreConf(), 2);
    EXPECT_EQ(Run({"preconfigset", "a", "1"}), 0); // a text reads as 0
    EXPECT_EQ(config.GetCurrentPreConf(), 0);
    EXPECT_EQ(Run({"preconfigset", "nobody", 1}), -1);

    replies = Post({"objectget", "a"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][2].substr(0, 17), "{'effectstate': {");
    replies = Post({"objectget", "dev"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][2].substr(0, 13), "{ 'object': {");

    replies = Post({"objectgetpreconfig", "a", 99});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][2], "{ 'preconfig': { 'name': '','vidx': {}}, 'position': 99 }");
    replies = Post({"objectgetconfig", "a"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][2].substr(0, 18), "{ 'objectconfig': ");

    // objectdisable answers through the rewritten request.
    Texts after;
    EXPECT_EQ(Run({"objectdisable", "a", "x", "y"}, &replies, &after), 0);
    EXPECT_EQ(after, (Texts{"objectgetstate", "a", "", "y"}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(Object("a")->Activated());
    zeZobState state = Object("a")->GetState();
    EXPECT_EQ(replies[0], (Texts{"objectgetstate", "a", static_cast<const char*>(state.ToJSON())}));
    EXPECT_EQ(replies[0][2].substr(0, 14), "{'activated': ");
    EXPECT_EQ(Run({"objectenable", "nobody", "x"}, &replies, &after), -1);
    EXPECT_EQ(after, (Texts{"objectenable", "nobody", "x"}));
    EXPECT_TRUE(Logged(TakeLog(), "zeConsole::ProcessZelvanAPIMessage > objectenable > "
                                  "ZE_ACTION_OBJECT_ENABLE > [nobody] not found!"));
}

TEST_F(RemoteApi, ObjectsAreAddedMovedAndDeletedFromOutside)
{
    const int masterless = console.GetObjectId("__console__");
    std::vector<Texts> replies =
        Post({"objectadd", "consoletesteffect", "n'ew", "fxnew", ZE_ZOB_EFFECT, "", 1, "", 0});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "consoleget");
    // The label is escaped in the description.
    EXPECT_NE(replies[0][2].find("'n&apos;ew': {'lbl': 'n&apos;ew'"), std::string::npos);
    EXPECT_EQ(console.GetObjectId("__console__"), masterless + 1);
    EXPECT_TRUE(fs::exists(data + "/fxnew.cfg"));

    // Refused names: a plug-in that is no library of the modules folder, a
    // configuration outside the data folder.
    for (const std::vector<Arg>& bad :
         {std::vector<Arg>{"objectadd", "../effects/consoletesteffect", "x", "fxx", 0, "", 1, "",
                           0},
          std::vector<Arg>{"objectadd", "consoletesteffect", "x", "../fxx", 0, "", 1, "", 0},
          std::vector<Arg>{"objectadd", "consoletesteffect", "x", "/tmp/fxx", 0, "", 1, "", 0},
          std::vector<Arg>{"objectadd", "consoletestdevice", "x", "fxx", 0, "", 1, "", 0}})
    {
        replies = Post(bad);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0], (Texts{"consoleerror", "Error adding or saving new zob.", "-1"}));
    }
    EXPECT_EQ(console.GetObjectId("__console__"), masterless + 1);
    EXPECT_FALSE(fs::exists(dir.path() / "fxx.cfg"));

    // objectset relabels.
    replies = Post({"objectset", "consoletesteffect", "b", "fxb", ZE_ZOB_EFFECT, "", 1, "", 0});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "consoleget");

    // objectmove: b one place earlier (into the empty slot).
    const int b = console.GetObjectId("b");
    replies = Post({"objectmove", "b", -1, 1});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(console.GetObjectId("b"), b - 1);

    // Devices are left alone, but answered.
    replies = Post({"objectdelete", "dev"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NE(Object("dev"), nullptr);

    replies = Post({"objectdelete", "a"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(console.GetObjectId("a"), -1);
    EXPECT_EQ(replies[0][2].find("'a': {"), std::string::npos);
    EXPECT_EQ(Run({"objectdelete", "a"}, &replies), -1);
    EXPECT_TRUE(replies.empty());
}

// The project with a scene "scn" of two children, "in1" and "in2", after
// the project's own effects.
class RemoteApiScene : public RemoteApi
{
protected:
    void AddToProject() override
    {
        std::string children;
        for (const char* label : {"in1", "in2"})
            children += "<VAL>" + D("consoletesteffect") + D("fxa") + D(label) + D("0", "INT") +
                        D("1", "INT") + "</VAL>";
        WriteConfig("scn", ConfigFile("scene", Param("effect", "ZELVANOBJECT", children)));
        lists["effect"].push_back({"scene", "scn", "scn", "0", "1"});
    }

    static Texts Labels(zeEffectsArray& list)
    {
        Texts labels;
        for (int i = 0; i < static_cast<int>(list.Count()); i++)
            labels.push_back(list.Get(i) != nullptr
                                 ? static_cast<const char*>(list.Get(i)->GetLabelName())
                                 : "");
        return labels;
    }

    // The project's effects, the labels of its "effect" entries and the
    // scene's children.
    Texts Effects() { return Labels(console.GetEffectManager().Effects()); }
    Texts Entries()
    {
        zeParam& param = console.GetConfig().GetParam(zeText0("effect"));
        Texts labels;
        for (int i = 0; i < static_cast<int>(param.GetValuesCount()); i++)
            labels.push_back(static_cast<const char*>(param.GetValue(i).GetSubValue(2).Text()));
        return labels;
    }
    Texts Children()
    {
        zeSceneEffect* scene = dynamic_cast<zeSceneEffect*>(Object("scn"));
        return scene != nullptr ? Labels(scene->GetEffectManager()->Effects()) : Texts{};
    }
};

TEST_F(RemoteApiScene, ObjectsInsideTheSceneAreNotMoved)
{
    const Texts effects = Effects();
    const Texts entries = Entries();
    ASSERT_EQ(effects, (Texts{"a", "", "b", "c", "scn"}));
    ASSERT_EQ(Children(), (Texts{"in1", "in2"}));
    ASSERT_GE(console.GetObjectId("in1"), 10000);

    // Each would move the project's effect at the child's position.
    const struct
    {
        const char* label;
        int position;
        int relative;
    } moves[] = {{"in1", 2, 0}, {"in2", -1, 1}, {"in1", 1, 1}};
    for (const auto& m : moves)
    {
        const std::vector<Texts> replies = Post({"objectmove", m.label, m.position, m.relative});
        EXPECT_EQ(replies.size(), 1u) << m.label;
        EXPECT_TRUE(
            LoggedExactly(TakeLog(), std::string("Error! Sorry. Changing order of objects inside a "
                                                 "scene is not allowed yet (") +
                                         m.label + ")."))
            << m.label;
        EXPECT_EQ(Effects(), effects) << m.label;
        EXPECT_EQ(Entries(), entries) << m.label;
        EXPECT_EQ(Children(), (Texts{"in1", "in2"})) << m.label;
    }

    // The project's own still move.
    Post({"objectmove", "b", -1, 1});
    EXPECT_EQ(Effects(), (Texts{"a", "b", "", "c", "scn"}));
}

TEST_F(RemoteApiScene, ObjectsInsideTheSceneAreDeletedFromTheScene)
{
    const Texts effects = Effects();
    const Texts entries = Entries();
    Post({"objectdelete", "in1"});
    EXPECT_EQ(console.GetObjectId("in1"), -1);
    EXPECT_EQ(Children(), (Texts{"in2"}));
    EXPECT_EQ(Effects(), effects);
    EXPECT_EQ(Entries(), entries);
    // The scene's own list, the one its file keeps, loses the child too.
    zeConfig& scene = Object("scn")->GetConfig();
    const int list = scene.GetParamIndex("effect");
    ASSERT_EQ(scene.GetValuesCount(list), 1);
    EXPECT_TRUE(scene.GetValue(list, 0).GetSubValue(2).Text() == "in2");
}

TEST_F(RemoteApi, EffectStateActions)
{
    zeEffect* a = console.GetEffectManager().GetEffectByLabel("a", ZE_ZOB_UNDEFINED);
    ASSERT_NE(a, nullptr);
    std::vector<Texts> replies;
    zeEffectState state = a->GetEffectState();
    state.alpha = 0.995f;
    a->SetEffectState(state);
    EXPECT_EQ(Run({"effectsetstate", "a", "alpha", "increment"}, &replies), 0);
    EXPECT_FLOAT_EQ(a->GetEffectState().alpha, 1.0f);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "effectgetstate");
    EXPECT_EQ(replies[0][1], "a");
    EXPECT_EQ(Run({"effectsetstate", "a", "alpha", 1.5}), 0);
    EXPECT_FLOAT_EQ(a->GetEffectState().alpha, 1.5f);
    EXPECT_EQ(Run({"effectsetstate", "a", "alpha", "0.2"}), 0); // a text: no change
    EXPECT_FLOAT_EQ(a->GetEffectState().alpha, 1.5f);
    EXPECT_EQ(Run({"effectsetstate", "a", "tempo", 3}), 0);
    EXPECT_DOUBLE_EQ(a->GetTempoDelta(), 2.0);
    EXPECT_EQ(Run({"effectsetstate", "a", "alpha"}), -1);

    Texts after;
    EXPECT_EQ(Run({"effectdisable", "a"}, &replies, &after), 0);
    EXPECT_EQ(after, (Texts{"effectgetstate", "a"}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(a->Activated());
    EXPECT_EQ(Run({"effectplay", "a"}, &replies), 0);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(Run({"effectplay", "nobody"}, &replies), -1);
    EXPECT_TRUE(Logged(TakeLog(), "zeConsole::ProcessZelvanAPIMessage > effectplay > "
                                  "ZE_ACTION_EFFECT_PLAY > [nobody] not found!"));
}

TEST_F(RemoteApi, ConsoleClockPresentationAndPlugins)
{
    for (const char* name : {"consoleplay", "consolepause", "consolestop"})
    {
        const std::vector<Texts> replies = Post({name});
        ASSERT_EQ(replies.size(), 1u) << name;
        EXPECT_EQ(replies[0][0], "consolegetstate");
        EXPECT_EQ(replies[0][2].substr(0, 9), "{'mode': ");
    }
    zeStopTimer();

    std::vector<Texts> replies;
    EXPECT_EQ(Run({"consolepresentation"}, &replies), 0);
    EXPECT_TRUE(replies.empty());
    bool found = false;
    for (zeEvent* e = Events()->First(); e != nullptr; e = e->m_pNext)
        if (e->IsMessage() && e->m_iDeviceId == 999)
        {
            found = static_cast<zeMessage*>(e)->m_Data.ToText() == "PRESENTATION";
            Events()->Delete(e);
            break;
        }
    EXPECT_TRUE(found);

    replies = Post({"consolegetplugins"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][2].front(), '[');
    EXPECT_NE(replies[0][2].find("{'name': 'consoletesteffect','path': '"), std::string::npos);
}

TEST_F(RemoteApi, SaveReportsFailures)
{
    std::vector<Texts> replies = Post({"consolesave"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Texts{"consolesave", "success"}));

    // A configuration whose file became a folder cannot be written.
    fs::remove(data + "/fxb.cfg");
    fs::create_directories(data + "/fxb.cfg");
    replies = Post({"consolesave"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Texts{"consolesave", "failed"}));
}

// A player running as root saves a configuration of another user that
// has an ACL: the file holds the new value and is still its owner's, with
// its group, mode and ACL, and nothing is told as lost.
TEST_F(RemoteApi, ASaveAsRootLeavesAUsersFileItsOwnersWithItsAcl)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "not run as root: no file of another user can be made";
    }
    std::string why;
    if (!AclsUsable(data, why))
    {
        GTEST_SKIP() << why;
    }
    const std::string file = data + "/fxa.cfg";
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(file.c_str(), 0664), 0);
    ASSERT_TRUE(SetAcl(file, "-m group:users:rw-"));
    const std::string acl = AclOf(file);
    ASSERT_NE(acl.find("group:100:rw-"), std::string::npos) << acl;

    std::vector<Texts> replies = Post({"valueset", "a", "count", "0", "7"});
    replies = Post({"consolesave"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Texts{"consolesave", "success"}));
    EXPECT_NE(ReadFile(file).find("<D type=\"INT\">7</D>"), std::string::npos) << ReadFile(file);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(AclOf(file), acl);
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("were not kept"), std::string::npos) << line;
}

TEST_F(RemoteApi, SaveAsMovesTheProjectAndRefusesFoldersThatHoldOneAnother)
{
    std::vector<Texts> replies;
    const std::string old =
        static_cast<const char*>(console.GetResourceMan()->GetDataMan()->GetDataPath());
    for (const std::string& bad : {data + "/inner", data, dir.str(), std::string("")})
    {
        EXPECT_EQ(Run({"consolesaveas", bad}, &replies), -1) << bad;
        ASSERT_EQ(replies.size(), 1u) << bad;
        EXPECT_EQ(replies[0], (Texts{"consolesaveas", "failed"}));
    }
    EXPECT_EQ(std::string(
                  static_cast<const char*>(console.GetResourceMan()->GetDataMan()->GetDataPath())),
              old);
    EXPECT_FALSE(fs::exists(data + "/inner"));

    TempDir elsewhere;
    const std::string target = (elsewhere.path() / "sa\"ved").string();
    EXPECT_EQ(Run({"consolesaveas", target}, &replies), -1);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 3u);
    EXPECT_EQ(replies[0][1], "success");
    EXPECT_EQ(replies[0][2], "{\"projectfullpath\":\"" + elsewhere.str() + "/sa\\\"ved\"}");
    // The configurations were written there at their own places.
    EXPECT_TRUE(fs::exists(target + "/project.zel"));
    EXPECT_TRUE(fs::exists(target + "/sub/fxc.cfg"));
    EXPECT_TRUE(fs::exists(target + "/fxa.cfg"));
    EXPECT_EQ(std::string(static_cast<const char*>(Object("c")->GetConfig().GetName())),
              target + "/sub/fxc.cfg");

    // The folder it now works in is refused as a destination.
    EXPECT_EQ(Run({"consolesaveas", target}, &replies), -1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][1], "failed");

    // An existing folder is filled with what is missing and gets every
    // configuration anew.
    const std::string filled = (elsewhere.path() / "filled").string();
    fs::create_directories(filled);
    WriteFile(filled + "/fxa.cfg", "stale");
    EXPECT_EQ(Run({"consolesaveas", filled}, &replies), -1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][1], "success");
    EXPECT_TRUE(fs::exists(filled + "/fxb.cfg"));
    EXPECT_NE(ReadFile(filled + "/fxa.cfg"), "stale");
    EXPECT_EQ(Run({"consolesaveas", target}, &replies), -1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][1], "success");

    replies = Post({"consoleget"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NE(replies[0][2].find("'datapath': '" + target + "'"), std::string::npos);
    EXPECT_NE(replies[0][2].find("'configname': '" + target + "/project.zel'"), std::string::npos)
        << replies[0][2];
}

// A render whose folder cannot be made (here a link to nothing where the
// first render folder goes) does not start, and the reply says why.
TEST_F(RemoteApi, ARenderWhoseFolderCannotBeMadeAnswersThatItFailed)
{
    fs::create_symlink(data + "/gone", data + "/temp_render");
    std::vector<Texts> replies = Post({"consolerendersession", "PNG"});
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 3u);
    EXPECT_EQ(replies[0][1], "__console__");
    EXPECT_NE(
        replies[0][2].find(",'failed': 'could not create directory: " + data + "/temp_render ("),
        std::string::npos)
        << replies[0][2];
    EXPECT_NE(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
    EXPECT_EQ(CountLogged(TakeLog(), "Error! zeDataSession::Render > could not create directory"),
              1);
}

TEST_F(RemoteApi, SessionRequestsAnswerWithTheConsoleState)
{
    std::vector<Texts> replies = Post({"consolerendersession", "JPGGOOD"});
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 3u);
    EXPECT_EQ(replies[0][0], "consolerendersession");
    EXPECT_EQ(replies[0][1], "__console__");
    EXPECT_EQ(replies[0][2].substr(0, 26), "{'consolestate': {'mode': ");
    EXPECT_NE(replies[0][2].find("},'session': "), std::string::npos) << replies[0][2];
    EXPECT_TRUE(console.ConsoleState().renderformat == "JPGGOOD");
    const std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(
        LoggedExactly(lines, "zeConsole::Processing > Console Render Session (quality): JPGGOOD"));

    // The rendered folder is escaped like every other text of a reply
    // (stopping the render keeps the folder it named).
    console.GetResourceMan()->GetDataMan()->GetSession()->SetRenderedFolder("/shows/q'x");
    replies = Post({"consolerendersession", "JPGGOOD"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NE(replies[0][2].find("'session': {'rendered_folder': '/shows/q&apos;x'}}"),
              std::string::npos)
        << replies[0][2];
    TakeLog();

    replies = Post({"consolerecordsession"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "consolerecordsession");
    EXPECT_EQ(replies[0][2].substr(0, 9), "{'mode': ");
    EXPECT_TRUE(Logged(TakeLog(), "zeConsole::Processing > Console Record Session"));

    // A device is found but not moved; the description still answers.
    const int dev = console.GetObjectId("dev");
    replies = Post({"objectmove", "dev", 3, 0});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][0], "consoleget");
    EXPECT_EQ(console.GetObjectId("dev"), dev);
}

// A frame runs the requests it has time for and the rest wait, in order;
// none is dropped: 200 requests at once give 200 replies, in the order they
// came, over one or more frames (before, those past 32 waiting were dropped).
TEST_F(RemoteApi, RequestsWaitInOrderAndNoneIsDropped)
{
    const char* const labels[] = {"a", "b", "c"};
    for (int i = 0; i < 200; i++)
        Events()->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, 100, 0, 0,
                                  ZE_DATAMESSAGE, MakeRequest({"objectget", labels[i % 3]})));
    std::vector<Texts> replies;
    std::vector<std::string> lines;
    // A frame whose share went to the frames before runs none (slow
    // requests, as under a sanitizer): the frames go on until the replies
    // are in, and a few more show that no more come. The share grows with
    // the time the frames take besides the requests, which is little here:
    // on a slow machine many thousand frames may pass before the last runs.
    int after = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (after < 5 && std::chrono::steady_clock::now() < deadline)
    {
        console.Update();
        const std::vector<Texts> taken = TakeReplies();
        for (const std::string& line : TakeLog())
            lines.push_back(line);
        replies.insert(replies.end(), taken.begin(), taken.end());
        if (replies.size() >= 200u)
            after++;
    }
    ASSERT_EQ(replies.size(), 200u);
    for (size_t i = 0; i < replies.size(); i++)
    {
        ASSERT_GE(replies[i].size(), 2u);
        EXPECT_EQ(replies[i][0], "objectget");
        EXPECT_EQ(replies[i][1], labels[i % 3]) << i;
    }
    EXPECT_EQ(CountLogged(lines, "remote control: dropped"), 0);
}

namespace
{

// The count a log line tells right after `before` ("... dropped 168
// request(s) ..." with "dropped "), summed over every line that has it.
long CountsAfter(const std::vector<std::string>& lines, const std::string& where,
                 const std::string& before)
{
    long sum = 0;
    for (const std::string& line : lines)
    {
        if (line.find(where) == std::string::npos)
            continue;
        const size_t at = line.find(before);
        if (at != std::string::npos)
            sum += std::atol(line.c_str() + at + before.size());
    }
    return sum;
}

} // namespace

// When the project ends, every request is accounted for once: run (its
// reply), or not run and counted at the end, whether it waited in the
// console or was still on the event list. Nothing of the ended project
// reaches the next one started on the same (lent) device manager: no
// request, no message between objects.
TEST_F(RemoteApi, AtTheEndEveryRequestIsRunOrCountedAndNoneReachesTheNextProject)
{
    zeIODeviceManager lent;
    lent.Init();
    console.Finish();
    ASSERT_TRUE(Start(console, &lent));
    console.Update();
    TakeReplies();
    TakeLog();

    const char* const labels[] = {"a", "b", "c"};
    int posted = 0;
    const auto post = [&](int n)
    {
        for (int i = 0; i < n; i++, posted++)
            Events()->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, 100,
                                      0, 0, ZE_DATAMESSAGE,
                                      MakeRequest({"objectget", labels[posted % 3]})));
    };
    size_t replies = 0;
    post(200);
    console.Update();
    replies += TakeReplies().size();
    post(100);
    console.Update();
    replies += TakeReplies().size();
    // Received during the last frame's input step: the frame ended before
    // its update took them.
    post(50);
    Events()->Add(new zeMessage(console.GetObjectId("a"), 0, console.GetId(),
                                zeData(zeText0("to an object of the ended project"))));
    console.Finish();
    const std::vector<std::string> lines = TakeLog();

    const std::string notRun = "zeConsole::Finish > remote control: ";
    EXPECT_EQ(CountLogged(lines, " request(s) not run, dropped at the end of the project ("), 1);
    const long atTheEnd = CountsAfter(lines, " not run, dropped at the end", notRun);
    EXPECT_GE(atTheEnd, 50);
    // The console takes requests off the list only once it has run those it
    // took: the last 50, and any it had no time for, were still there.
    EXPECT_GE(CountsAfter(lines, " just received)", " waiting, "), 50);
    EXPECT_EQ(static_cast<long>(replies) + atTheEnd, posted)
        << replies << " run, " << atTheEnd << " not run";
    EXPECT_GE(
        CountsAfter(lines, "message(s) between objects not delivered", "zeConsole::Finish > "), 1);

    // Nothing of it is left on the list, nor run by the next project.
    int left = 0;
    for (zeEvent* e = lent.GetEvents()->First(); e != nullptr; e = e->m_pNext)
        left += e->IsMessage() || e->IsDataMessage() ? 1 : 0;
    EXPECT_EQ(left, 0);
    ASSERT_TRUE(Start(console, &lent));
    for (int frame = 0; frame < 5; frame++)
    {
        console.Update();
        for (const Texts& reply : TakeReplies())
            EXPECT_NE(reply.at(0), "objectget");
    }
    console.Finish();
    EXPECT_EQ(CountLogged(TakeLog(), "request(s) not run"), 0);
}

// The project whose one device, "poster", posts a request built in its
// plug-in's code at each device update.
class RemoteApiPoster : public RemoteApi
{
protected:
    void AddToProject() override
    {
        WriteObject("poster", "");
        lists["devices"] = {{"consoletestdevice", "poster", "poster"}};
    }
};

// A request outlives the plug-in that built it: the device that posted it
// is deleted, its plug-in unloaded, while the request is still on the event
// list; the next update runs it and deletes it all the same. Before, the
// request's destructor was the plug-in's code, gone by then.
TEST_F(RemoteApiPoster, ARequestOutlivesThePlugInThatBuiltIt)
{
    const auto loaded = []
    { return ReadFile("/proc/self/maps").find("consoletestdevice") != std::string::npos; };
    ASSERT_TRUE(loaded());
    console.GetIODeviceManager()->Update();
    zeZelvanObject* poster = Object("poster");
    ASSERT_NE(poster, nullptr);
    zeZobDefinition definition = poster->GetZobDefinition();
    definition.SetZelvanId(poster->GetId());
    EXPECT_EQ(console.DeleteZob(definition), 1);
    EXPECT_EQ(Object("poster"), nullptr);
    EXPECT_FALSE(loaded());

    console.Update();
    int answered = 0;
    for (const Texts& reply : TakeReplies())
        answered += reply.at(0) == "consolegetstate" ? 1 : 0;
    EXPECT_EQ(answered, 1);
}
