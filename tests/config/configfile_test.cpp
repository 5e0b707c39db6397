// Reading and writing configuration files: real files in a temporary folder.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "config/zeConfig.h"
#include "ze_log_util.h"
#include "ze_ordinary_user.h"
#include "ze_test_util.h"

namespace
{

using zetest::Logged;
using zetest::TakeLog;

// What an effect declares: a few parameters of the common kinds.
void Declare(zeConfig& config)
{
    zeConfigDefinition* d = config.GetConfigDefinition();
    d->Add("alpha", ZE_PARAM_ALPHA, -1, zeValue(), "");
    d->Add("color", ZE_PARAM_COLOR, -1, zeValue(), "");
    d->Add("speed", ZE_PARAM_NUM, 0, zeValue(zeText0("3"), zeText0("NUM")), "slow,fast");
    d->Add("label", ZE_PARAM_TEXT, 1, zeValue(zeText0("hello"), zeText0("TXT")), "");
}

// A configuration file in the layout the system writes.
const char* const SampleFile = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="2" minorversion="7">
    <DEFINITION name="tunnel" class="zeTunnel" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="alpha" type="ALPHA" interpolation="linear" duration="250">
            <VAL>
                <D type="FUNCTION">1.0</D>
            </VAL>
            <VAL>
                <D type="FUNCTION">0.5*sin(t)</D>
            </VAL>
        </PARAM>
        <PARAM name="color" type="COLOR">
            <VAL>
                <D type="FLOAT" code="R" min="0.000000" max="1.000000">1.0</D>
                <D type="FLOAT" code="G">0.5</D>
                <D type="FLOAT" code="B">0.25</D>
                <D type="FLOAT" code="A">1</D>
            </VAL>
        </PARAM>
        <PARAM name="speed" type="NUM" property="p" group="motion" options="slow,fast">
            <VAL>
                <D type="NUM" attribute="x">7</D>
            </VAL>
            <VAL />
            <VAL>
                <D type="NUM">9</D>
            </VAL>
        </PARAM>
        <PARAM name="layout" type="COMPOSE">
            <VAL>
                <D type="XML">
                    <scene depth="2"><node id="a" /></scene>
                </D>
            </VAL>
        </PARAM>
        <PARAM name="path" type="VECTOR">
            <VAL>
                <D type="FLOAT">0.5</D>
                <D type="CHAR">E</D>
                <D type="FLOAT" min="0.0000001" max="0">2</D>
                <D type="CHAR">65</D>
                <D type="FLOAT" min="-.0000001" max="0">3</D>
            </VAL>
        </PARAM>
        <PARAM name="extra" type="TEXT">
            <VAL>
                <D type="TXT">not declared</D>
            </VAL>
        </PARAM>
    </CONFIGPARAMS>
    <PRECONFIGS>
        <PRE name="calm">
            <P name="alpha">0</P>
            <P name="speed">1</P>
        </PRE>
        <PRE>
            <P name="alpha">1</P>
            <P name="gone">3</P>
        </PRE>
    </PRECONFIGS>
</ZECONFIG>
)";

class ConfigFile : public ::testing::Test
{
protected:
    void SetUp() override { TakeLog(); }

    zetest::TempDir dir;
};

} // namespace

TEST_F(ConfigFile, LoadsTheSampleAndBringsItIntoLineWithTheDeclaration)
{
    zetest::WriteFile(dir / "tunnel.cfg", SampleFile);
    zeConfig config;
    Declare(config);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);

    EXPECT_TRUE(config.IsConfigLoaded());
    EXPECT_EQ(config.GetMajorVersion(), 2);
    EXPECT_EQ(config.GetMinorVersion(), 7);
    EXPECT_STREQ(config.GetObjectName(), "tunnel");
    EXPECT_STREQ(config.GetObjectClass(), "zeTunnel");
    // The file's six parameters, then "label", which only the declaration has.
    ASSERT_EQ(config.GetParamsCount(), 7);
    EXPECT_EQ(config.GetParamIndex("extra"), 5);
    EXPECT_EQ(config.GetParamIndex("label"), 6);
    EXPECT_STREQ(config.Text(zeText0("label")), "hello");
    // A VAL without D adds no value.
    EXPECT_EQ(config.GetValuesCount(config.GetParamIndex("speed")), 2);
    // The declaration's code names replace the file's.
    EXPECT_STREQ(config.GetValue("color", 0).GetSubValue(0).GetCodeName(), "RED");
    EXPECT_STREQ(config.GetValue("color", 0).GetSubValue(3).GetCodeName(), "ALPHA");
    float min = -5, max = -5;
    config.GetValue("color", 0).GetSubValue(0).GetRange(&min, &max);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 1.0f);
    EXPECT_STREQ(config.GetValue("speed", 0).GetSubValue(0).GetAttribute(), "x");
    EXPECT_STREQ(config.GetParam("speed").GetParamDefinition().GetGroup(), "motion");
    EXPECT_EQ(config.GetParam("alpha").GetParamDefinition().GetInterpolation().GetDuration(), 250);
    // The XML sub-value is its first child node printed back.
    EXPECT_STREQ(config.GetValue("layout", 0).GetSubValue(0).Text(),
                 "<scene depth=\"2\">\n    <node id=\"a\" />\n</scene>\n");
    // Preconfigs: names, positions (-1 for a parameter that is not there), and
    // the first one applied.
    ASSERT_EQ(config.GetPreConfCount(), 2);
    EXPECT_STREQ(config.GetPreconfig(0).m_Name, "calm");
    EXPECT_EQ(config.GetPreconfig(1)[1].m_ParamIndex, -1);
    EXPECT_EQ(config.GetPreconfig(1)[1].m_ValueIndex, 3);
    EXPECT_EQ(config.GetCurrentPreConf(), 0);
    EXPECT_EQ(config.GetCurrentValueIndex(config.GetParamIndex("speed")), 1);
    EXPECT_EQ(config.GetCurrentParamIndex(), 0);
}

TEST_F(ConfigFile, AFileTheSystemWroteComesBackByteForByte)
{
    zetest::WriteFile(dir / "tunnel.cfg", SampleFile);
    zeConfig first;
    Declare(first);
    ASSERT_EQ(first.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    ASSERT_EQ(first.SaveConfig(zeText0((dir / "a.cfg").c_str())), 0);
    EXPECT_STREQ(first.GetName(), (dir / "a.cfg").c_str());

    zeConfig second;
    Declare(second);
    ASSERT_EQ(second.LoadConfig(zeText0((dir / "a.cfg").c_str())), 0);
    ASSERT_EQ(second.SaveConfig(zeText0((dir / "b.cfg").c_str())), 0);

    std::string a = zetest::ReadFile(dir / "a.cfg");
    EXPECT_EQ(a, zetest::ReadFile(dir / "b.cfg"));
    // The layout of the written file.
    EXPECT_EQ(
        a.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<ZECONFIG majorversion=\"2\" "
                "minorversion=\"7\">\n    <DEFINITION name=\"tunnel\" class=\"zeTunnel\" />\n"
                "    <UPDATE />\n    <CONFIGPARAMS>\n",
                0),
        0u);
    EXPECT_NE(
        a.find("<PARAM name=\"alpha\" type=\"ALPHA\" interpolation=\"linear\" duration=\"250\">"),
        std::string::npos);
    EXPECT_NE(a.find("<PARAM name=\"speed\" type=\"NUM\" property=\"p\" group=\"motion\" "
                     "options=\"slow,fast\">"),
              std::string::npos);
    // Equal range ends write no min and max; 0 to 1 writes both.
    EXPECT_NE(
        a.find("<D type=\"FLOAT\" code=\"RED\" min=\"0.000000\" max=\"1.000000\">1.000000</D>"),
        std::string::npos);
    EXPECT_NE(a.find("<D type=\"FLOAT\" code=\"GREEN\">0.500000</D>"), std::string::npos);
    // Interpolation "none" (a COLOR never interpolates) is not written.
    EXPECT_NE(a.find("<PARAM name=\"color\" type=\"COLOR\">"), std::string::npos);
    // The XML sub-value is a child element again, not escaped text.
    EXPECT_NE(a.find("<scene depth=\"2\">"), std::string::npos);
    EXPECT_NE(a.find("<PRE name=\"calm\">"), std::string::npos);
    // A character is written as its code; a code is read as the character,
    // any other text as its first character.
    EXPECT_NE(a.find("<D type=\"CHAR\">69</D>"), std::string::npos);
    EXPECT_NE(a.find("<D type=\"CHAR\">65</D>"), std::string::npos);
    EXPECT_EQ(second.GetValue("path", 0).GetSubValue(1).Char(), 'E');
    EXPECT_EQ(second.GetValue("path", 0).GetSubValue(3).Char(), 'A');
    // Range ends that differ by less than the written decimals are not written;
    // ends that print differently are, on every save, though they read back
    // as -0 and 0.
    EXPECT_NE(a.find("<D type=\"FLOAT\">2.000000</D>"), std::string::npos);
    EXPECT_NE(a.find("<D type=\"FLOAT\" min=\"-0.000000\" max=\"0.000000\">3.000000</D>"),
              std::string::npos);
    // An entry whose parameter is missing keeps its own name.
    EXPECT_NE(a.find("<P name=\"gone\">3</P>"), std::string::npos);

    // A default file is stable too.
    zeConfig fresh;
    Declare(fresh);
    ASSERT_EQ(fresh.CreateDefault(zeText0((dir / "default.cfg").c_str())), 1);
    EXPECT_FALSE(fresh.IsConfigLoaded());
    zeConfig reread;
    Declare(reread);
    ASSERT_EQ(reread.LoadConfig(zeText0((dir / "default.cfg").c_str())), 0);
    ASSERT_EQ(reread.SaveConfig(zeText0((dir / "default2.cfg").c_str())), 0);
    EXPECT_EQ(zetest::ReadFile(dir / "default.cfg"), zetest::ReadFile(dir / "default2.cfg"));
    EXPECT_EQ(reread.GetParamsCount(), 4);
}

TEST_F(ConfigFile, TextsWithSpecialCharactersRoundTrip)
{
    const std::vector<std::string> texts = {
        "it's \"quoted\"",
        "a < b && c > d",
        "&amp; stays &amp;",
        "&#x41; is not A",
        "&#x",
        "  leading and trailing  ",
        " ",
        "two\nlines\r\tand tab",
        "caf\xE9 \xFC\xDF",
        "]]> and <![CDATA[",
    };
    zeConfig config;
    config.Set("it's <me> & \"you\" &#x41;", "zeTest");
    zeValue value;
    for (const std::string& t : texts)
        value.AddSubValue(zeText0(t.c_str()), zeText0("TXT"));
    zeParamDefinition definition("name with ' & <", ZE_PARAM_TEXT);
    definition.SetProperty("p'\"<&");
    definition.SetOptions(zeText0("a&b,c<d,e'f"));
    config.CreateParam(definition);
    config.AddValue(0, value);
    zePreconfigIndexes entries;
    entries.Add(zePreconfigParamIndex("name with ' & <", 0, 1));
    config.AddPreconfig(entries);
    config.GetPreconfig(0).m_Name = "look \"one\" & <two>";
    ASSERT_EQ(config.SaveConfig(zeText0((dir / "escaped.cfg").c_str())), 0);

    zeConfig back;
    ASSERT_EQ(back.LoadConfig(zeText0((dir / "escaped.cfg").c_str())), 0)
        << zetest::ReadFile(dir / "escaped.cfg");
    EXPECT_STREQ(back.GetObjectName(), "it's <me> & \"you\" &#x41;");
    ASSERT_EQ(back.GetParamsCount(), 1);
    zeParamDefinition& pdef = back.GetParam(0).GetParamDefinition();
    EXPECT_STREQ(pdef.GetName(), "name with ' & <");
    EXPECT_STREQ(pdef.GetProperty(), "p'\"<&");
    EXPECT_STREQ(pdef.GetOptionsStr(), "a&b,c<d,e'f");
    zeValue& read = back.GetValue(0, 1);
    ASSERT_EQ(read.GetSubValueCount(), static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); i++)
        EXPECT_EQ(
            std::string(static_cast<const char*>(read.GetSubValue(static_cast<int>(i)).Text())),
            texts[i]);
    EXPECT_STREQ(back.GetPreconfig(0).m_Name, "look \"one\" & <two>");
    EXPECT_EQ(back.GetPreconfig(0)[0].m_ParamIndex, 0);

    // Written again, the file is the same.
    ASSERT_EQ(back.SaveConfig(zeText0((dir / "escaped2.cfg").c_str())), 0);
    EXPECT_EQ(zetest::ReadFile(dir / "escaped.cfg"), zetest::ReadFile(dir / "escaped2.cfg"));
}

TEST_F(ConfigFile, BadFilesFailAndKeepWhatWasLoaded)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no file at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "doesn't exists."},
        {"empty", "", "XML ERROR:"},
        // The mark is passed over: what follows is what is read.
        {"only a byte-order mark", "\xEF\xBB\xBF", "XML error:Error document empty"},
        {"a byte-order mark before a foreign document", "\xEF\xBB\xBF<html><body/></html>",
         "no ZECONFIG"},
        {"not xml", "hello world", "XML ERROR:"},
        {"truncated", "<?xml version=\"1.0\" ?>\n<ZECONFIG majorversion=\"9\">\n<DEFINITION name=",
         "XML ERROR:"},
        {"unclosed", "<ZECONFIG><DEFINITION name=\"x\" class=\"y\"/><CONFIGPARAMS>", "XML ERROR:"},
        {"foreign", "<?xml version=\"1.0\" ?>\n<html><body/></html>", "no ZECONFIG"},
        {"no definition", "<ZECONFIG majorversion=\"9\"><CONFIGPARAMS/></ZECONFIG>",
         "no DEFINITION"},
    };
    zetest::WriteFile(dir / "good.cfg", SampleFile);
    zeConfig config;
    Declare(config);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "good.cfg").c_str())), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = dir / (std::string(c.name) + ".cfg");
        if (c.content != nullptr)
            zetest::WriteFile(path, c.content);
        TakeLog();
        EXPECT_EQ(config.LoadConfig(zeText0(path.c_str())), -1);
        std::vector<std::string> log = TakeLog();
        EXPECT_TRUE(Logged(log, c.logged));
        EXPECT_TRUE(Logged(log, path));
        EXPECT_TRUE(config.IsConfigLoaded());
        EXPECT_EQ(config.GetParamsCount(), 7);
        EXPECT_EQ(config.GetPreConfCount(), 2);
        EXPECT_EQ(config.GetMajorVersion(), 2);
        EXPECT_STREQ(config.GetName(), (dir / "good.cfg").c_str());
    }
    // A missing file gives both lines.
    TakeLog();
    config.LoadConfig(zeText0((dir / "nowhere.cfg").c_str()));
    std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(Logged(log, "Error! zeConfig::LoadConfig > Error " + (dir / "nowhere.cfg") +
                                " doesn't exists."));
    EXPECT_TRUE(Logged(log, "Error! XML ERROR:" + (dir / "nowhere.cfg") + " XML error:"));
}

TEST_F(ConfigFile, ReadsAtMost64Preconfigs)
{
    std::string file = "<ZECONFIG><DEFINITION name=\"n\" class=\"c\"/><CONFIGPARAMS>"
                       "<PARAM name=\"a\" type=\"NUM\"><VAL><D type=\"NUM\">1</D></VAL></PARAM>"
                       "</CONFIGPARAMS><PRECONFIGS>";
    for (int i = 0; i < 70; i++)
        file += "<PRE name=\"p" + std::to_string(i) + "\"><P name=\"a\">0</P></PRE>";
    file += "</PRECONFIGS></ZECONFIG>";
    zetest::WriteFile(dir / "many.cfg", file);
    zeConfig config;
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "many.cfg").c_str())), 0);
    EXPECT_EQ(config.GetPreConfCount(), 64);
    EXPECT_STREQ(config.GetPreconfig(63).m_Name, "p63");
}

TEST_F(ConfigFile, ReloadingReplacesThePreconfigsAndNamesSurviveASave)
{
    zetest::WriteFile(dir / "tunnel.cfg", SampleFile);
    zeConfig config;
    Declare(config);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    EXPECT_EQ(config.GetPreConfCount(), 2);
    EXPECT_EQ(config.GetParamsCount(), 7);

    zePreconfigIndexes entries;
    entries.Add(zePreconfigParamIndex("speed", config.GetParamIndex("speed"), 0));
    ASSERT_TRUE(config.SetPreconfig(0, entries));
    ASSERT_EQ(config.SaveConfig(), 0);
    ASSERT_EQ(config.LoadConfig(config.GetName()), 0);
    ASSERT_EQ(config.GetPreConfCount(), 2);
    EXPECT_STREQ(config.GetPreconfig(0).m_Name, "calm");
    EXPECT_EQ(config.GetPreconfig(0).m_Indexes.Count(), 1u);
}

TEST_F(ConfigFile, CreateDefaultNeverOverwrites)
{
    zetest::WriteFile(dir / "kept.cfg", "old contents");
    zeConfig config;
    Declare(config);
    EXPECT_EQ(config.CreateDefault(zeText0((dir / "kept.cfg").c_str())), 0);
    EXPECT_EQ(zetest::ReadFile(dir / "kept.cfg"), "old contents");
    EXPECT_EQ(config.GetParamsCount(), 0);

    zetest::WriteFile(dir / "tunnel.cfg", SampleFile);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    EXPECT_EQ(config.CreateDefault(zeText0((dir / "new.cfg").c_str())), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.cfg"));
}

// A VAL without D is no value in memory; a save writes it back where it
// stood while its parameter keeps the number of values read, so that a save
// changes only what was edited.
TEST_F(ConfigFile, AnEmptyValueIsWrittenBackWhereItStood)
{
    const std::string file = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="0" minorversion="0">
    <DEFINITION name="plainswarm" class="zeEffect" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="outlet" type="OUTLET">
            <VAL />
        </PARAM>
        <PARAM name="alpha" type="ALPHA">
            <VAL>
                <D type="FUNCTION">1.0</D>
            </VAL>
        </PARAM>
        <PARAM name="list" type="TEXT">
            <VAL />
            <VAL>
                <D type="TXT">a</D>
            </VAL>
            <VAL />
            <VAL />
        </PARAM>
    </CONFIGPARAMS>
    <PRECONFIGS />
</ZECONFIG>
)";
    const std::string path = dir / "swarm.cfg";
    zetest::WriteFile(path, file);
    zeConfig config;
    ASSERT_EQ(config.LoadConfig(zeText0(path.c_str())), 0);
    EXPECT_EQ(config.GetValuesCount(config.GetParamIndex("outlet")), 0);
    EXPECT_EQ(config.GetValuesCount(config.GetParamIndex("list")), 1);
    ASSERT_EQ(config.SaveConfig(zeText0()), 0);
    EXPECT_EQ(zetest::ReadFile(path), file);

    // An edit elsewhere changes its own line only; a copy of the
    // configuration writes the same.
    config.GetValue("alpha", 0).GetSubValue(0).SetText("0.5");
    zeConfig copy = config;
    ASSERT_EQ(copy.SaveConfig(zeText0()), 0);
    std::string edited = file;
    edited.replace(edited.find(">1.0<"), 5, ">0.5<");
    EXPECT_EQ(zetest::ReadFile(path), edited);

    // A parameter whose values changed in number is written as it is now.
    zeValue more(zeText0("b"), zeText0("TXT"));
    config.GetParam("list").AddValue(more);
    ASSERT_EQ(config.SaveConfig(zeText0()), 0);
    const std::string saved = zetest::ReadFile(path);
    EXPECT_NE(saved.find("<PARAM name=\"outlet\" type=\"OUTLET\">\n            <VAL />"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<PARAM name=\"list\" type=\"TEXT\">\n            <VAL>\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("<VAL />", saved.find("name=\"list\"")), std::string::npos) << saved;
}

TEST_F(ConfigFile, ManyXMLValuesComeBackEachInItsPlace)
{
    // Two parameters of XML values with a text datum, a VAL without D and a
    // second D among them: every fragment is read from its own VAL.
    std::string params;
    for (const char* name : {"keys", "more"})
    {
        params += std::string("<PARAM name=\"") + name + "\" type=\"TEXT\">";
        for (int v = 0; v < 300; v++)
        {
            const std::string n = std::to_string(v);
            if (v == 5)
                params += "<VAL />";
            else if (v == 7)
                params += "<VAL><D type=\"XML\">text " + n + "</D></VAL>";
            else
                params += "<VAL><D type=\"TXT\">t" + n + "</D><D type=\"XML\">\n  <k " + name +
                          "=\"" + n + "\" />\n</D></VAL>";
        }
        params += "</PARAM>";
    }
    zetest::WriteFile(dir / "many.cfg", "<?xml version=\"1.0\" ?><ZECONFIG><DEFINITION name=\"m\" "
                                        "class=\"m\" /><CONFIGPARAMS>" +
                                            params + "</CONFIGPARAMS></ZECONFIG>\n");
    zeConfig config;
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "many.cfg").c_str())), 0);
    for (const char* name : {"keys", "more"})
    {
        SCOPED_TRACE(name);
        // The VAL without D leaves no value: the values after it move up.
        ASSERT_EQ(config.GetParam(zeText0(name)).GetValuesCount(), 299);
        for (int v = 0; v < 300; v++)
        {
            if (v == 5)
                continue;
            zeValue& value = config.GetValue(zeText0(name), v < 5 ? v : v - 1);
            const std::string n = std::to_string(v);
            if (v == 7)
                EXPECT_STREQ(value.GetSubValue(0).Text(), ("text " + n).c_str());
            else
                EXPECT_STREQ(value.GetSubValue(1).Text(),
                             ("<k " + std::string(name) + "=\"" + n + "\" />\n").c_str())
                    << v;
        }
    }
}

TEST_F(ConfigFile, BackslashPathsLoad)
{
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    zetest::WriteFile(dir / "sub/tunnel.cfg", SampleFile);
    zeConfig config;
    std::string windows = dir.str() + "\\sub\\tunnel.cfg";
    ASSERT_EQ(config.LoadConfig(zeText0(windows.c_str())), 0);
    EXPECT_STREQ(config.GetName(), (dir / "sub/tunnel.cfg").c_str());
}

TEST_F(ConfigFile, AFailedSaveLeavesTheOldFileWhole)
{
    zetest::WriteFile(dir / "tunnel.cfg", SampleFile);
    zeConfig config;
    Declare(config);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    for (int i = 0; i < 200; i++)
    {
        zeValue value(zeText0("a long text value that makes the file grow"), zeText0("TXT"));
        config.AddValue(config.GetParamIndex("extra"), value);
    }

    // The disk fills up in the middle of the write: the file size limit makes
    // every write past 4 KiB fail.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = config.SaveConfig();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, -1);
    EXPECT_TRUE(Logged(TakeLog(), "zeConfig::SaveConfig > Error writing"));
    EXPECT_EQ(zetest::ReadFile(dir / "tunnel.cfg"), SampleFile);
    // Nothing is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);

    // A folder that cannot be written (only meaningful without root rights).
    if (geteuid() != 0)
    {
        ASSERT_EQ(chmod(dir.str().c_str(), 0555), 0);
        EXPECT_EQ(config.SaveConfig(zeText0((dir / "tunnel.cfg").c_str())), -1);
        chmod(dir.str().c_str(), 0755);
        EXPECT_EQ(zetest::ReadFile(dir / "tunnel.cfg"), SampleFile);
    }

    // A configuration that never had a file has nowhere to go.
    zeConfig unnamed;
    EXPECT_EQ(unnamed.SaveConfig(), -1);
    EXPECT_TRUE(Logged(TakeLog(), "zeConfig::SaveConfig > Error: no file name"));

    // Saved for real, the file keeps its permissions.
    ASSERT_EQ(chmod((dir / "tunnel.cfg").c_str(), 0640), 0);
    ASSERT_EQ(config.SaveConfig(), 0);
    struct stat st;
    ASSERT_EQ(stat((dir / "tunnel.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    zeConfig back;
    ASSERT_EQ(back.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    EXPECT_EQ(back.GetValuesCount(back.GetParamIndex("extra")), 201);
}

TEST_F(ConfigFile, SavingThroughALinkAndOverAReadOnlyFile)
{
    // A link to the file: the file gets the new text, the link stays a link,
    // and nothing is left beside either.
    std::filesystem::create_directory(dir / "real");
    zetest::WriteFile(dir / "real/tunnel.cfg", SampleFile);
    std::filesystem::create_symlink("real/tunnel.cfg", dir / "link.cfg");
    zeConfig config;
    Declare(config);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "link.cfg").c_str())), 0);
    zeValue added(zeText0("added"), zeText0("TXT"));
    config.AddValue(config.GetParamIndex("extra"), added);
    ASSERT_EQ(config.SaveConfig(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.cfg"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "link.cfg"), "real/tunnel.cfg");
    const std::string saved = zetest::ReadFile(dir / "real/tunnel.cfg");
    EXPECT_NE(saved.find("<D type=\"TXT\">added</D>"), std::string::npos);
    int entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        entries += entry.is_directory() ? 0 : 1;
    EXPECT_EQ(entries, 2);

    // A link to a file that does not exist yet: the file is made there.
    std::filesystem::create_symlink("real/new.cfg", dir / "dangling.cfg");
    ASSERT_EQ(config.SaveConfig(zeText0((dir / "dangling.cfg").c_str())), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.cfg"));
    EXPECT_EQ(zetest::ReadFile(dir / "real/new.cfg"), saved);

    // A file the user may not write (mode 0444, in a folder the user may
    // write) is not replaced: the save fails.
    ASSERT_EQ(chmod(dir.str().c_str(), 0777), 0);
    const std::string locked = dir / "locked.cfg";
    const int result = zetest::AsOrdinaryUser(
        [&]()
        {
            zetest::WriteFile(locked, SampleFile);
            if (chmod(locked.c_str(), 0444) != 0)
                return 10;
            if (config.SaveConfig(zeText0(locked.c_str())) != -1)
                return 11;
            if (zetest::ReadFile(locked) != SampleFile)
                return 12;
            struct stat st;
            if (stat(locked.c_str(), &st) != 0 || (st.st_mode & 0777) != 0444)
                return 13;
            return 0;
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(zetest::ReadFile(locked), SampleFile);

    // This process's user too (root in CI, who may open any file for
    // writing): a file without any write permission is refused with the
    // line an ordinary user gets, and stays the same file.
    struct stat before;
    ASSERT_EQ(stat(locked.c_str(), &before), 0);
    TakeLog();
    EXPECT_EQ(config.SaveConfig(zeText0(locked.c_str())), -1);
    EXPECT_TRUE(Logged(TakeLog(),
                       "zeConfig::SaveConfig > Error writing " + locked + ": Permission denied"));
    struct stat after;
    ASSERT_EQ(stat(locked.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(zetest::ReadFile(locked), SampleFile);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
            << entry.path();
}

// A save whose target is no regular file, itself or at the end of a link,
// fails with "not a regular file" and replaces nothing: saved over a link to
// a device node, the node became a file (with the real /dev/null and a
// program run as root, the system's). A FIFO that a reader holds open and a
// folder are refused the same way.
TEST_F(ConfigFile, ASaveOverWhatIsNoRegularFileReplacesNothing)
{
    zetest::WriteFile(dir / "tunnel.cfg", SampleFile);
    zeConfig config;
    Declare(config);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    const std::filesystem::path nodes = dir.path() / "nodes";
    std::filesystem::create_directory(nodes);
    // A node like /dev/null, made here (only root may make one).
    const bool device = mknod((nodes / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(mkfifo((nodes / "fifo").c_str(), 0666), 0);
    std::filesystem::create_directory(nodes / "folder");
    zetest::WriteFile((nodes / "folder/kept.txt").string(), "kept");
    // A reader holds the FIFO open, so that opening it to write succeeds.
    const int reader = open((nodes / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    const struct
    {
        const char* target;
        mode_t type;
        bool linked;
    } cases[] = {{"null", S_IFCHR, true},
                 {"fifo", S_IFIFO, true},
                 {"folder", S_IFDIR, true},
                 {"fifo", S_IFIFO, false},
                 {"folder", S_IFDIR, false}};
    for (const auto& c : cases)
    {
        if (c.type == S_IFCHR && !device)
            continue;
        const std::string target = (nodes / c.target).string();
        SCOPED_TRACE(target + (c.linked ? " through a link" : ""));
        std::string asked = target;
        if (c.linked)
        {
            asked = dir / (std::string(c.target) + ".cfg");
            std::filesystem::remove(asked);
            std::filesystem::create_symlink(target, asked);
        }
        TakeLog();
        EXPECT_EQ(config.SaveConfig(zeText0(asked.c_str())), -1);
        EXPECT_TRUE(Logged(TakeLog(), "zeConfig::SaveConfig > Error writing " + asked +
                                          ": not a regular file"));
        struct stat st;
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        if (c.linked)
        {
            EXPECT_EQ(std::filesystem::read_symlink(asked), target);
        }
    }
    close(reader);
    // Nothing was left beside them, the folder's file is there, and the
    // configuration still saves to its own file.
    int entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        entries += entry.path().filename().string().find(".tmp.") == std::string::npos ? 1 : 100;
    EXPECT_EQ(entries, (device ? 9 : 7));
    EXPECT_EQ(zetest::ReadFile((nodes / "folder/kept.txt").string()), "kept");
    EXPECT_EQ(config.SaveConfig(), 0);
    zeConfig back;
    EXPECT_EQ(back.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
}

TEST_F(ConfigFile, ANumValueWithAFractionIsReadAsAnIntegerAndSaysSo)
{
    struct Case
    {
        const char* type;
        const char* text;
        int value;          // the integer read (NUM and INT)
        const char* warned; // null: no warning
    };
    const Case cases[] = {
        {"NUM", "0.10000001", 0, "\"0.10000001\" has a fraction and is read as the integer 0"},
        {"NUM", "-2.5", -2, "\"-2.5\" has a fraction and is read as the integer -2"},
        {"NUM", "8.75", 8, "\"8.75\" has a fraction and is read as the integer 8"},
        {"NUM", "1e-3", 1, "\"1e-3\" has a fraction and is read as the integer 1"},
        {"NUM", "4.0", 4, nullptr},
        {"NUM", "12", 12, nullptr},
        {"NUM", "0x10", 16, nullptr},
        {"NUM", "abc", 0, nullptr},
        {"NUM", "", 0, nullptr},
        {"INT", "0.5", 0, nullptr},
        {"FLOAT", "0.5", 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        const std::string path = dir / "fraction.cfg";
        zetest::WriteFile(path, std::string("<ZECONFIG><DEFINITION name=\"n\" class=\"c\"/>"
                                            "<CONFIGPARAMS><PARAM name=\"min_displacement\" "
                                            "type=\"NUM\"><VAL><D type=\"") +
                                    c.type + "\">" + c.text +
                                    "</D></VAL></PARAM></CONFIGPARAMS></ZECONFIG>");
        zeConfig config;
        TakeLog();
        ASSERT_EQ(config.LoadConfig(zeText0(path.c_str())), 0);
        std::vector<std::string> log = TakeLog();
        if (std::string(c.type) != "FLOAT")
        {
            EXPECT_EQ(config.GetParam(0).GetValue(0).GetSubValue(0).Int(), c.value);
        }
        if (c.warned == nullptr)
        {
            EXPECT_FALSE(Logged(log, "has a fraction"));
            continue;
        }
        EXPECT_EQ(zetest::CountLogged(log, "has a fraction"), 1);
        EXPECT_TRUE(Logged(log, "Warning! zeConfig::LoadConfig > " + path +
                                    ": min_displacement: the NUM value " + c.warned));
    }
}

// No sample's effects cover the whole frame in every mode (a tunnel in
// wireframe or with few sides, particles, pictures in perspective, nothing at
// all): each sample clears the frame first, or earlier frames stay under the
// new one.
TEST(SampleProjects, EachClearsTheFrameFirst)
{
    const std::string samples = ZE_TEST_SOURCE_DIR "/data/samples";
    int projects = 0;
    for (const auto& folder : std::filesystem::directory_iterator(samples))
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        {
            if (file.path().extension() != ".zel")
                continue;
            SCOPED_TRACE(file.path().string());
            projects++;
            zeConfig project;
            ASSERT_EQ(project.LoadConfig(zeText0(file.path().c_str())), 0);
            zeParam& pre = project.GetParam(zeText0("preeffect"));
            ASSERT_GT(pre.GetValuesCount(), 0);
            EXPECT_STREQ(pre.GetValue(0).GetSubValue(0).Text(), "erase");
            const std::string config =
                static_cast<const char*>(pre.GetValue(0).GetSubValue(1).Text());
            EXPECT_TRUE(std::filesystem::exists(folder.path() / (config + ".cfg")));
        }
    EXPECT_GE(projects, 11);
}

// A save killed between writing its temporary file and renaming it leaves
// "NAME.tmp.PID.N" beside the file: the next save of the file removes those
// of processes that no longer run and keeps those of running ones (a save
// under way elsewhere) and every other file.
TEST_F(ConfigFile, ASaveRemovesTheTemporaryFilesOfEndedSaves)
{
    zetest::WriteFile(dir / "tunnel.cfg", SampleFile);
    // A process that has ended: its number names no process any more.
    const pid_t ended = zetest::EndedProcess();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(getppid());
    const std::vector<std::string> removed = {"tunnel.cfg.tmp." + dead + ".1",
                                              "tunnel.cfg.tmp." + dead + ".27"};
    const std::vector<std::string> kept = {
        "tunnel.cfg.tmp." + live + ".3",      // a running process's save
        "other.cfg.tmp." + dead + ".1",       // another file's
        "tunnel.cfg.tmp." + dead + ".1.keep", // not of that form
        "tunnel.cfg.tmp." + dead,
        "tunnel.cfg.tmp.x.1",
    };
    for (const std::string& name : removed)
        zetest::WriteFile(dir / name, "<half");
    for (const std::string& name : kept)
        zetest::WriteFile(dir / name, "<half");

    zeConfig config;
    Declare(config);
    ASSERT_EQ(config.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
    ASSERT_EQ(config.SaveConfig(), 0);
    for (const std::string& name : removed)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    zeConfig back;
    EXPECT_EQ(back.LoadConfig(zeText0((dir / "tunnel.cfg").c_str())), 0);
}

// A FIFO (or a folder) in place of a configuration is refused at once with
// the reason, never waited on.
TEST_F(ConfigFile, AConfigurationThatIsNoRegularFileIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo((dir / "fifo.cfg").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.cfg");
    for (const char* name : {"fifo.cfg", "folder.cfg"})
    {
        SCOPED_TRACE(name);
        zeConfig config;
        TakeLog();
        EXPECT_EQ(config.LoadConfig(zeText0((dir / name).c_str())), -1);
        EXPECT_TRUE(Logged(TakeLog(), "XML error:Failed to open file (not a regular file)"));
    }
}
