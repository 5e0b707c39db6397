// The editor core: its settings file, the scan of the plug-in folders and the
// routing of requests with and without a console and a main window.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/zeConfig.h"
#include "config/zeParam.h"
#include "ze_editor_rig.h"
#include "zeConductorApp.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Init is run twice over one settings folder: first with no file there, so it has to create the
// folder and write the defaults, then with a file holding a single parameter, so it has to fill
// the gaps in memory only.
TEST(ConductorCore, FirstStartWritesTheTenSettingsAndLaterStartsLoadThem)
{
    TempDir dir;
    const std::string settings = (dir.path() / "user" / "Zelvan Conductor").string();
    zeConductorCore core;
    core.SetPaths("/opt/zelvan/bin", settings.c_str(), "../../plugins", "../../data");
    // The log is emptied just before Init, so the check after it sees only lines that Init itself
    // wrote.
    TakeLog();
    ASSERT_TRUE(core.Init());
    EXPECT_FALSE(Logged(TakeLog(), "not found."));
    const std::string file = settings + "/conductor.gze";
    ASSERT_TRUE(fs::exists(file));

    zeConfig saved;
    ASSERT_EQ(saved.LoadConfig(file.c_str()), 0);
    // Ten is installationpath, checked by value below, plus the nine names in the loop. A setting
    // added to or removed from the definition changes this count as well as the list.
    ASSERT_EQ(saved.GetParamsCount(), 10);
    EXPECT_STREQ(saved.GetObjectName(), "zelvanconductor");
    EXPECT_STREQ(saved.GetObjectClass(), "zelvanguicore");
    EXPECT_STREQ(saved.GetValue("installationpath", 0).GetSubValue(0).Text(), "/opt/zelvan/bin");
    for (const char* name : {"configurationpath", "pluginspath", "lastprojects", "openfiles",
                             "autosave", "executions", "splashscreen", "3dlogo", "layout"})
        EXPECT_GE(saved.GetParamIndex(name), 0) << name;

    // A file that lacks parameters loads; the loader adds them from the
    // definition, and the file is not rewritten.
    WriteFile(file, ConfigFile("zelvanconductor",
                               Param("installationpath", "TEXT", Val({"/elsewhere"}))));
    // Taken after the test's own write, so any later change of the time would come from the second
    // core.
    const auto written = fs::last_write_time(file);
    zeConductorCore again;
    again.SetPaths("/opt/zelvan/bin", settings.c_str(), "../../plugins", "../../data");
    ASSERT_TRUE(again.Init());
    EXPECT_FALSE(Logged(TakeLog(), "not found."));
    // The file's path differs from the one given to SetPaths, which shows that a stored value wins
    // over the one passed in.
    EXPECT_STREQ(again.GetConfig().GetValue("installationpath", 0).GetSubValue(0).Text(),
                 "/elsewhere");
    EXPECT_EQ(fs::last_write_time(file), written);
}

// The main window's pane layout lives in the settings file: kept by one
// run, read by the next, also from a file written before there was one.
TEST(ConductorCore, ThePaneLayoutIsKeptInTheSettingsFile)
{
    TempDir dir;
    const std::string settings = (dir.path() / "settings").string();
    const std::string file = settings + "/conductor.gze";
    fs::create_directories(settings);
    // This file has no layout parameter, so the first core below must supply it from the
    // definition before it can keep one.
    WriteFile(file, ConfigFile("zelvanconductor",
                               Param("installationpath", "TEXT", Val({"/opt/zelvan/bin"}))));
    // The ampersand, angle brackets, semicolons and bars must all come back unchanged, so the text
    // tests the file's escaping as well as its storage.
    const char* layout = "layout2|name=explorer;caption=A & <B>;state=0;dir=4|";
    {
        // The block ends this core's life before the next one starts, so the layout can reach the
        // second run only through the file.
        zeConductorCore core;
        core.SetPaths("/opt/zelvan/bin", settings.c_str(), "../../plugins", "../../data");
        ASSERT_TRUE(core.Init());
        // A layout that was never kept reads as an empty string, not as null.
        EXPECT_STREQ(core.GetLayout(), "");
        EXPECT_TRUE(core.KeepLayout(layout));
    }
    zeConductorCore next;
    next.SetPaths("/opt/zelvan/bin", settings.c_str(), "../../plugins", "../../data");
    TakeLog();
    ASSERT_TRUE(next.Init());
    EXPECT_FALSE(Logged(TakeLog(), "not found."));
    EXPECT_STREQ(next.GetLayout(), layout);
    EXPECT_STREQ(next.GetConfig().GetValue("installationpath", 0).GetSubValue(0).Text(),
                 "/opt/zelvan/bin");

    // A settings folder that cannot be made (a file has its name): the
    // layout is refused and the file stays as it was.
    const std::string blocked = (dir.path() / "blocked").string();
    // A plain file at the folder's path makes creating the folder fail.
    WriteFile(blocked, "x");
    zeConductorCore lost;
    lost.SetPaths("/opt/zelvan/bin", blocked.c_str(), "../../plugins", "../../data");
    lost.Init();
    EXPECT_FALSE(lost.KeepLayout(layout));
    EXPECT_EQ(ReadFile(blocked), "x");
}

// Each kind folder gets a mix of names, and the list must hold only the modules that qualify, in a
// fixed order of kinds. The effects folder is deliberately not created, so that kind shows just
// its built-in entries.
TEST(ConductorCore, PluginScanListsTheModulesOfEachKindFolder)
{
    TempDir dir;
    const fs::path root = dir.path() / "plugins";
    for (const char* kind : {"preeffects", "posteffects", "iodevices", "resources", "mastereffects",
                             "iodevices/nested"})
        fs::create_directories(root / kind);
    // Of these only alpha.so is listed. The _d suffix, another extension, upper case, a version
    // number after .so and a place in a subfolder each keep a file out.
    for (const char* name :
         {"alpha.so", "alpha_d.so", "notes.txt", "GAMMA.SO", "libbeta.so.1", "nested/inner.so"})
        WriteFile((root / "iodevices" / name).string(), "x");
    WriteFile((root / "mastereffects" / "lantern.so").string(), "x");
    WriteFile((root / "preeffects" / "erase.so").string(), "x");

    EditorRig editor;
    // The folder is set after the rig is built, because the scan runs when the descriptor is
    // requested and reads the path then.
    editor.core->SetPaths("/bin", "/cfg", root.string().c_str(), "/data");
    // The second round must give the same list, so a repeated scan starts afresh and does not
    // append to the earlier result.
    for (int round = 0; round < 2; round++)
    {
        zeApplicationDescriptor app = editor.frame->GetApplicationDescriptor();
        EXPECT_TRUE(app.IsValid());
        std::vector<std::string> found;
        for (int i = 0; i < static_cast<int>(app.m_PluginDefinitions.Count()); i++)
        {
            const zePluginDefinition& p = app.m_PluginDefinitions[i];
            // Each entry reads name:type:path. Built-in effects have no path, so theirs end in a
            // colon, as in scene:0:.
            found.push_back(std::string(p.GetName()) + ":" + std::to_string(p.GetType()) + ":" +
                            std::string(p.GetFullPath()));
        }
        // The lantern.so placed in mastereffects is absent here, so a module in that folder does
        // not reach the list.
        EXPECT_EQ(found,
                  (std::vector<std::string>{
                      "erase:1:" + (root / "preeffects" / "erase.so").string(), "scene:0:",
                      "sequence:0:", "alpha:4:" + (root / "iodevices" / "alpha.so").string()}));
    }
    // No effects folder: the built-in effects only, and one error line each
    // time the folder is missing.
    EXPECT_NE(
        editor.Errors().find("Directory doesn\xC2\xB4t exists:" + (root / "effects").string()),
        std::string::npos);
}

// The core gets neither a window nor a console, so each request falls to its own default: a fixed
// or empty list, an error, unhandled, or plain OK. Callers see these values, so changing one
// changes what they do next.
TEST(ConductorCore, RoutingWithoutConsoleOrWindowAnswersTheFallbacks)
{
    zeConductorCore core;
    zeZobDescriptor zob;
    EXPECT_EQ(core.GetParameterDescriptors(zob).Count(), 2u);
    EXPECT_EQ(core.GetValueDescriptors(zeParameterDescriptor()).Count(), 2u);
    EXPECT_EQ(core.GetZobDescriptors().Count(), 0u);
    EXPECT_EQ(core.GetResourceDescriptors(7).Count(), 0u);
    EXPECT_EQ(core.NewProject(zeProjectDescriptor()), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(core.ValueUpdated(zeValueDescriptor()), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(core.CloseAll(), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(core.GetHandle(), nullptr);
    EXPECT_STREQ(core.GetProject().m_FileName, "dummy");
    // The calls all run, left to right, while the list is built; the loop then only compares the
    // collected results.
    for (int status :
         {core.Reserved4(), core.ZobSelected(zob), core.SetPreset(zePresetDescriptor()),
          core.DeletePreconfig(zob, zePreconfigDescriptor())})
        EXPECT_EQ(status, ZE_CONDUCTOR_STATUS_UNHANDLED);
    for (int status : {core.Reserved2(), core.SaveAll(), core.ReloadZob(zob),
                       core.NewParameter(zeParameterDescriptor()), core.ExportProject()})
        EXPECT_EQ(status, ZE_CONDUCTOR_STATUS_OK);
    EXPECT_FALSE(core.GetParameter(zeParameterDescriptor()).IsValid());
}

TEST(ConductorCore, MessageBoxesGoThroughThePromptAndCloseAppForgetsTheWindow)
{
    EditorRig editor;
    // The answers are used up in order, one for each box shown. The window's own ConfirmMessage
    // returns false without showing a box, so wxYES goes to the core's first question, and wxNO
    // and wxCANCEL both count as a refusal.
    editor.prompts.answers = {wxYES, wxNO, wxCANCEL};
    EXPECT_TRUE(editor.frame->ConfirmMessage("Save?") == false);
    EXPECT_TRUE(editor.core->ConfirmMessage("Save?"));
    EXPECT_FALSE(editor.core->ConfirmMessage("Save?"));
    EXPECT_FALSE(editor.core->ConfirmMessage("Save?"));
    editor.frame->ErrorMessage("bad");
    EXPECT_EQ(editor.prompts.asked, (std::vector<std::string>{"Confirm: Save?", "Confirm: Save?",
                                                              "Confirm: Save?", "Error!: bad"}));

    // A notification the window confirms is passed back; one the window
    // refuses is logged.
    EXPECT_EQ(editor.frame->NewProject(zeProjectDescriptor()), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_NE(editor.LogText().find("Creating project:"), std::string::npos);
    // Once CloseApp has run, the core answers like one that never had a window, so the two
    // requests after it return errors.
    EXPECT_EQ(editor.core->CloseApp(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(editor.core->CloseAll(), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(editor.core->ValueUpdated(zeValueDescriptor()), ZE_CONDUCTOR_STATUS_ERROR);
}

TEST(ConductorCoreDeathTest, StartingWithoutAWindowShowsTheErrorAndEnds)
{
    // The threadsafe style runs the test program anew for the child process instead of continuing
    // from a bare fork, which matters when the toolkit may already have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The box's text, where the parent process reads it.
            zeSetConductorPromptAnswerer(
                [](const wxString& text, const wxString& caption, long)
                {
                    // EXPECT_EXIT matches its pattern against the child's standard error, so
                    // caption and text are printed there in the form the pattern expects.
                    std::fprintf(stderr, "%s: %s\n", caption.utf8_str().data(),
                                 text.utf8_str().data());
                    // Answering at once stands in for the user's click; a real box would wait for
                    // one and hang the child.
                    return static_cast<int>(wxOK);
                });
            zeConductorCore core;
            core.SetUserInterface(nullptr);
        },
        ::testing::ExitedWithCode(1), "Error!: The program will close");
}

TEST(ConductorStartUp, CommandLineAndProjectPaths)
{
    struct Case
    {
        std::vector<wxString> args;
        const char* project;
    };
    // Only a -zel followed by another argument names a project, and the first such pair wins. A
    // bare file name is ignored, and a trailing -zel gives an empty string.
    const Case cases[] = {
        {{"prog"}, ""},
        {{"prog", "--help"}, ""},
        {{"prog", "-zel"}, ""},
        {{"prog", "show.zel"}, ""},
        {{"prog", "-zel", "show.zel"}, "show.zel"},
        {{"prog", "-zel", "first.zel", "-zel", "second.zel"}, "first.zel"},
        {{"prog", "--help", "-zel", "a/b.zel", "extra"}, "a/b.zel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            zeConductorApp::ProjectArgument(static_cast<int>(c.args.size()), c.args.data(), "prog"),
            wxString(c.project))
            << c.args.size();

    // A relative path is taken from the folder the program was started in,
    // and characters above 127 arrive as they are (UTF-8).
    const zeProjectDescriptor p = zeConductorApp::ProjectDescriptor(
        wxString::FromUTF8("shows/\xC3\xA9t\xC3\xA9.zel"), "/home/performer");
    // The directory keeps its closing slash, so directory and file name joined give the full path.
    // Each accented letter is two bytes, C3 A9, and must not be converted on the way.
    EXPECT_STREQ(p.m_Directory, "/home/performer/shows/");
    EXPECT_STREQ(p.m_FileName, "\xC3\xA9t\xC3\xA9.zel");
    EXPECT_STREQ(p.m_FullPath, "/home/performer/shows/\xC3\xA9t\xC3\xA9.zel");
    EXPECT_EQ(p.m_State, -1);
    // An absolute path ignores the starting folder /x, and the parent step is resolved: /a/../b/
    // becomes /b/.
    EXPECT_STREQ(zeConductorApp::ProjectDescriptor("/a/../b/show.zel", "/x").m_Directory, "/b/");
}
