// The frame shared by the pre-, post- and master-effect plug-ins, on the real
// libraries of the run tree: each exports only its factory pair; objects made
// by the core's loaders share one library and factory, unloaded after the
// last object; and the device-code actions bound from "codes" fire from a
// device plug-in's keys (any non-zero status, once per active code, action
// numbers kept by values that bind nothing).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <filesystem>
#include <string>

#include "effectplugins/ze_effect_rig.h"
#include "ze_library_symbols.h"
#include "posteffects/flatfinish/zePostEffectFlatFinish.h"
#include "resources/plugins/ze_plugin_test_util.h"
#include "resources/zePostPlugin.h"

namespace
{

using zetest::Codes;
using zetest::ConfigFile;
using zetest::DefinedSymbols;
using zetest::EffectRig;

struct Library
{
    const char* kind;
    const char* name;
    const char* create;
    const char* destroy;
};

const Library s_Libraries[] = {
    {"posteffects", "flatfinish", "CreatePostEffectFactory", "DestroyPostEffectFactory"},
    {"posteffects", "alignlattice", "CreatePostEffectFactory", "DestroyPostEffectFactory"},
    {"posteffects", "warpmesh", "CreatePostEffectFactory", "DestroyPostEffectFactory"},
    {"posteffects", "tileblend", "CreatePostEffectFactory", "DestroyPostEffectFactory"},
    {"posteffects", "debug", "CreatePostEffectFactory", "DestroyPostEffectFactory"},
    {"preeffects", "reflector", "CreatePreEffectFactory", "DestroyPreEffectFactory"},
    {"preeffects", "erase", "CreatePreEffectFactory", "DestroyPreEffectFactory"},
    {"mastereffects", "lantern", "CreateMasterEffectFactory", "DestroyMasterEffectFactory"},
    {"mastereffects", "mainstrip", "CreateMasterEffectFactory", "DestroyMasterEffectFactory"},
    {"mastereffects", "recallboard", "CreateMasterEffectFactory", "DestroyMasterEffectFactory"},
};

TEST(EffectFrame, EachLibraryExportsOnlyItsFactoryPairAndNamesItsObjectsAfterItself)
{
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 64, 64));
    for (const Library& lib : s_Libraries)
    {
        SCOPED_TRACE(lib.name);
        const std::string built =
            std::string(ZE_TEST_RUN_PLUGIN_DIR) + "/" + lib.kind + "/" + lib.name + ".so";
        EXPECT_EQ(DefinedSymbols(built), (std::set<std::string>{lib.create, lib.destroy}));

        // The object's name is the library's: the loaders find the library
        // again by it, so the object goes back and the library is unloaded.
        const zeZelvanObjectType type = std::string(lib.kind) == "posteffects" ? ZE_ZOB_POSTEFFECT
                                        : std::string(lib.kind) == "preeffects"
                                            ? ZE_ZOB_PREEFFECT
                                            : ZE_ZOB_MASTEREFFECT;
        zeEffect* e = rig.Make(type, lib.name, lib.name);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->GetName(), lib.name);
        EXPECT_EQ(e->GetType(), type);
        const std::string path = rig.Modules().Path(lib.kind, lib.name);
        EXPECT_TRUE(zetest::IsLoaded(path));
        EXPECT_TRUE(rig.Remove(e));
        EXPECT_FALSE(zetest::IsLoaded(path));
    }
}

TEST(EffectFrame, OneFactoryUntilDestroyedAndDestroyTwiceIsHarmless)
{
    const std::string path = std::string(ZE_TEST_RUN_PLUGIN_DIR) + "/posteffects/flatfinish.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using Create = zePostEffectFactory* (*)();
    using Destroy = void (*)();
    auto create = reinterpret_cast<Create>(dlsym(handle, "CreatePostEffectFactory"));
    auto destroy = reinterpret_cast<Destroy>(dlsym(handle, "DestroyPostEffectFactory"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);

    zePostEffectFactory* factory = create();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(create(), factory);
    factory->Destroy(nullptr);
    zePostEffect* object = factory->Create();
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetName(), "flatfinish");
    factory->Destroy(object);

    destroy();
    destroy();
    zePostEffectFactory* again = create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(create(), again);
    destroy();
    dlclose(handle);
}

TEST(EffectFrame, TwoObjectsShareOneLibraryUnloadedOnlyAfterBoth)
{
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 64, 64));
    const std::string path = rig.Modules().Path("posteffects", "warpmesh");
    zeEffect* first = rig.Make(ZE_ZOB_POSTEFFECT, "warpmesh", "a");
    zeEffect* second = rig.Make(ZE_ZOB_POSTEFFECT, "warpmesh", "b");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_EQ(rig.Effects().PostPlugins().Count(), 1u);
    EXPECT_EQ(rig.Effects().PostPlugins().Get(0)->GetObjectCount(), 2);

    EXPECT_TRUE(rig.Remove(first));
    EXPECT_TRUE(zetest::IsLoaded(path));
    EXPECT_TRUE(rig.Remove(second));
    EXPECT_FALSE(zetest::IsLoaded(path));
    EXPECT_EQ(rig.Effects().PostPlugins().Count(), 0u);
}

TEST(EffectFrame, TheShippedSampleConfigurationsLoadAndDraw)
{
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 64, 64));
    // The samples' font, in the project's data folder as the run tree has it.
    const std::string fonts = rig.Render().DataPath() + "/fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(std::string(ZE_TEST_RUN_DIR) + "/data/fonts/Tuffy.ttf",
                               fonts + "/Tuffy.ttf");
    zetest::TakeLog();
    for (const Library& lib : s_Libraries)
    {
        SCOPED_TRACE(lib.name);
        const std::string config = std::string(lib.kind) + "/" + lib.name;
        rig.WriteConfig(
            config, zetest::ReadFile(std::string(ZE_TEST_SOURCE_DIR) + "/data/" + config + ".cfg"));
        const zeZelvanObjectType type = std::string(lib.kind) == "posteffects" ? ZE_ZOB_POSTEFFECT
                                        : std::string(lib.kind) == "preeffects"
                                            ? ZE_ZOB_PREEFFECT
                                            : ZE_ZOB_MASTEREFFECT;
        zeEffect* e = rig.Load(type, lib.name, config);
        ASSERT_NE(e, nullptr);
        rig.Draw(e);
        rig.Draw(e);
        const std::vector<std::string> log = zetest::TakeLog();
        // The only errors: key names that no device of the rig knows (its
        // keyboard comes with the player).
        EXPECT_EQ(zetest::CountLogged(log, "Error!"), zetest::CountLogged(log, "no se encontr"));
        EXPECT_EQ(zetest::CountLogged(log, "Warning!"), 0);
    }
}

// flatfinish's actions: 0 sets the x offset to the value, 2 adds value / 256
// to the x scale, 3 to the y scale.
class CodeWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(64, 64, 64, 64));
        ASSERT_NE(rig.Keys(), nullptr);
        zetest::TakeLog();
    }
    zePostEffectFlatFinish* Load(const std::string& params)
    {
        rig.WriteConfig("flat", ConfigFile("flatfinish", params));
        return static_cast<zePostEffectFlatFinish*>(
            rig.Load(ZE_ZOB_POSTEFFECT, "flatfinish", "flat"));
    }

    EffectRig rig;
};

TEST_F(CodeWalk, AnyNonZeroStatusFiresOncePerActiveCode)
{
    // Action 1 holds only its label and binds nothing; action 2 keeps its
    // number and has two codes; "nosuch" is known to no device.
    zePostEffectFlatFinish* flat = Load(Codes(
        {{"offsetx", "k0"}, {"offsety"}, {"scalex", "k2", "k3"}, {"scaley", "k4", "nosuch"}}));
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetDeviceCodesCount(), 4);
    const std::vector<std::string> bound = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(bound, "no se encontr"), 1);
    EXPECT_EQ(zetest::CountLogged(bound, "nosuch"), 1);

    rig.Press(0, -1, 7);
    rig.Press(2, 1, 256);
    rig.Press(3, -1, 256);
    rig.Press(4, 0, 512);
    flat->Interaction(&rig.Devices());
    EXPECT_EQ(flat->GetOffsetX(), 7);
    EXPECT_FLOAT_EQ(flat->GetScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(flat->GetScaleY(), 1.0f);
    EXPECT_EQ(flat->GetOffsetY(), 0);

    // Nothing active: nothing changes.
    for (int k = 0; k < 5; k++)
        rig.Press(k, 0, 1000);
    flat->Interaction(&rig.Devices());
    EXPECT_EQ(flat->GetOffsetX(), 7);
    EXPECT_FLOAT_EQ(flat->GetScaleX(), 3.0f);

    // Every action reports its value on the recent-message queue only.
    rig.Press(4, 1, -128);
    flat->Interaction(&rig.Devices());
    EXPECT_FLOAT_EQ(flat->GetScaleY(), 0.5f);

    // A device slot that has gone is skipped.
    ASSERT_TRUE(rig.Devices().RemoveIODevice(0));
    flat->Interaction(&rig.Devices());
    EXPECT_FLOAT_EQ(flat->GetScaleY(), 0.5f);
}

TEST_F(CodeWalk, WithoutCodesNothingFiresAndFinishFreesTheLists)
{
    zePostEffectFlatFinish* flat = Load("");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetDeviceCodes(), nullptr);
    rig.Press(0, 1, 99);
    flat->Interaction(&rig.Devices());
    EXPECT_EQ(flat->GetOffsetX(), 0);

    zePostEffectFlatFinish* coded = Load(Codes({{"offsetx", "k0"}}));
    ASSERT_NE(coded, nullptr);
    ASSERT_NE(coded->GetDeviceCodes(), nullptr);
    coded->Interaction(&rig.Devices());
    EXPECT_EQ(coded->GetOffsetX(), 99);
    EXPECT_TRUE(coded->Finish());
    EXPECT_EQ(coded->GetDeviceCodes(), nullptr);
    rig.Press(0, 1, 5);
    coded->Interaction(&rig.Devices());
    EXPECT_EQ(coded->GetOffsetX(), 99);
}

} // namespace
