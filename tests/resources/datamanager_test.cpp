// The data manager: the folders it settles, the plug-in libraries it lists
// (kind folders, order, left-out files, no double listing), whether a file
// lies inside the data folder, relative paths and importing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/zeFileManager.h"
#include "resources/plugins/ze_plugin_test_util.h"
#include "resources/zeDataManager.h"

namespace fs = std::filesystem;

namespace
{

// Builds the string from pointer and Length(), so the comparison covers exactly the characters the
// text counts, and a failed expectation prints readable text.
std::string S(const zeText0& text)
{
    return std::string(static_cast<const char*>(text), text.Length());
}

// fs::canonical throws for a path that does not exist, so the argument must already be on disk. It
// also resolves symbolic links, which keeps expected strings comparable when the temporary folder
// is reached through a link.
std::string Canonical(const fs::path& p)
{
    return fs::canonical(p).string();
}

// Works on a small tree under m_Root: show/data/img/a.png inside the data folder,
// show/database/x.png beside it and outside.png at the top. Plug-in files go to m_Modules instead,
// and the scan tests rely on zeDataManager::GetModulesDir() naming that folder.
class DataManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops what was logged before the test, so the exact line counts further down cover the
        // test's own messages.
        zetest::TakeLog();
        m_Data = Canonical(m_Root.path()) + "/show/data";
        fs::create_directories(m_Data + "/img");
        // The sibling's name begins with "data" on purpose: a plain text prefix test would take
        // show/database/x.png for a file inside show/data.
        fs::create_directories(Canonical(m_Root.path()) + "/show/database");
        zetest::WriteFile(m_Data + "/img/a.png", "a");
        zetest::WriteFile(Canonical(m_Root.path()) + "/show/database/x.png", "x");
        zetest::WriteFile(Canonical(m_Root.path()) + "/outside.png", "outside");
    }

    // Lays out plug-in files (their content does not matter for listing).
    void Plugins(const std::vector<std::string>& files)
    {
        // Parent folders are made on demand, so a kind folder exists only if one of its files is
        // named here. The scan test depends on this to leave posteffects out.
        for (const std::string& file : files)
        {
            const fs::path p = m_Modules.Dir().path() / file;
            fs::create_directories(p.parent_path());
            zetest::WriteFile(p.string(), "not a library");
        }
    }

    // Flattens the list to "name:type" strings in list order, so one vector comparison checks
    // names, kinds, order and double entries together.
    std::vector<std::string> Listed(zeDataManager& manager)
    {
        std::vector<std::string> out;
        zePluginDefinitions& list = manager.GetPluginDefinitions();
        for (int i = 0; i < static_cast<int>(list.Count()); i++)
            out.push_back(S(list[i].GetName()) + ":" + std::to_string(list[i].GetType()));
        return out;
    }

    zetest::TempDir m_Root;
    zetest::ModulesFolder m_Modules;
    std::string m_Data;
};

TEST_F(DataManagerTest, IdentityAndEmptyGettersBeforeInit)
{
    zeDataManager manager;
    EXPECT_EQ(manager.GetType(), ZE_ZOB_RESOURCE);
    EXPECT_EQ(manager.GetResourceType(), ZE_RESOURCE_DATA);
    EXPECT_EQ(S(manager.GetName()), "datamanager");
    EXPECT_EQ(S(manager.GetLabelName()), "datamanager");
    EXPECT_EQ(S(manager.GetAppPath()), "");
    EXPECT_EQ(S(manager.GetDataPath()), "");
    EXPECT_EQ(S(manager.GetConsoleConfigName()), "");
    EXPECT_EQ(S(manager.GetPluginsPath()), "");
    EXPECT_EQ(manager.GetSession(), nullptr);
    EXPECT_EQ(manager.GetPluginDefinitions().Count(), 0u);
    // A default definition has type -1, which keeps it apart from effects, whose type is 0.
    EXPECT_EQ(S(zePluginDefinition().ToJSON()), "{'name': '','path': '','type': '-1'}");
}

TEST_F(DataManagerTest, SettledPaths)
{
    // Asked for at run time because it depends on the folder the test program was started from.
    const std::string work = S(zeFileManager::GetWorkPath());
    // Each row gives the three Init arguments and the paths they settle to. An empty app path
    // becomes the working folder and an empty data path becomes the settled app path. A bare
    // project name is joined to the data path ("/show" and "console.zel" give
    // "/show/console.zel"), while one with a folder part, such as "sub/p.zel", is kept as given.
    // An empty project stays empty.
    struct Case
    {
        const char* app;
        const char* data;
        const char* project;
        std::string wantApp, wantData, wantProject;
    } cases[] = {
        {"", "", "", work, work, ""},
        {"", "/show", "console.zel", work, "/show", "/show/console.zel"},
        {"/app", "", "p.zel", "/app", "/app", "/app/p.zel"},
        {"/app", "/show", "sub/p.zel", "/app", "/show", "sub/p.zel"},
        {"/app", "/show", "../../data/console.zel", "/app", "/show", "../../data/console.zel"},
    };
    for (const Case& c : cases)
    {
        // A new manager per row, so that no path settled by one row can carry over into the next.
        zeDataManager manager;
        EXPECT_TRUE(manager.Init(c.app, c.data, c.project));
        EXPECT_EQ(S(manager.GetAppPath()), c.wantApp) << c.app << "|" << c.data;
        EXPECT_EQ(S(manager.GetDataPath()), c.wantData) << c.app << "|" << c.data;
        EXPECT_EQ(S(manager.GetConsoleConfigName()), c.wantProject) << c.project;
        // The plug-ins path is not an argument of Init; it comes from the shared modules setting
        // whatever the row says.
        EXPECT_EQ(S(manager.GetPluginsPath()), S(zeDataManager::GetModulesDir()));
    }

    // The parameterless Init starts from the default data folder and keeps
    // paths that were settled before.
    zeDataManager fresh;
    EXPECT_TRUE(fresh.Init());
    EXPECT_EQ(S(fresh.GetDataPath()), "../../data");
    EXPECT_EQ(S(fresh.GetConsoleConfigName()), "../../data/console.zel");
    zeDataManager settled;
    settled.Init("/app", "/show", "p.zel");
    // The second Init must not put "../../data" in place of "/show".
    settled.Init();
    EXPECT_EQ(S(settled.GetDataPath()), "/show");
}

TEST_F(DataManagerTest, AppDataPathFallsBackToTheProgramFolder)
{
    // From a working folder where ../../data does not exist, the default data
    // folder is taken from the program's folder.
    const fs::path saved = fs::current_path();
    // From a/b the default ../../data means m_Root/data. SetUp creates show/data but no data
    // folder directly under m_Root, so the lookup is bound to miss.
    fs::create_directories(m_Root.path() / "a/b");
    fs::current_path(m_Root.path() / "a/b");
    zeDataManager manager;
    // Has to run while a/b is the working folder, because the relative default is looked up from
    // there.
    manager.Init("/app", "/show", "p.zel");
    // The working folder belongs to the whole process, so it is put back before anything else
    // runs.
    fs::current_path(saved);
    const std::string exe = S(zeFileManager::GetExePath());
    // The dots stay in the text: a program in /p/q/bin gives /p/q/bin/../../data, not a shortened
    // path.
    EXPECT_EQ(S(manager.GetAppDataPath()), fs::path(exe).parent_path().string() + "/../../data");

    // Any other default is taken as it is.
    const zeText0 keep = zeDataManager::GetDataDir();
    // GetDataDir() returns a reference to a setting shared by every manager, so this assignment
    // outlives the test unless the copy in keep is written back.
    zeDataManager::GetDataDir() = "/elsewhere/data";
    zeDataManager other;
    other.Init("/app", "/show", "p.zel");
    zeDataManager::GetDataDir() = keep;
    EXPECT_EQ(S(other.GetAppDataPath()), "/elsewhere/data");
}

TEST_F(DataManagerTest, DefaultFoldersResolveFromTheProgramFolder)
{
    // Copies of both shared settings, taken before they are overwritten and written back before
    // the expectations.
    const zeText0 data = zeDataManager::GetDataDir();
    const zeText0 modules = zeDataManager::GetModulesDir();
    const fs::path program = fs::path(S(zeFileManager::GetExePath())).parent_path();

    // Relative defaults lie beside the program; absolute ones are kept.
    zeDataManager::GetDataDir() = "../../data";
    zeDataManager::GetModulesDir() = "/elsewhere/plugins";
    zeDataManager::ResolveDefaultFolders();
    // The results are copied out first, since restoring the settings below overwrites them.
    const std::string resolvedData = S(zeDataManager::GetDataDir());
    const std::string resolvedModules = S(zeDataManager::GetModulesDir());
    zeDataManager::GetDataDir() = data;
    zeDataManager::GetModulesDir() = modules;
    // Here the dots are resolved, unlike in GetAppDataPath(): with the program in /p/q/bin the
    // default becomes /p/data.
    EXPECT_EQ(resolvedData, (program.parent_path().parent_path() / "data").string());
    EXPECT_EQ(resolvedModules, "/elsewhere/plugins");
}

TEST_F(DataManagerTest, ScanListsLibrariesByKindFolder)
{
    // Holds three files that must be left out: blur_d.so, readme.txt and .hidden. No file is named
    // for posteffects, so that folder does not exist.
    Plugins({"effects/blur.so", "effects/blur_d.so", "effects/readme.txt", "effects/wave.so",
             "preeffects/mirror.so", "iodevices/osc.so", "resources/extra.so",
             "mastereffects/.hidden"});
    zeDataManager manager;
    manager.Init("/app", m_Data.c_str(), "console.zel");
    // The order is that of the scan, not of the type numbers: preeffects (1), effects (0),
    // resources (5), then iodevices (4). Within effects, blur comes before wave.
    const std::vector<std::string> want = {"mirror:1", "blur:0", "wave:0", "extra:5", "osc:4"};
    EXPECT_EQ(Listed(manager), want);
    // Index 1 is blur because mirror from preeffects takes index 0.
    EXPECT_EQ(S(manager.GetPluginDefinitions()[1].GetFullPath()),
              S(zeDataManager::GetModulesDir()) + "/effects/blur.so");
    EXPECT_EQ(S(manager.GetPluginDefinitions()[1].ToJSON()), "{'name': 'blur','path': '" +
                                                                 S(zeDataManager::GetModulesDir()) +
                                                                 "/effects/blur.so','type': '0'}");
    // The missing posteffects folder is reported; the others are scanned.
    const std::vector<std::string> lines = zetest::TakeLog();
    // Exactly one line is expected, so the log has to be taken before the second Init below, which
    // scans again.
    EXPECT_EQ(zetest::CountLogged(lines, "Directory doesn't exists:" +
                                             S(zeDataManager::GetModulesDir()) + "/posteffects"),
              1);

    // A second initialisation lists every library once.
    manager.Init("/app", m_Data.c_str(), "console.zel");
    EXPECT_EQ(Listed(manager), want);
    // A rescan of one kind adds nothing already listed.
    manager.ReloadPluginDefinitions("", ZE_ZOB_EFFECT);
    // An empty folder argument means the kind's own folder, here effects, whose two libraries are
    // already in the list.
    EXPECT_EQ(Listed(manager), want);
}

TEST_F(DataManagerTest, ScanOfOneKindOrOneFolder)
{
    // "other" is not one of the kind folders, so thing.so can be found only by naming its folder.
    Plugins({"effects/blur.so", "iodevices/osc.so", "resources/extra.so", "other/thing.so"});
    // With an empty folder the type picks the folder to scan; type 6 has none and lists nothing.
    // With a folder given, its libraries take the type passed in: thing.so scanned as
    // ZE_ZOB_POSTEFFECT is listed as "thing:2".
    struct Case
    {
        const char* folder;
        int type;
        std::vector<std::string> want;
    } cases[] = {
        {"", ZE_ZOB_IODEVICE, {"osc:4"}},
        {"", ZE_ZOB_RESOURCE, {"extra:5"}},
        {"", 6, {}},
        {"other", ZE_ZOB_POSTEFFECT, {"thing:2"}},
    };
    for (const Case& c : cases)
    {
        zeDataManager manager;
        manager.Init(); // settles the plug-ins path, lists nothing
        EXPECT_EQ(manager.GetPluginDefinitions().Count(), 0u);
        // Both arms must be std::string, and an empty one has to stay empty: joined to the modules
        // folder it would name a real folder and the type would no longer choose.
        const std::string folder =
            c.folder[0] != '\0' ? (m_Modules.Dir().path() / c.folder).string() : std::string();
        manager.ReloadPluginDefinitions(folder.c_str(), static_cast<zeZelvanObjectType>(c.type));
        EXPECT_EQ(Listed(manager), c.want) << c.folder << " " << c.type;
    }
}

TEST_F(DataManagerTest, InDataComparesWholeFolderNames)
{
    const std::string root = Canonical(m_Root.path());
    zeDataManager manager;
    manager.Init("/app", m_Data.c_str(), "console.zel");
    // The rows cover a plain path, one that leaves the data folder and comes back, the look-alike
    // sibling reached directly and through "..", the data folder itself, which does not count as
    // inside, a file further up and a path to a missing file.
    struct Case
    {
        std::string path;
        bool inside;
        std::string relative;
    } cases[] = {
        {m_Data + "/img/a.png", true, "/img/a.png"},
        {m_Data + "/../data/img/a.png", true, "/img/a.png"},
        {root + "/show/database/x.png", false, ""},
        {m_Data + "/../database/x.png", false, ""},
        {m_Data, false, ""},
        {root + "/outside.png", false, ""},
        {m_Data + "/../../missing.png", false, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(manager.InData(c.path.c_str()), c.inside) << c.path;
        // The relative form keeps its leading slash, as in "/img/a.png"; for a path outside the
        // data folder it is empty.
        EXPECT_EQ(S(manager.MakeRelativeToData(c.path.c_str())), c.relative) << c.path;
    }
    const std::vector<std::string> lines = zetest::TakeLog();
    // Five rows lie outside and InData reports each of them. The count is a lower bound because
    // MakeRelativeToData is called on the same paths and may report them too.
    EXPECT_GE(zetest::CountLogged(lines, "zeDataManager::InData > not InData! Copy file please!"),
              5);

    // A relative data folder is compared by its absolute path.
    const fs::path saved = fs::current_path();
    // From here the relative name "data" stands for m_Data.
    fs::current_path(root + "/show");
    zeDataManager relative;
    relative.Init("/app", "data", "console.zel");
    EXPECT_TRUE(relative.InData((m_Data + "/img/a.png").c_str()));
    EXPECT_FALSE(relative.InData((root + "/show/database/x.png").c_str()));
    // Restored only after both InData calls, since the absolute form of "data" depends on the
    // working folder.
    fs::current_path(saved);
}

TEST_F(DataManagerTest, ImportAndDataFiles)
{
    const std::string root = Canonical(m_Root.path());
    zeDataManager manager;
    manager.Init("/app", m_Data.c_str(), "console.zel");

    // The file lands directly in the data folder under its own name, without the folders it came
    // from.
    EXPECT_TRUE(manager.ImportFile((root + "/outside.png").c_str()));
    EXPECT_EQ(zetest::ReadFile(m_Data + "/outside.png"), "outside");
    // An existing file of the same name is kept; a missing source is refused.
    zetest::WriteFile(root + "/outside.png", "changed");
    EXPECT_FALSE(manager.ImportFile((root + "/outside.png").c_str()));
    // Still the old text, which shows that the refused import left the existing file alone.
    EXPECT_EQ(zetest::ReadFile(m_Data + "/outside.png"), "outside");
    EXPECT_FALSE(manager.ImportFile((root + "/missing.png").c_str()));

    EXPECT_EQ(S(manager.GetDataFile("img/a.png").GetCompletePath()), m_Data + "/img/a.png");
    // One byte, the "a" that SetUp wrote.
    EXPECT_EQ(manager.GetDataFile("img/a.png").GetSize(), 1u);
    zeDirectory images = manager.GetDataDir("img");
    // Must stop the test on null, because the next line dereferences the entry. The folder img
    // holds a single file, so the first entry does not depend on directory order.
    ASSERT_NE(images.FindFirst(), nullptr);
    EXPECT_EQ(S(images.FindFirst()->GetFullName()), "a.png");
}

TEST_F(DataManagerTest, ExportReportsMissingProjects)
{
    zeDataManager manager;
    // Before Init no project name is settled, so Export fails with its own message for that case.
    EXPECT_FALSE(manager.Export("/out", ""));
    EXPECT_EQ(
        zetest::CountLogged(zetest::TakeLog(), "Couldn't load config from no console config file"),
        1);
    // Init settles the name to console.zel in the data folder. SetUp writes no such file, so the
    // failure now names the full path.
    manager.Init("/app", m_Data.c_str(), "console.zel");
    EXPECT_FALSE(manager.Export("/out", ""));
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(),
                                  "zeDataManager::Export > Couldn't load config from " + m_Data +
                                      "/console.zel"),
              1);
}

} // namespace
