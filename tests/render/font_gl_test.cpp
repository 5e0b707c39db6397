// Fonts and the font manager under a real GL context: every font type draws
// where it is asked to, the default font comes from the run tree's data
// folder, missing files fall back to "../../art/fonts/", and object values of
// kind FONT are bound through the manager.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "render/zeFBOManager.h"
#include "render/zeFont.h"
#include "render/zeFontManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"
#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace
{

const std::string kRunData = ZE_TEST_RUN_DIR "/data";
const std::string kTuffy = kRunData + "/fonts/Tuffy.ttf";

// Whether the recent-message queue holds a text containing needle (the queue
// is emptied).
bool LogHas(const std::string& needle)
{
    bool found = false;
    while (zeAbstract::ZEDebug2->Count() > 0)
    {
        const zeText0 text = zeAbstract::ZEDebug2->Pop();
        if (std::string(static_cast<const char*>(text)).find(needle) != std::string::npos)
            found = true;
    }
    return found;
}

std::string Str(const zeText0& text)
{
    return static_cast<const char*>(text);
}

// A resource manager over a fresh data folder holding fonts/Tuffy.ttf and a
// white character sheet fonts/sheet.png, with the GL, framebuffer, texture
// and font managers. appData is the application data folder (the default
// font's).
class Env
{
public:
    explicit Env(const std::string& appData = kRunData) : m_data(m_dir / "data")
    {
        std::filesystem::create_directories(m_data + "/fonts");
        std::filesystem::copy_file(kTuffy, m_data + "/fonts/Tuffy.ttf");
        FIBITMAP* sheet = FreeImage_Allocate(64, 64, 32);
        for (unsigned y = 0; y < 64; y++)
            std::fill_n(FreeImage_GetScanLine(sheet, static_cast<int>(y)), 64 * 4, 0xFF);
        FreeImage_Save(FIF_PNG, sheet, (m_data + "/fonts/sheet.png").c_str(), 0);
        FreeImage_Unload(sheet);

        zeDataManager::GetDataDir() = zeText0(appData.c_str());
        fonts = new zeFontManager();
        m_rm.AddResource(new zeGLManager());
        m_rm.AddResource(new zeFBManager());
        m_rm.AddResource(new zeTextureManager());
        m_rm.AddResource(fonts);
        m_rm.Init("", m_data.c_str(), m_config, 0, 256, 256, 256, 256, nullptr, nullptr);
    }
    ~Env() { m_rm.Finish(); }

    zeResourceManager* rm() { return &m_rm; }
    const std::string& data() const { return m_data; }
    const zetest::TempDir& dir() const { return m_dir; }

    zeFontManager* fonts;

private:
    zetest::TempDir m_dir;
    std::string m_data;
    zeConfig m_config;
    zeResourceManager m_rm;
};

struct Box
{
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// The lit pixels of the window's back buffer and their bounding box.
Box Lit(const zetest::GLContext& ctx)
{
    const int w = ctx.width();
    const int h = ctx.height();
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Box box;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            const unsigned char* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            if (std::max({p[0], p[1], p[2]}) > 100)
            {
                box.count++;
                box.minX = std::min(box.minX, x);
                box.minY = std::min(box.minY, y);
                box.maxX = std::max(box.maxX, x);
                box.maxY = std::max(box.maxY, y);
            }
        }
    return box;
}

// A black window, one window pixel per unit, white drawing colour, raster
// position at the origin.
void Clear(const zetest::GLContext& ctx)
{
    glViewport(0, 0, ctx.width(), ctx.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, ctx.width(), 0.0, ctx.height(), -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2i(0, 0);
}

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        ASSERT_TRUE(std::filesystem::exists(kTuffy)) << "the build copies the default font";
    }

    zetest::GLContext ctx;
};

TEST_F(FontTest, EveryTypeDrawsItsTextWhereAsked)
{
    Env env;
    // FreeType fonts draw "H" at (40, 60), 64 units high; the bitmap font
    // draws "HI" at (100, 300) of its 800 x 600 space: two 16 x 16 quads 10
    // apart, that is x 32 to 40 and y 128 to 135 of the 256 x 256 window.
    const struct
    {
        const char* type;
        const char* file;
        int minX, minY, maxX, maxY;
    } cases[] = {
        {"OUTLINE", "fonts/Tuffy.ttf", 38, 56, 104, 124},
        {"TRANSLUCENT", "fonts/Tuffy.ttf", 38, 56, 104, 124},
        {"TRANSLUCENTTEXTURE", "fonts/Tuffy.ttf", 38, 56, 104, 124},
        {"GRAYSCALE", "fonts/Tuffy.ttf", 38, 56, 104, 124},
        {"MONOCHROME", "fonts/Tuffy.ttf", 38, 56, 104, 124},
        {"SOLID", "fonts/Tuffy.ttf", 38, 56, 104, 124},
        {"FILLED", "fonts/Tuffy.ttf", 38, 56, 104, 124},
        {"GLBUILD", "fonts/sheet.png", 31, 127, 41, 136},
    };
    for (const auto& c : cases)
    {
        const zeFontType type = zeFontManager::GetFontType(c.type);
        zeFont* font = env.fonts->AddFont(c.file, c.type, 64.0f);
        ASSERT_NE(font, nullptr) << c.type;
        EXPECT_EQ(Str(font->GetName()), env.data() + "/" + c.file) << c.type;
        EXPECT_EQ(font->GetRenderer() == nullptr, type == ZE_FONT_GLBUILD) << c.type;

        Clear(ctx);
        zeText0 text = type == ZE_FONT_GLBUILD ? "HI" : "H";
        if (type == ZE_FONT_GLBUILD)
        {
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            font->Draw(100.0f, 300.0f, text);
        }
        else
            font->Draw(40.0f, 60.0f, text, 64.0f, 0, 1.0f, 1.0f, 0.0f);
        const Box box = Lit(ctx);
        EXPECT_GT(box.count, 20) << c.type;
        EXPECT_GE(box.minX, c.minX) << c.type;
        EXPECT_GE(box.minY, c.minY) << c.type;
        EXPECT_LE(box.maxX, c.maxX) << c.type;
        EXPECT_LE(box.maxY, c.maxY) << c.type;
    }
    // Each load appended one font after the default font.
    EXPECT_EQ(env.fonts->GetFonts().Count(), 9u);
}

TEST_F(FontTest, DefaultFontComesFromTheRunTree)
{
    Env env;
    zeFont* font = env.fonts->GetFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Str(font->GetName()), kTuffy);
    ASSERT_NE(font->GetRenderer(), nullptr);
    EXPECT_EQ(font->GetSize(), 16.0f);

    // Found again as "default" and by its path, whatever the type and size.
    EXPECT_EQ(env.fonts->GetFont(" default\t", false, ZE_FONT_OUTLINE, 12.0f), font);
    EXPECT_EQ(env.fonts->GetFont("DEFAULT", false, ZE_FONT_FILLED, 40.0f), font);
    EXPECT_EQ(env.fonts->GetFont(kTuffy.c_str(), true, ZE_FONT_GLBUILD, 3.0f), font);
    EXPECT_EQ(env.fonts->GetFont(1), nullptr);
    EXPECT_EQ(env.fonts->GetFont(-1), nullptr);

    Clear(ctx);
    zeText0 text = "Zelvan";
    font->Draw(10.0f, 100.0f, text);
    EXPECT_GT(Lit(ctx).count, 10);

    // Finish empties the list; Init makes a new font 0.
    env.fonts->Finish();
    EXPECT_EQ(env.fonts->GetFont(0), nullptr);
    env.fonts->Init();
    ASSERT_NE(env.fonts->GetFont(0), nullptr);
    EXPECT_EQ(env.fonts->GetFonts().Count(), 1u);
}

TEST_F(FontTest, MissingDefaultFontStaysAsFontZeroWithoutRenderer)
{
    zetest::TempDir empty;
    LogHas("");
    Env env(empty.str());
    EXPECT_TRUE(LogHas("zeFont:Init filename " + empty.str() + "/fonts/Tuffy.ttf not found."));
    zeFont* font = env.fonts->GetFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetRenderer(), nullptr);
    EXPECT_EQ(Str(font->GetName()), "");

    // Drawing with it takes the bitmap path without lists: nothing, no fault.
    Clear(ctx);
    zeText0 text = "text";
    font->Draw(10.0f, 10.0f, text);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontTest, MissingFilesFallBackToTheArtFolder)
{
    Env env;
    LogHas("");
    const unsigned before = env.fonts->GetFonts().Count();

    // Not in the data folder, nor in ../../art/fonts/: nothing appended.
    EXPECT_EQ(env.fonts->AddFont("fonts/none.ttf", "OUTLINE", 12.0f), nullptr);
    EXPECT_EQ(env.fonts->GetFonts().Count(), before);
    EXPECT_TRUE(LogHas("zeFontManager: filename does't exists: " + env.data() + "/fonts/none.ttf"));
    env.fonts->GetFont("fonts/none.ttf", true, ZE_FONT_OUTLINE, 12.0f);
    EXPECT_TRUE(LogHas("zeFont:Init filename ../../art/fonts/fonts/none.ttf not found."));

    // Found under ../../art/fonts/ from the working folder.
    const std::string work = env.dir() / "w1/w2";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(env.dir() / "art/fonts");
    std::filesystem::copy_file(kTuffy, env.dir() / "art/fonts/only.ttf");
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(work);
    zeFont* art = env.fonts->AddFont("only.ttf", ZE_FONT_FILLED, 20.0f);
    std::filesystem::current_path(saved);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(Str(art->GetName()), "../../art/fonts/only.ttf");
    EXPECT_NE(art->GetRenderer(), nullptr);

    // A bitmap font without its sheet is appended all the same, unloaded.
    zeFont* sheetless = env.fonts->AddFont("fonts/nosheet.png", ZE_FONT_GLBUILD, 16.0f);
    ASSERT_NE(sheetless, nullptr);
    EXPECT_EQ(Str(sheetless->GetName()), "");
    EXPECT_EQ(env.fonts->GetFonts().Count(), before + 2);

    // Names outside the data folder are refused; blank names give nothing;
    // without create nothing is loaded.
    LogHas("");
    EXPECT_EQ(env.fonts->AddFont((kTuffy + "x").c_str(), ZE_FONT_OUTLINE, 12.0f), nullptr);
    EXPECT_EQ(env.fonts->AddFont("../data/fonts/Tuffy.ttf", ZE_FONT_OUTLINE, 12.0f), nullptr);
    EXPECT_TRUE(LogHas("not inside the data folder"));
    EXPECT_EQ(env.fonts->AddFont(" \t ", ZE_FONT_OUTLINE, 12.0f), nullptr);
    EXPECT_FALSE(LogHas("FontManager:: empty string"));
    EXPECT_EQ(env.fonts->GetFont("  ", true, ZE_FONT_OUTLINE, 12.0f), nullptr);
    EXPECT_TRUE(LogHas("FontManager:: empty string"));
    EXPECT_EQ(env.fonts->GetFont("fonts/Tuffy.ttf", false, ZE_FONT_OUTLINE, 12.0f), nullptr);
    EXPECT_EQ(env.fonts->GetFonts().Count(), before + 2);
}

TEST_F(FontTest, TypeTextsAndValues)
{
    const struct
    {
        const char* text;
        int type;
    } types[] = {{"OUTLINE", 0},   {"TRANSLUCENT", 1}, {"TRANSLUCENTTEXTURE", 2},
                 {"GRAYSCALE", 3}, {"MONOCHROME", 4},  {"SOLID", 5},
                 {"FILLED", 6},    {"GLBUILD", 7},     {"UNDEFINED", -1},
                 {"outline", -1},  {" OUTLINE", -1},   {"", -1}};
    for (const auto& t : types)
        EXPECT_EQ(zeFontManager::GetFontType(t.text), t.type) << t.text;

    Env env;
    // An undefined type loads nothing.
    EXPECT_EQ(env.fonts->AddFont("fonts/Tuffy.ttf", "outline", 12.0f), nullptr);

    // By value: one sub-value an outline font of 12; three the type number
    // and the size.
    zeValue one(zeText0("fonts/Tuffy.ttf"), zeText0("TXT"));
    zeFont* outline = env.fonts->GetFont(one, true);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetSize(), 12.0f);
    zeValue three(zeText0("fonts/Tuffy.ttf"), zeText0("TXT"));
    three.AddSubValue(zeText0("6"), zeText0("NUM"));
    three.AddSubValue(zeText0("30"), zeText0("NUM"));
    zeFont* filled = env.fonts->GetFont(three, true);
    ASSERT_NE(filled, nullptr);
    EXPECT_NE(filled, outline);
    EXPECT_EQ(filled->GetSize(), 30.0f);
}

TEST_F(FontTest, EightBitTextsDrawSafely)
{
    Env env;
    zeFont* font = env.fonts->AddFont("fonts/Tuffy.ttf", ZE_FONT_FILLED, 48.0f);
    ASSERT_NE(font, nullptr);

    // "é" as one Latin-1 byte (not UTF-8, and cut short at the text's end)
    // and as UTF-8 draw the same glyph.
    const char* spellings[] = {"\xE9", "\xC3\xA9"};
    int counts[2];
    for (int i = 0; i < 2; i++)
    {
        Clear(ctx);
        zeText0 text = spellings[i];
        font->Draw(20.0f, 20.0f, text, 48.0f, 0, 1.0f, 1.0f, 0.0f);
        counts[i] = Lit(ctx).count;
    }
    EXPECT_GT(counts[0], 50);
    EXPECT_EQ(counts[0], counts[1]);

    // Sizes no face can take keep the last one.
    zeText0 text = "x";
    font->Draw(20.0f, 20.0f, text, 0.0f, 0, 1.0f, 1.0f, 0.0f);
    font->Draw(20.0f, 20.0f, text, -5.0f, 0, 1.0f, 1.0f, 0.0f);
    Clear(ctx);
    font->Draw(20.0f, 20.0f, text, 1e9f, 0, 1.0f, 1.0f, 0.0f);
    EXPECT_GT(Lit(ctx).count, 10);
}

// An object declaring four font parameters, resolved through the font
// manager when it creates its connectors.
class FontObject : public zeZelvanObject
{
public:
    FontObject()
    {
        SetName("fontfx");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName("fontfx");
        SetConfigName("fontfx");
    }
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override
    {
        definition = zeZelvanObject::GetDefinition(definition);
        const char* names[] = {"loaded", "bynumber", "missing", "outside"};
        for (int i = 0; i < 4; i++)
            definition->Add(names[i], ZE_PARAM_FONT, 3 + i,
                            zeValue(zeText0("Default"), zeText0("TXT")), "");
        return definition;
    }
    bool Init() override { return zeZelvanObject::Init() && CreateConnectors(); }
};

std::string FontValue(const std::string& name, const std::string& type, const std::string& typeType,
                      const std::string& size)
{
    return "<VAL><D type=\"TXT\">" + name + "</D><D type=\"" + typeType + "\">" + type +
           "</D><D type=\"NUM\">" + size + "</D></VAL>";
}

TEST_F(FontTest, ObjectFontValuesAreBoundThroughTheManager)
{
    Env env;
    auto param = [](const std::string& name, const std::string& value)
    { return "<PARAM name=\"" + name + "\" type=\"FONT\">" + value + "</PARAM>"; };
    zetest::WriteFile(
        env.data() + "/fontfx.cfg",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
        "<ZECONFIG majorversion=\"2\" minorversion=\"7\">"
        "<DEFINITION name=\"fontfx\" class=\"zeEffect\" /><UPDATE /><CONFIGPARAMS>"
        "<PARAM name=\"script\" type=\"SCRIPT\"><VAL><D type=\"TXT\">INVALID</D></VAL></PARAM>" +
            param("loaded", FontValue(" fonts/Tuffy.ttf ", "FILLED", "TXT", "24")) +
            param("bynumber", FontValue("fonts/Tuffy.ttf", "3", "NUM", "18")) +
            param("missing", FontValue("fonts/none.ttf", "OUTLINE", "TXT", "12")) +
            param("outside", FontValue("../fonts/Tuffy.ttf", "OUTLINE", "TXT", "12")) +
            "</CONFIGPARAMS><PRECONFIGS /></ZECONFIG>\n");

    FontObject object;
    object.SetResourceManager(env.rm());
    ASSERT_TRUE(object.Init());
    zeFont* font0 = env.fonts->GetFont(0);
    zeConfig& config = object.GetConfig();
    auto bound = [&config](const char* name) -> zeFont*
    {
        zeData& data = config.GetParam(name).GetData();
        return data.Type() == ZE_DATA_FONT ? data.Font() : nullptr;
    };

    zeFont* loaded = bound("loaded");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, font0);
    EXPECT_EQ(Str(loaded->GetName()), env.data() + "/fonts/Tuffy.ttf");
    EXPECT_EQ(loaded->GetSize(), 24.0f);
    EXPECT_NE(loaded->GetRenderer(), nullptr);

    zeFont* bynumber = bound("bynumber");
    ASSERT_NE(bynumber, nullptr);
    EXPECT_EQ(bynumber->GetSize(), 18.0f);

    EXPECT_EQ(bound("missing"), font0);
    EXPECT_EQ(bound("outside"), font0);
    object.Finish();
}

} // namespace
