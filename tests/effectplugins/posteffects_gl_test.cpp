// The post-effect plug-ins drawn into a real GL context by the core's loaders
// and read back pixel by pixel: warpmesh's default grid shows its texture
// unchanged, its edits go into "points" and come back from the saved file,
// and hostile sizes are refused; alignlattice clears to black and draws its
// white pattern; flatfinish places its quad; tileblend's tiles reach their
// targets in 60 frames; debug writes its status line, pixel for pixel as the
// font library draws the same text in the same font and size.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <FTGL/ftgl.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effectplugins/ze_effect_pixels.h"
#include "effectplugins/ze_effect_rig.h"
#include "objects/zeEvent.h"
#include "posteffects/debug/zePostEffectDebug.h"
#include "posteffects/flatfinish/zePostEffectFlatFinish.h"
#include "posteffects/tileblend/zePostEffectTileBlend.h"
#include "posteffects/warpmesh/zeWarpMesh.h"
#include "ze_test_util.h"

namespace
{

using zetest::Codes;
using zetest::ConfigFile;
using zetest::D;
using zetest::EffectRig;
using zetest::One;
using zetest::Param;

// Whether the pixel at (x, y) is the colour, to within a few levels.
::testing::AssertionResult PixelIs(EffectRig& rig, int x, int y, int r, int g, int b)
{
    return zetest::PixelNear(rig, x, y, r, g, b, 8);
}

class PostEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(64, 64, 64, 64));
        ASSERT_NE(rig.Keys(), nullptr);
        zetest::TakeLog();
    }
    zeEffect* Load(const std::string& plugin, const std::string& config, const std::string& params)
    {
        rig.WriteConfig(config, ConfigFile(plugin, params));
        return rig.Load(ZE_ZOB_POSTEFFECT, plugin, config);
    }
    // One frame of the action bound to key n.
    void Tap(zeEffect* e, int n)
    {
        rig.Press(n, 1);
        e->Interaction(&rig.Devices());
        rig.Press(n, 0);
    }

    EffectRig rig;
};

// ---------------------------------------------------------------- warpmesh

TEST_F(PostEffects, WarpMeshDefaultGridShowsTheTextureUnchanged)
{
    zeWarpMesh* mesh =
        static_cast<zeWarpMesh*>(Load("warpmesh", "mesh", One("showgrid", "NUM", "0", "NUM")));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetWidth(), 5);
    ASSERT_EQ(mesh->GetHeight(), 5);
    // A lattice over the whole view, stored as 100 FLOAT sub-values.
    EXPECT_FLOAT_EQ(mesh->GetPoint(0, 0).X(), -0.5f);
    EXPECT_FLOAT_EQ(mesh->GetPoint(0, 0).Y(), -0.5f);
    EXPECT_FLOAT_EQ(mesh->GetPoint(4, 4).X(), 0.5f);
    EXPECT_FLOAT_EQ(mesh->GetPoint(4, 4).Y(), 0.5f);
    EXPECT_FLOAT_EQ(mesh->GetTexCoord(4, 4).X(), 1.0f);
    EXPECT_FLOAT_EQ(mesh->GetTexCoord(2, 1).Y(), 0.25f);
    zeValue& stored = mesh->GetConfig().GetParam(zeText0("points")).GetValue(-1);
    ASSERT_EQ(stored.GetSubValueCount(), 100);
    EXPECT_EQ(stored.GetSubValue(99).GetType(), ZE_VALUE_FLOAT);
    EXPECT_FLOAT_EQ(stored.GetSubValue(4 * 7).Float(), mesh->GetPoint(2, 1).X());

    EffectRig::BindTexture(mesh, "texture", rig.QuadrantTexture());
    rig.Clear(0.5f, 0.5f, 0.5f);
    rig.Draw(mesh);
    EXPECT_TRUE(PixelIs(rig, 8, 8, 255, 0, 0));
    EXPECT_TRUE(PixelIs(rig, 56, 8, 0, 255, 0));
    EXPECT_TRUE(PixelIs(rig, 8, 56, 0, 0, 255));
    EXPECT_TRUE(PixelIs(rig, 56, 56, 255, 255, 255));
    EXPECT_TRUE(PixelIs(rig, 24, 40, 0, 0, 255));
}

TEST_F(PostEffects, WarpMeshEditsAreStoredSavedAndReadBack)
{
    // Actions 1 (scale mode), 0 (move mode), 3 to 6 (selection), 7 and 8
    // (left, right) and 11 (save) on keys of the same numbers.
    const std::string codes = Codes({{"move", "k0"},
                                     {"scale", "k1"},
                                     {"none"},
                                     {"left", "k3"},
                                     {"right", "k4"},
                                     {"up", "k5"},
                                     {"down", "k6"},
                                     {"xminus", "k7"},
                                     {"xplus", "k8"},
                                     {"yplus"},
                                     {"yminus"},
                                     {"save", "k11"}});
    zeWarpMesh* mesh = static_cast<zeWarpMesh*>(Load("warpmesh", "mesh", codes));
    ASSERT_NE(mesh, nullptr);

    // The selection stops at the edges.
    Tap(mesh, 3);
    Tap(mesh, 6);
    EXPECT_EQ(mesh->GetSelectorI(), 0);
    EXPECT_EQ(mesh->GetSelectorJ(), 0);
    Tap(mesh, 4);
    Tap(mesh, 5);
    ASSERT_EQ(mesh->GetSelectorI(), 1);
    ASSERT_EQ(mesh->GetSelectorJ(), 1);

    // Mode 0 moves the selected point by the step, three times.
    for (int i = 0; i < 3; i++)
        Tap(mesh, 8);
    EXPECT_NEAR(mesh->GetPoint(1, 1).X(), -0.22f, 1e-5);
    zeValue& stored = mesh->GetConfig().GetParam(zeText0("points")).GetValue(-1);
    EXPECT_FLOAT_EQ(stored.GetSubValue(4 * 6).Float(), mesh->GetPoint(1, 1).X());

    // Mode 1 scales the selected row about its mean x by 1 - step.
    Tap(mesh, 1);
    EXPECT_EQ(mesh->GetMode(), 1);
    float mean = 0.0f;
    for (int i = 0; i < 5; i++)
        mean += mesh->GetPoint(i, 1).X();
    mean /= 5.0f;
    const float before = mesh->GetPoint(4, 1).X();
    Tap(mesh, 7);
    EXPECT_NEAR(mesh->GetPoint(4, 1).X(), mean + 0.99f * (before - mean), 1e-5);
    EXPECT_FLOAT_EQ(mesh->GetPoint(4, 1).Y(), -0.25f);
    EXPECT_FLOAT_EQ(mesh->GetPoint(4, 2).X(), 0.5f);
    const float edited = mesh->GetPoint(4, 1).X();
    const float moved = mesh->GetPoint(1, 1).X();

    Tap(mesh, 11);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Guardose exitosamente la configuracion"), 1);
    ASSERT_TRUE(rig.Remove(mesh));

    // The next start reads the grid back from the file.
    zeWarpMesh* again = static_cast<zeWarpMesh*>(rig.Load(ZE_ZOB_POSTEFFECT, "warpmesh", "mesh"));
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->GetPoint(1, 1).X(), moved);
    EXPECT_FLOAT_EQ(again->GetPoint(4, 1).X(), edited);
    EXPECT_FLOAT_EQ(again->GetPoint(0, 0).X(), -0.5f);
}

TEST_F(PostEffects, WarpMeshRefusesHostileSizesAndKeepsTheSelectionInside)
{
    struct Case
    {
        const char* width;
        const char* height;
        int expectWidth;
        int expectHeight;
        bool refused;
    };
    const Case cases[] = {{"0", "5", 5, 5, true},      {"1", "4", 5, 5, true},
                          {"100000", "3", 5, 5, true}, {"300", "300", 5, 5, true},
                          {"-7", "2", 5, 5, true},     {"2", "2", 2, 2, false},
                          {"32", "32", 32, 32, false}, {"33", "32", 5, 5, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        zeWarpMesh* mesh = static_cast<zeWarpMesh*>(
            Load("warpmesh", "hostile",
                 One("width", "NUM", c.width, "INT") + One("height", "NUM", c.height, "INT")));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetWidth(), c.expectWidth);
        EXPECT_EQ(mesh->GetHeight(), c.expectHeight);
        rig.Draw(mesh);
        rig.Draw(mesh);
        const std::vector<std::string> log = zetest::TakeLog();
        EXPECT_EQ(zetest::CountLogged(log, "points refused"), c.refused ? 1 : 0);
        EXPECT_TRUE(rig.Remove(mesh));
    }

    // A grid that shrinks under the selection brings it back inside.
    zeWarpMesh* mesh = static_cast<zeWarpMesh*>(Load(
        "warpmesh", "shrink", Codes({{"m"}, {"s"}, {"n"}, {"l"}, {"right", "k4"}, {"up", "k5"}})));
    ASSERT_NE(mesh, nullptr);
    for (int i = 0; i < 6; i++)
    {
        Tap(mesh, 4);
        Tap(mesh, 5);
    }
    ASSERT_EQ(mesh->GetSelectorI(), 4);
    ASSERT_EQ(mesh->GetSelectorJ(), 4);
    mesh->GetConfig().GetParam(zeText0("width")).GetValue(-1).GetSubValue(0).SetInt(3);
    mesh->GetConfig().GetParam(zeText0("height")).GetValue(-1).GetSubValue(0).SetInt(2);
    rig.Draw(mesh);
    EXPECT_EQ(mesh->GetWidth(), 3);
    EXPECT_EQ(mesh->GetHeight(), 2);
    EXPECT_EQ(mesh->GetSelectorI(), 2);
    EXPECT_EQ(mesh->GetSelectorJ(), 1);
    Tap(mesh, 4);
    EXPECT_EQ(mesh->GetSelectorI(), 2);
}

TEST_F(PostEffects, WarpMeshRefusesANonFiniteStepAndSavesOnlyFinitePoints)
{
    const std::string codes = Codes({{"move", "k0"},
                                     {"scale"},
                                     {"none"},
                                     {"left"},
                                     {"right"},
                                     {"up"},
                                     {"down"},
                                     {"xminus"},
                                     {"xplus", "k8"},
                                     {"yplus"},
                                     {"yminus"},
                                     {"save", "k11"}});
    zeWarpMesh* mesh = static_cast<zeWarpMesh*>(
        Load("warpmesh", "steps", codes + One("precision", "NUM", "nan", "FLOAT")));
    ASSERT_NE(mesh, nullptr);
    zeData& precision =
        mesh->GetConfig().GetParam(zeText0("precision")).GetValue(-1).GetSubValue(0);
    // A frame reads the parameters, then a tap moves the point by the step.
    auto step = [&]
    {
        rig.Draw(mesh);
        const float before = mesh->GetPoint(0, 0).X();
        Tap(mesh, 8);
        return mesh->GetPoint(0, 0).X() - before;
    };
    // From the start: the declared step.
    EXPECT_NEAR(step(), 0.01f, 1e-6);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "\"precision\" is nan, not a finite number"),
              1);
    // Later: the last finite step, one line for the whole refusal.
    precision.SetFloat(0.02f);
    EXPECT_NEAR(step(), 0.02f, 1e-6);
    precision.SetFloat(std::numeric_limits<float>::infinity());
    EXPECT_NEAR(step(), 0.02f, 1e-6);
    EXPECT_NEAR(step(), 0.02f, 1e-6);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "not a finite number; keeping 0.02"), 1);

    precision.SetFloat(0.03f);
    Tap(mesh, 11);
    const std::string saved = zetest::ReadFile(rig.ConfigPath("steps"));
    EXPECT_EQ(saved.find("nan"), std::string::npos);
    EXPECT_EQ(saved.find("inf"), std::string::npos);
    EXPECT_NE(saved.find("0.03"), std::string::npos);
}

// ---------------------------------------------------------------- alignlattice

TEST(AlignLattice, ClearsToBlackAndDrawsWhiteDiagonals)
{
    // A blue quad scaled to half its width (the pattern with it): black
    // beside it, white diagonals through the centre, lines 8 pixels wide.
    EffectRig rig(256, 256);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(256, 256, 256, 256));
    const std::string blue = Param("color", "COLOR",
                                   "<VAL>" + D("0.0", "FUNCTION") + D("0.0", "FUNCTION") +
                                       D("1.0", "FUNCTION") + D("1.0", "FUNCTION") + "</VAL>");
    const std::string half = One("scalex", "SCALEX", "0.5", "FUNCTION") + rig.WhiteTexture();
    rig.WriteConfig("grid", ConfigFile("alignlattice", blue + half));
    zeEffect* grid = rig.Load(ZE_ZOB_POSTEFFECT, "alignlattice", "grid");
    ASSERT_NE(grid, nullptr);
    rig.Clear(1.0f, 0.0f, 0.0f);
    rig.Draw(grid);
    EXPECT_TRUE(PixelIs(rig, 8, 128, 0, 0, 0));
    EXPECT_TRUE(PixelIs(rig, 248, 128, 0, 0, 0));
    EXPECT_TRUE(PixelIs(rig, 128, 128, 255, 255, 255));
    EXPECT_TRUE(PixelIs(rig, 128 - 30, 128 + 60, 255, 255, 255));
    EXPECT_TRUE(PixelIs(rig, 128 + 20, 128 - 10, 0, 0, 255));
    // The inner rectangle's outline, a quarter of the view from the centre.
    EXPECT_TRUE(PixelIs(rig, 128 + 10, 128 + 64, 255, 255, 255));

    // Without the pattern only the quad remains.
    rig.WriteConfig("plain",
                    ConfigFile("alignlattice", blue + half + One("showgrid", "NUM", "0", "NUM")));
    zeEffect* plain = rig.Load(ZE_ZOB_POSTEFFECT, "alignlattice", "plain");
    ASSERT_NE(plain, nullptr);
    rig.Clear(1.0f, 0.0f, 0.0f);
    rig.Draw(plain);
    EXPECT_TRUE(PixelIs(rig, 128, 128, 0, 0, 255));
    EXPECT_TRUE(PixelIs(rig, 8, 128, 0, 0, 0));
}

// ---------------------------------------------------------------- flatfinish

TEST_F(PostEffects, FlatFinishPlacesItsQuadAndDevicesMoveIt)
{
    const std::string green = Param("color", "COLOR",
                                    "<VAL>" + D("0.0", "FUNCTION") + D("1.0", "FUNCTION") +
                                        D("0.0", "FUNCTION") + D("1.0", "FUNCTION") + "</VAL>");
    zeEffect* flat =
        Load("flatfinish", "flat",
             green + rig.WhiteTexture() + One("translatex", "TRANSLATEX", "0.25", "FUNCTION") +
                 Codes({{"x", "k0"}, {"y", "k1"}}));
    ASSERT_NE(flat, nullptr);
    rig.Clear(1.0f, 0.0f, 0.0f);
    rig.Draw(flat);
    EXPECT_TRUE(PixelIs(rig, 8, 32, 255, 0, 0));
    EXPECT_TRUE(PixelIs(rig, 40, 32, 0, 255, 0));
    EXPECT_TRUE(PixelIs(rig, 60, 60, 0, 255, 0));

    // Action 1 with the render height puts the y offset at 0; with 0 it moves
    // the quad out of the view.
    rig.Press(1, 1, 64);
    flat->Interaction(&rig.Devices());
    EXPECT_EQ(static_cast<zePostEffectFlatFinish*>(flat)->GetOffsetY(), 0);
    rig.Press(1, 1, 0);
    flat->Interaction(&rig.Devices());
    EXPECT_EQ(static_cast<zePostEffectFlatFinish*>(flat)->GetOffsetY(), 64);
    rig.Clear(1.0f, 0.0f, 0.0f);
    rig.Draw(flat);
    EXPECT_TRUE(PixelIs(rig, 40, 32, 255, 0, 0));
}

// ---------------------------------------------------------------- tileblend

TEST(TileBlend, TilesReachTheirTargetsInSixtyFrames)
{
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 256, 128));
    rig.WriteConfig("wall", ConfigFile("tileblend", One("configuration", "NUM", "5", "NUM")));
    auto* wall =
        static_cast<zePostEffectTileBlend*>(rig.Load(ZE_ZOB_POSTEFFECT, "tileblend", "wall"));
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->GetColumns(), 8);
    ASSERT_EQ(wall->GetRows(), 4);
    EXPECT_EQ(wall->GetMorphState(), zePostEffectTileBlend::MorphIdle);

    for (int frame = 1; frame <= 60; frame++)
    {
        rig.Draw(wall);
        ASSERT_EQ(wall->GetMorphState(), zePostEffectTileBlend::Morphing) << frame;
    }
    for (int i = 0; i <= 8; i++)
        for (int j = 0; j <= 4; j++)
        {
            const zeBlendTile* tile = wall->GetTile(i, j);
            ASSERT_NE(tile, nullptr);
            EXPECT_NEAR(tile->translation[0], 0.004f * i, 1e-5);
            EXPECT_NEAR(tile->translation[1], 0.005f * j, 1e-5);
            EXPECT_NEAR(tile->scale[0], 0.001f, 1e-6);
            EXPECT_NEAR(tile->drawn[2], tile->base[2], 1e-3);
        }
    rig.Draw(wall);
    EXPECT_EQ(wall->GetMorphState(), zePostEffectTileBlend::MorphIdle);
    EXPECT_EQ(wall->GetStepCounter(), 0u);
    EXPECT_EQ(wall->GetTile(9, 0), nullptr);
}

TEST(TileBlend, EveryConfigurationGivesFiniteTargetsAtThePolesAndTheCentre)
{
    // A 64 x 64 render puts the centre (32, 32) on no tile, but the poles
    // have no distance from the axis; the table divides by both distances.
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 64, 64));
    rig.WriteConfig("wall", ConfigFile("tileblend", ""));
    auto* wall =
        static_cast<zePostEffectTileBlend*>(rig.Load(ZE_ZOB_POSTEFFECT, "tileblend", "wall"));
    ASSERT_NE(wall, nullptr);
    zeValueBase& configuration =
        wall->GetConfig().GetParam(zeText0("configuration")).GetValue(-1).GetSubValue(0);
    for (int n : {7, 8, 9, 12, 16, 17, -1, 3, 0})
    {
        configuration.SetInt(n);
        for (int frame = 0; frame < 61; frame++)
            rig.Draw(wall);
        for (int i = 0; i <= wall->GetColumns(); i++)
            for (int j = 0; j <= wall->GetRows(); j++)
                for (int k = 0; k < 3; k++)
                {
                    ASSERT_TRUE(std::isfinite(wall->GetTile(i, j)->translation[k])) << n;
                    ASSERT_TRUE(std::isfinite(wall->GetTile(i, j)->scale[k])) << n;
                }
    }
    // Configuration 0's targets are not zero: the last morph reached them.
    EXPECT_NEAR(wall->GetTile(1, 1)->translation[0], 0.01f, 1e-5);
    EXPECT_NEAR(wall->GetTile(1, 1)->scale[0], 0.01f, 1e-5);
}

// ---------------------------------------------------------------- debug

TEST_F(PostEffects, DebugWritesItsStatusLineAtTheLowerLeft)
{
    EXPECT_EQ(zePostEffectDebug::StatusLine("", 3723500u, 0.5),
              zeText0(" ticks: 0003723500 ang: 0.500000 timecode: 62:03:12"));

    // The system's font, copied into the project's data folder.
    const std::string fonts = rig.Render().DataPath() + "/fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(std::string(ZE_TEST_RUN_DIR) + "/data/fonts/Tuffy.ttf",
                               fonts + "/Tuffy.ttf");
    zeEffect* debug =
        Load("debug", "debug",
             Param("font", "FONT",
                   "<VAL>" + D("fonts/Tuffy.ttf") + D("0", "NUM") + D("24.0", "NUM") + "</VAL>"));
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "Debug initialized"));
    auto* overlay = static_cast<zePostEffectDebug*>(debug);

    // The forms of the line, longest first, for pictures too narrow for the
    // whole of it.
    const zeTextArray forms = zePostEffectDebug::StatusLines("FPS = 60", 3723500u, 0.5);
    ASSERT_EQ(forms.Count(), 4u);
    EXPECT_STREQ(forms.Get(0), "FPS = 60 ticks: 0003723500 ang: 0.500000 timecode: 62:03:12");
    EXPECT_STREQ(forms.Get(1), "FPS = 60 ang: 0.500000 timecode: 62:03:12");
    EXPECT_STREQ(forms.Get(2), "FPS = 60 timecode: 62:03:12");
    EXPECT_STREQ(forms.Get(3), "62:03:12");
    EXPECT_STREQ(zePostEffectDebug::StatusLines("", 1000u, 0.0).Get(2), "timecode: 00:01:00");

    for (int frame = 1; frame <= 10; frame++)
    {
        rig.Clear(0.0f, 0.0f, 0.0f);
        rig.Draw(debug);
    }
    // A picture 64 pixels wide holds the time code alone, made smaller than
    // the asked 24.
    const std::string line = static_cast<const char*>(overlay->GetStatusLine());
    EXPECT_EQ(line.size(), 8u) << line;
    EXPECT_EQ(line[2], ':') << line;
    EXPECT_LT(overlay->GetLineSize(), 24.0f);
    EXPECT_GT(overlay->GetLineSize(), 6.0f);

    // White text in the bottom rows, nothing drawn at the top.
    int lit = 0;
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 64; x++)
        {
            unsigned char p[4];
            rig.Pixel(x, y, p);
            lit += p[0] > 128 && p[1] > 128 && p[2] > 128;
        }
    EXPECT_GT(lit, 10);
    EXPECT_TRUE(PixelIs(rig, 32, 60, 0, 0, 0));

    // The event summary of a frame.
    zeEventList* events = rig.Devices().GetEvents();
    ASSERT_NE(events, nullptr);
    events->Add(5, 1, 0, nullptr);
    debug->Update(events);
    ASSERT_EQ(overlay->GetEventSummary().Count(), 2u);
    EXPECT_STREQ(overlay->GetEventSummary().Get(0), "Events List:1");
    EXPECT_STREQ(overlay->GetEventSummary().Get(1), "Did:5");
}

// The frame as RGB bytes, bottom row first.
std::vector<unsigned char> Frame(int width, int height)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// The status line in the font library's renderers (but the bitmap one, which
// draws at a raster position its caller sets), on black: the
// overlay's picture is the one the library itself draws of the same text in
// the same font file and size at the overlay's place near the lower left
// corner, and it is text (lit strokes with dark gaps), not a row of filled
// blocks.
TEST(DebugText, StatusLineIsTheFontLibrarysOwnPictureOfTheText)
{
    const int width = 640;
    const int height = 40;
    EffectRig rig(width, height);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(width, height, width, height));
    const std::string fonts = rig.Render().DataPath() + "/fonts";
    std::filesystem::create_directories(fonts);
    const std::string font = fonts + "/Tuffy.ttf";
    std::filesystem::copy_file(std::string(ZE_TEST_RUN_DIR) + "/data/fonts/Tuffy.ttf", font);

    struct Case
    {
        int type;
        std::unique_ptr<FTFont> (*make)(const char*);
    };
    const Case cases[] = {
        {0,
         [](const char* f) -> std::unique_ptr<FTFont>
         { return std::make_unique<FTOutlineFont>(f); }},
        {2,
         [](const char* f) -> std::unique_ptr<FTFont>
         { return std::make_unique<FTTextureFont>(f); }},
        {3,
         [](const char* f) -> std::unique_ptr<FTFont>
         { return std::make_unique<FTPixmapFont>(f); }},
        {6,
         [](const char* f) -> std::unique_ptr<FTFont>
         { return std::make_unique<FTPolygonFont>(f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string config = "debug" + std::to_string(c.type);
        rig.WriteConfig(config, ConfigFile("debug", Param("font", "FONT",
                                                          "<VAL>" + D("fonts/Tuffy.ttf") +
                                                              D(std::to_string(c.type), "NUM") +
                                                              D("16.0", "NUM") + "</VAL>")));
        zeEffect* debug = rig.Load(ZE_ZOB_POSTEFFECT, "debug", config);
        ASSERT_NE(debug, nullptr);
        auto* overlay = static_cast<zePostEffectDebug*>(debug);
        // Ten frames: the line then starts with the frame rate.
        for (int frame = 0; frame < 10; frame++)
        {
            rig.Clear(0.0f, 0.0f, 0.0f);
            rig.Draw(debug);
        }
        const std::vector<unsigned char> drawn = Frame(width, height);
        std::string line = static_cast<const char*>(overlay->GetStatusLine());
        ASSERT_EQ(line.rfind("FPS = ", 0), 0u) << line;

        // The same text straight through the font library, with the
        // overlay's view and colour.
        rig.Clear(0.0f, 0.0f, 0.0f);
        std::unique_ptr<FTFont> direct = c.make(font.c_str());
        ASSERT_EQ(direct->Error(), 0);
        ASSERT_TRUE(direct->FaceSize(16, 72));
        direct->CharMap(ft_encoding_unicode);
        rig.Render().Render()->BeginDrawEffect();
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glRasterPos2i(0, 0);
        direct->Render(line.c_str(), -1, FTPoint(overlay->GetLineX(), overlay->GetLineY(), 0.0));
        rig.Render().Render()->EndDrawEffect();
        const std::vector<unsigned char> expected = Frame(width, height);

        int lit = 0;
        int differing = 0;
        int right = 0;
        for (size_t i = 0; i < drawn.size(); i += 3)
        {
            const bool on = drawn[i] > 128;
            lit += on;
            if (on)
                right = std::max(right, static_cast<int>(i / 3) % width);
            for (size_t k = 0; k < 3; k++)
                differing += std::abs(drawn[i + k] - expected[i + k]) > 8 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        // Strokes, not blocks: the lit pixels are a small share of the box
        // the line covers (the text's own height is about 12 rows).
        EXPECT_GT(lit, 100);
        EXPECT_LT(lit, right * 12 / 2);
        // The whole line is on screen: about 8 pixels a character.
        EXPECT_GT(right, static_cast<int>(line.size()) * 5);
    }
}

// The line keeps inside the picture, a margin clear of every edge, at any
// size: the whole line where it fits, fewer fields and then smaller text
// where the picture is narrow, and its descenders above the bottom edge.
TEST(DebugText, TheLineStaysInsideThePictureAtEverySize)
{
    struct Case
    {
        int width, height;
        float size;
        const char* starts; // what the line starts with ("" for the time code alone)
        bool ticks;         // whether the tick count is shown
        // Whether the time code alone may stand instead, at the asked size:
        // where the frame rate's form only just fits, its digits decide
        // ("FPS = 1000.000000" when the frames come a millisecond apart, as
        // under a sanitizer, is wider than "FPS = 61.234567").
        bool orTimeCode = false;
    };
    const Case cases[] = {
        {1280, 720, 16.0f, "FPS = ", true},
        {640, 360, 16.0f, "FPS = ", true},
        {400, 300, 16.0f, "FPS = ", false},
        {800, 600, 32.0f, "FPS = ", false},
        {200, 150, 16.0f, "FPS = ", false, true},
        {64, 64, 32.0f, "", false},
        {48, 16, 16.0f, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(static_cast<int>(c.size)));
        EffectRig rig(c.width, c.height);
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(c.width, c.height, c.width, c.height));
        const std::string fonts = rig.Render().DataPath() + "/fonts";
        std::filesystem::create_directories(fonts);
        std::filesystem::copy_file(std::string(ZE_TEST_RUN_DIR) + "/data/fonts/Tuffy.ttf",
                                   fonts + "/Tuffy.ttf");
        rig.WriteConfig(
            "debug", ConfigFile("debug", Param("font", "FONT",
                                               "<VAL>" + D("fonts/Tuffy.ttf") + D("2", "NUM") +
                                                   D(std::to_string(c.size), "NUM") + "</VAL>")));
        zeEffect* debug = rig.Load(ZE_ZOB_POSTEFFECT, "debug", "debug");
        ASSERT_NE(debug, nullptr);
        auto* overlay = static_cast<zePostEffectDebug*>(debug);
        for (int frame = 0; frame < 10; frame++)
        {
            rig.Clear(0.0f, 0.0f, 0.0f);
            rig.Draw(debug);
        }
        const std::string line = static_cast<const char*>(overlay->GetStatusLine());
        if (c.orTimeCode && line.size() == 8u)
        {
            EXPECT_EQ(overlay->GetLineSize(), c.size) << line;
        }
        else if (*c.starts != '\0')
        {
            EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
            EXPECT_NE(line.find(" timecode: "), std::string::npos) << line;
        }
        else
        {
            EXPECT_EQ(line.size(), 8u) << line;
        }
        EXPECT_EQ(line.find("ticks: ") != std::string::npos, c.ticks) << line;

        // Where the lit pixels are (rows counted from the bottom).
        const std::vector<unsigned char> drawn = Frame(c.width, c.height);
        int left = c.width, right = -1, bottom = c.height, top = -1;
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++)
                if (drawn[(static_cast<size_t>(y) * c.width + x) * 3] > 40)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
        ASSERT_GE(right, left) << "nothing drawn for " << line;
        const int margin = zePostEffectDebug::Margin(c.width, c.height);
        EXPECT_GE(margin, 2);
        EXPECT_GE(left, margin - 1);
        EXPECT_GE(bottom, margin - 1);
        EXPECT_LE(right, c.width - margin);
        EXPECT_LE(top, c.height - margin);
        // Written across much of the room it has, not shrunk to a dot.
        EXPECT_GT(right - left, (c.width - 2 * margin) / 4) << line;
    }
}

} // namespace
