// The effect manager on real effect plug-ins of the four kinds: objects made
// by plug-in name share their library, which is unloaded after the last one
// is removed; the reserved name "sequence" gets the master-effect setup only
// on a master effect; each plug-in exports only its two factory functions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ze_library_symbols.h"
#include "resources/plugins/ze_plugin_test_util.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"
#include "resources/zeMasterPlugin.h"
#include "resources/zePlugin.h"
#include "resources/zePostPlugin.h"
#include "resources/zePrePlugin.h"

namespace
{

using zetest::DefinedSymbols;

struct KindCase
{
    zeZelvanObjectType type;
    const char* folder;
    const char* name;
    const char* createExport;
    const char* destroyExport;
};

const KindCase s_Kinds[] = {
    {ZE_ZOB_EFFECT, "effects", "zetesteffect", "CreateEffectFactory", "DestroyEffectFactory"},
    {ZE_ZOB_PREEFFECT, "preeffects", "zetestpreeffect", "CreatePreEffectFactory",
     "DestroyPreEffectFactory"},
    {ZE_ZOB_POSTEFFECT, "posteffects", "zetestposteffect", "CreatePostEffectFactory",
     "DestroyPostEffectFactory"},
    {ZE_ZOB_MASTEREFFECT, "mastereffects", "zetestmaster", "CreateMasterEffectFactory",
     "DestroyMasterEffectFactory"},
};

class EffectPluginsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager.Init();
        m_Manager.SetSceneEffectManager(&m_Scenes);
        zetest::TakeLog();
    }

    // The kind's list of objects: its count and its entry at index.
    int KindCount(zeZelvanObjectType type)
    {
        switch (type)
        {
            case ZE_ZOB_PREEFFECT:
                return static_cast<int>(m_Manager.PreEffects().Count());
            case ZE_ZOB_POSTEFFECT:
                return static_cast<int>(m_Manager.PostEffects().Count());
            case ZE_ZOB_MASTEREFFECT:
                return static_cast<int>(m_Manager.MasterEffects().Count());
            default:
                return static_cast<int>(m_Manager.Effects().Count());
        }
    }
    zeEffect* KindEntry(zeZelvanObjectType type, int index)
    {
        switch (type)
        {
            case ZE_ZOB_PREEFFECT:
                return m_Manager.PreEffects().Get(index);
            case ZE_ZOB_POSTEFFECT:
                return m_Manager.PostEffects().Get(index);
            case ZE_ZOB_MASTEREFFECT:
                return m_Manager.MasterEffects().Get(index);
            default:
                return m_Manager.Effects().Get(index);
        }
    }
    // The kind's library records: how many, and the objects of the first.
    int RecordCount(zeZelvanObjectType type)
    {
        switch (type)
        {
            case ZE_ZOB_PREEFFECT:
                return static_cast<int>(m_Manager.PrePlugins().Count());
            case ZE_ZOB_POSTEFFECT:
                return static_cast<int>(m_Manager.PostPlugins().Count());
            case ZE_ZOB_MASTEREFFECT:
                return static_cast<int>(m_Manager.MasterPlugins().Count());
            default:
                return static_cast<int>(m_Manager.Plugins().Count());
        }
    }
    int FirstRecordObjects(zeZelvanObjectType type)
    {
        switch (type)
        {
            case ZE_ZOB_PREEFFECT:
                return m_Manager.PrePlugins().Get(0)->GetObjectCount();
            case ZE_ZOB_POSTEFFECT:
                return m_Manager.PostPlugins().Get(0)->GetObjectCount();
            case ZE_ZOB_MASTEREFFECT:
                return m_Manager.MasterPlugins().Get(0)->GetObjectCount();
            default:
                return m_Manager.Plugins().Get(0)->GetObjectCount();
        }
    }

    zetest::ModulesFolder m_Modules;
    zeEffectManager m_Scenes;
    zeEffectManager m_Manager;
};

TEST_F(EffectPluginsTest, EachKindSharesOneLibraryUnloadedAfterItsLastObject)
{
    for (const KindCase& kind : s_Kinds)
    {
        SCOPED_TRACE(kind.name);
        const std::string path = m_Modules.Add(kind.folder, kind.name);
        ASSERT_FALSE(zetest::IsLoaded(path));

        zeEffect* first = m_Manager.NewEffect(kind.name, "a.cfg", "A", "a", kind.type, 2, 9, true);
        zeEffect* second =
            m_Manager.NewEffect(kind.name, "b.cfg", "B", "b", kind.type, 2, 9, false);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_TRUE(zetest::IsLoaded(path));
        ASSERT_EQ(RecordCount(kind.type), 1);
        EXPECT_EQ(FirstRecordObjects(kind.type), 2);

        // Made by the plug-in's own class, filled in by the manager.
        EXPECT_STREQ(first->GetName(), kind.name);
        EXPECT_EQ(first->GetType(), kind.type);
        ASSERT_EQ(KindCount(kind.type), 2);
        EXPECT_EQ(KindEntry(kind.type, 0), first);
        EXPECT_EQ(KindEntry(kind.type, 1), second);
        const zeZobDefinition& d = second->GetZobDefinition();
        EXPECT_STREQ(d.GetConfigName(), "b.cfg");
        EXPECT_STREQ(d.GetLabelName(), "B");
        EXPECT_EQ(d.GetZobIndex().GetParamIndex(), 2);
        EXPECT_EQ(d.GetZobIndex().GetValueIndex(), 1);
        EXPECT_FALSE(d.GetActivate());
        EXPECT_EQ(m_Manager.GetEffectByLabel("A", kind.type), first);

        // Removing the first keeps the library for the second.
        EXPECT_TRUE(m_Manager.RemoveEffect(0, kind.type));
        EXPECT_TRUE(zetest::IsLoaded(path));
        ASSERT_EQ(RecordCount(kind.type), 1);
        EXPECT_EQ(FirstRecordObjects(kind.type), 1);
        ASSERT_EQ(KindCount(kind.type), 1);
        EXPECT_EQ(KindEntry(kind.type, 0), second);
        EXPECT_EQ(second->GetZobDefinition().GetZobIndex().GetValueIndex(), 0);

        EXPECT_TRUE(m_Manager.RemoveEffect(0, kind.type));
        EXPECT_FALSE(zetest::IsLoaded(path));
        EXPECT_EQ(RecordCount(kind.type), 0);
        EXPECT_EQ(KindCount(kind.type), 0);
    }
    EXPECT_EQ(m_Manager.AllEffects().Count(), 0u);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);
}

TEST_F(EffectPluginsTest, TwoManagersShareALibraryUntilBothAreDone)
{
    // A scene's children and the console's effects come from two managers
    // that may load one library: the first manager done with it must leave
    // the library's factory to the other.
    for (const KindCase& kind : s_Kinds)
    {
        SCOPED_TRACE(kind.name);
        const std::string path = m_Modules.Add(kind.folder, kind.name);
        zeEffectManager other;
        other.Init();
        zeEffect* mine = m_Manager.NewEffect(kind.name, "a.cfg", "A", "", kind.type, 0, 0, true);
        zeEffect* theirs = other.NewEffect(kind.name, "b.cfg", "B", "", kind.type, 0, 0, true);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);

        EXPECT_TRUE(other.RemoveEffect(0, kind.type));
        EXPECT_TRUE(zetest::IsLoaded(path));
        // The first manager's library still makes and deletes objects.
        zeEffect* again = m_Manager.NewEffect(kind.name, "c.cfg", "C", "", kind.type, 0, 0, true);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(m_Manager.RemoveEffect(1, kind.type));
        EXPECT_TRUE(m_Manager.RemoveEffect(0, kind.type));
        EXPECT_FALSE(zetest::IsLoaded(path));
    }
}

TEST_F(EffectPluginsTest, TwoManagersShareALibraryAndItsFactory)
{
    // Two scenes (or a scene and the console) each keep their own record of
    // one library, which has one factory.
    const std::string path = m_Modules.Add("effects", "zetesteffect");
    zeEffectManager other;
    other.Init();
    other.SetSceneEffectManager(&m_Scenes);

    zeEffect* a1 =
        m_Manager.NewEffect("zetesteffect", "a.cfg", "A1", "", ZE_ZOB_EFFECT, 0, 0, true);
    zeEffect* b1 = other.NewEffect("zetesteffect", "b.cfg", "B1", "", ZE_ZOB_EFFECT, 0, 0, true);
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(b1, nullptr);
    // The other manager's last object goes: the factory stays for the first.
    EXPECT_TRUE(other.RemoveEffect(0, ZE_ZOB_EFFECT));
    EXPECT_EQ(other.Plugins().Count(), 0u);
    EXPECT_TRUE(zetest::IsLoaded(path));
    zeEffect* a2 =
        m_Manager.NewEffect("zetesteffect", "a.cfg", "A2", "", ZE_ZOB_EFFECT, 0, 0, true);
    ASSERT_NE(a2, nullptr);
    EXPECT_STREQ(a2->GetName(), "zetesteffect");

    // And the other way round: the first manager empties while the other
    // makes objects again.
    zeEffect* b2 = other.NewEffect("zetesteffect", "b.cfg", "B2", "", ZE_ZOB_EFFECT, 0, 0, true);
    ASSERT_NE(b2, nullptr);
    EXPECT_TRUE(m_Manager.RemoveEffect(0, ZE_ZOB_EFFECT));
    EXPECT_TRUE(m_Manager.RemoveEffect(0, ZE_ZOB_EFFECT));
    EXPECT_EQ(m_Manager.Plugins().Count(), 0u);
    zeEffect* b3 = other.NewEffect("zetesteffect", "b.cfg", "B3", "", ZE_ZOB_EFFECT, 0, 0, true);
    ASSERT_NE(b3, nullptr);
    EXPECT_TRUE(other.RemoveEffect(0, ZE_ZOB_EFFECT));
    EXPECT_TRUE(other.RemoveEffect(0, ZE_ZOB_EFFECT));

    // After the last object of both, the library is gone.
    EXPECT_FALSE(zetest::IsLoaded(path));
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);
}

TEST_F(EffectPluginsTest, SequenceGetsTheMasterSetupOnlyAsAMasterEffect)
{
    const std::string masterPath = m_Modules.Add("mastereffects", "sequence");
    const std::string plainPath = m_Modules.Add("effects", "sequence");
    m_Modules.Add("mastereffects", "zetestmaster");

    // A master effect under the reserved name is handed the scene effect
    // manager; one under another name is not.
    zeEffect* master =
        m_Manager.NewEffect("sequence", "", "seq", "", ZE_ZOB_MASTEREFFECT, 0, 0, true);
    zeEffect* other =
        m_Manager.NewEffect("zetestmaster", "", "other", "", ZE_ZOB_MASTEREFFECT, 0, 0, true);
    ASSERT_NE(master, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(static_cast<zeMasterEffect*>(master)->GetEffectManagerPtr(), &m_Scenes);
    EXPECT_EQ(static_cast<zeMasterEffect*>(other)->GetEffectManagerPtr(), nullptr);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);

    // A plain effect that carries the name is made and listed, but refused
    // the setup, with one error line.
    zeEffect* plain =
        m_Manager.NewEffect("sequence", "", "plainseq", "", ZE_ZOB_EFFECT, 0, 0, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<zeMasterEffect*>(plain), nullptr);
    EXPECT_STREQ(plain->GetName(), "sequence");
    EXPECT_EQ(m_Manager.Effects().Get(0), plain);
    EXPECT_EQ(m_Manager.GetEffectByLabel("plainseq", ZE_ZOB_EFFECT), plain);
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(lines, "Error!"), 1);
    EXPECT_EQ(zetest::CountLogged(lines,
                                  "zeEffectManager::NewEffect > sequence is not a master effect: "
                                  "plainseq"),
              1);

    // Both libraries named "sequence" are released by their own kind.
    EXPECT_TRUE(m_Manager.RemoveEffect(0, ZE_ZOB_EFFECT));
    EXPECT_FALSE(zetest::IsLoaded(plainPath));
    EXPECT_TRUE(zetest::IsLoaded(masterPath));
    EXPECT_TRUE(m_Manager.RemoveEffect(0, ZE_ZOB_MASTEREFFECT));
    EXPECT_TRUE(m_Manager.RemoveEffect(0, ZE_ZOB_MASTEREFFECT));
    EXPECT_FALSE(zetest::IsLoaded(masterPath));
    EXPECT_EQ(m_Manager.MasterPlugins().Count(), 0u);
    EXPECT_EQ(m_Manager.AllEffects().Count(), 0u);
}

TEST(EffectPluginExports, OnlyTheirTwoFactoryFunctions)
{
    const std::string dir = ZE_TEST_PLUGIN_DIR;
    for (const KindCase& kind : s_Kinds)
    {
        const std::string path = dir + "/" + kind.folder + "/" + kind.name + ".so";
        EXPECT_EQ(DefinedSymbols(path),
                  (std::set<std::string>{kind.createExport, kind.destroyExport}))
            << path;
    }
    EXPECT_EQ(DefinedSymbols(dir + "/mastereffects/sequence.so"),
              (std::set<std::string>{"CreateMasterEffectFactory", "DestroyMasterEffectFactory"}));
    EXPECT_EQ(DefinedSymbols(dir + "/effects/sequence.so"),
              (std::set<std::string>{"CreateEffectFactory", "DestroyEffectFactory"}));
}

} // namespace
