// The plug-in loaders, on real loadable modules: one library shared by the
// objects made from it and unloaded after the last one, the empty slot "nil",
// a missing library logged once, names that would leave the kind folder, a
// library without factory, deletion that cannot find its record, and the
// exports of a built plug-in.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/plugins/ze_plugin_test_util.h"
#include "resources/zeResource.h"
#include "resources/zeResourcePlugin.h"
#include "ze_library_symbols.h"

namespace
{

class PluginTest : public ::testing::Test
{
protected:
    void SetUp() override { zetest::TakeLog(); }
    void TearDown() override
    {
        zeReleasePluginRecords(m_List);
        EXPECT_EQ(m_List.Count(), 0u);
    }

    zetest::ModulesFolder m_Modules;
    zeResourcePluginsArray m_List;
};

TEST_F(PluginTest, ObjectsShareOneLibraryUnloadedAfterTheLast)
{
    const std::string path = m_Modules.Add("resources", "zetestresource");
    ASSERT_FALSE(zetest::IsLoaded(path));

    zeResource* first = zeNewResource("zetestresource", m_List);
    // A name that differs only in case finds the same record.
    zeResource* second = zeNewResource("ZeTestResource", m_List);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "zetestresource");
    EXPECT_EQ(first->GetType(), ZE_ZOB_RESOURCE);
    ASSERT_EQ(m_List.Count(), 1u);
    EXPECT_STREQ(m_List.Get(0)->GetName(), path.c_str());
    EXPECT_EQ(m_List.Get(0)->GetObjectCount(), 2);
    EXPECT_TRUE(zetest::IsLoaded(path));

    EXPECT_TRUE(zeDeleteResource(first, m_List));
    EXPECT_FALSE(zeDeleteResource(first, m_List)); // no longer among the record's objects
    EXPECT_TRUE(zetest::IsLoaded(path));
    ASSERT_EQ(m_List.Count(), 1u);
    EXPECT_EQ(m_List.Get(0)->GetObjectCount(), 1);

    EXPECT_TRUE(zeDeleteResource(second, m_List));
    EXPECT_EQ(m_List.Count(), 0u);
    EXPECT_FALSE(zetest::IsLoaded(path));
    EXPECT_FALSE(zeDeleteResource(second, m_List)); // the record is gone

    // A later creation loads the library again, quietly.
    zeResource* third = zeNewResource("zetestresource", m_List);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(zetest::IsLoaded(path));
    EXPECT_TRUE(zeDeleteResource(third, m_List));
    EXPECT_FALSE(zetest::IsLoaded(path));
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);
}

TEST_F(PluginTest, NilIsAnEmptySlot)
{
    for (const char* name : {"nil", "NIL", "Nil", "nIL"})
    {
        EXPECT_EQ(zeNewResource(name, m_List), nullptr) << name;
        EXPECT_EQ(m_List.Count(), 0u) << name;
    }
    EXPECT_TRUE(zetest::TakeLog().empty());
}

TEST_F(PluginTest, MissingLibraryIsLoggedOnce)
{
    const std::string path = m_Modules.Path("resources", "absent");
    EXPECT_EQ(zeNewResource("absent", m_List), nullptr);
    std::vector<std::string> lines = zetest::TakeLog();
    ASSERT_EQ(zetest::CountLogged(lines, "Error!"), 1);
    EXPECT_EQ(zetest::CountLogged(lines, "zeResourcePlugin::Load > Cannot open library: " + path +
                                             " failed: "),
              1);

    // The dead record stays: no second attempt, no second line.
    EXPECT_EQ(zeNewResource("absent", m_List), nullptr);
    EXPECT_EQ(m_List.Count(), 1u);
    EXPECT_FALSE(m_List.Get(0)->IsLoaded());
    EXPECT_TRUE(zetest::TakeLog().empty());
}

TEST_F(PluginTest, NamesThatLeaveTheKindFolderAreRefused)
{
    // Without the refusal the first name would load the real library through
    // modules/resources/../resources/.
    m_Modules.Add("resources", "zetestresource");
    const char* names[] = {
        "../resources/zetestresource", "sub/zetestresource",  "..",
        "a\\zetestresource",           "/tmp/zetestresource", "zetest..resource"};
    for (const char* name : names)
    {
        EXPECT_EQ(zeNewResource(name, m_List), nullptr) << name;
        const std::vector<std::string> lines = zetest::TakeLog();
        EXPECT_EQ(zetest::CountLogged(lines, std::string("zeNewResource > Refused plug-in name "
                                                         "(not a plain file name): ") +
                                                 name),
                  1)
            << name;
    }
    EXPECT_EQ(m_List.Count(), 0u);
}

TEST_F(PluginTest, LibraryWithoutFactoryMakesNothing)
{
    const std::string path = m_Modules.Add("resources", "zetestnofactory");
    EXPECT_EQ(zeNewResource("zetestnofactory", m_List), nullptr);
    EXPECT_EQ(zeNewResource("zetestnofactory", m_List), nullptr);
    ASSERT_EQ(m_List.Count(), 1u);
    EXPECT_TRUE(m_List.Get(0)->IsLoaded());
    EXPECT_TRUE(zetest::IsLoaded(path));
    EXPECT_TRUE(zetest::TakeLog().empty());

    // Releasing the records of a list unloads it.
    EXPECT_EQ(zeReleasePluginRecords(m_List), 0);
    EXPECT_FALSE(zetest::IsLoaded(path));
}

TEST_F(PluginTest, DeletionNeedsTheRecordThatMadeTheObject)
{
    m_Modules.Add("resources", "zetestresource");
    zeResource* made = zeNewResource("zetestresource", m_List);
    ASSERT_NE(made, nullptr);

    // An object of the same name that the record did not make.
    zeResource stranger;
    stranger.SetName("zetestresource");
    EXPECT_FALSE(zeDeleteResource(&stranger, m_List));
    EXPECT_FALSE(zeDeleteResource(nullptr, m_List));

    // A name that does not lead to the record leaves the object alive.
    made->SetName("renamed");
    EXPECT_FALSE(zeDeleteResource(made, m_List));
    made->SetName("");
    EXPECT_FALSE(zeDeleteResource(made, m_List));
    EXPECT_EQ(m_List.Get(0)->GetObjectCount(), 1);

    made->SetName("zetestresource");
    EXPECT_TRUE(zeDeleteResource(made, m_List));
    EXPECT_EQ(m_List.Count(), 0u);
}

TEST(PluginExports, OnlyTheTwoFactoryFunctions)
{
    const std::string path = std::string(ZE_TEST_PLUGIN_DIR) + "/resources/zetestresource.so";
    EXPECT_EQ(zetest::DefinedSymbols(path),
              (std::set<std::string>{"CreateResourceFactory", "DestroyResourceFactory"}));
}

} // namespace
