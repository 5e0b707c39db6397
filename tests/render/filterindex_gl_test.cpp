// The texture filter index on a real context inside a resource manager with
// the GL, framebuffer, texture, render and shader managers: filter texts
// (sources, shader, resolution options, destinations, labels), their errors
// and refusals, duplicates, the framebuffer objects given to destinations and
// the passes offered to frame interpolation.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeAbstract.h"
#include "render/zeFBO.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeRenderManager.h"
#include "render/zeShader.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureFilterIndex.h"
#include "render/zeTextureInterpolation.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

// The log's lines each as often as they were logged: the log folds a line
// that comes again and tells its repeats later.
using zetest::Logged;
using zetest::TakeLog;

std::string Config(const std::string& params)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
           "<ZECONFIG majorversion=\"0\" minorversion=\"0\">\n"
           "<DEFINITION name=\"test\" class=\"test\" />\n<CONFIGPARAMS>\n" +
           params + "</CONFIGPARAMS>\n</ZECONFIG>\n";
}

// A value of text sub-values.
std::string TextValue(const std::vector<std::string>& texts)
{
    std::string v = "<VAL>";
    for (const std::string& t : texts)
        v += "<D type=\"TXT\">" + t + "</D>";
    return v + "</VAL>";
}

zeTextArray Lines(std::initializer_list<const char*> texts)
{
    zeTextArray lines;
    for (const char* t : texts)
        lines.Add(t);
    return lines;
}

// The managers of a running system over a data folder of its own that holds
// the shipped shaders; the render size is 256 x 256.
class FilterIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ctx = zetest::MakeGLContext(256, 256);
        ASSERT_TRUE(ctx->ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        std::filesystem::create_directories(data());
        std::filesystem::copy(ZE_TEST_SOURCE_DIR "/data/shaders", data() + "/shaders");

        textures = new zeTextureManager();
        render = new zeRenderManager();
        shaders = new zeShaderManager();
        fb = new zeFBManager();
        rm.AddResource(new zeGLManager());
        rm.AddResource(fb);
        rm.AddResource(textures);
        rm.AddResource(render);
        rm.AddResource(shaders);
        started = true;
        rm.Init(dir.str().c_str(), data().c_str(), project, 0, 256, 256, 256, 256, nullptr,
                nullptr);
        ASSERT_TRUE(render->Init(RENDERMANAGER_MODE_NORMAL, 256, 256, 256, 256));
        index = shaders->GetTextureFilterIndex();
        ASSERT_NE(index, nullptr);
        Solid("srcA", 64, 32);
        Solid("srcB", 64, 32);
        TakeLog();
    }
    void TearDown() override
    {
        if (started)
            rm.Finish();
    }

    std::string data() const { return dir / "data"; }

    zeTexture* Solid(const char* name, unsigned int w, unsigned int h)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 200);
        const int id = textures->AddTexture(name, w, h, pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE,
                                            ZE_TEXPARAM_2D_DEFAULT);
        return id < 0 ? nullptr : textures->GetTexture(static_cast<unsigned int>(id));
    }
    zeTexture* Find(const char* name)
    {
        const int id = textures->GetTextureZEId(name, 0, false);
        return id < 0 ? nullptr : textures->GetTexture(static_cast<unsigned int>(id));
    }
    // Loads one line; the filter made for it, or null.
    zeTextureFilter* Line(const char* line)
    {
        zeTextArray lines = Lines({line});
        const int result = index->LoadFilters(&lines);
        return result == ZE_FILTER_LOAD_FAILED ? nullptr : index->Get(index->Count() - 1);
    }

    std::unique_ptr<zetest::GLContext> ctx;
    zetest::TempDir dir;
    zeConfig project;
    zeResourceManager rm;
    zeTextureManager* textures = nullptr;
    zeRenderManager* render = nullptr;
    zeShaderManager* shaders = nullptr;
    zeFBManager* fb = nullptr;
    zeTextureFilterIndex* index = nullptr;
    bool started = false;
};

TEST_F(FilterIndexTest, TextsGiveSourcesShaderSizesAndDestinations)
{
    Solid("existing", 16, 16);
    const struct
    {
        const char* line;
        const char* label;
        unsigned int sources;
        const char* shader;
        const char* destination;
        unsigned int width, height;
        bool reattach; // destinations of different sizes share no object
    } cases[] = {
        // The options size the destinations created after them.
        {"srcA srcB shaders/Mix.cfg res:32x16 mixed",
         "srcA::srcB::shaders/Mix.cfg::res:32x16::mixed", 2, "shaders/Mix.cfg", "mixed", 32, 16,
         false},
        // Without an option, the size of the source at item 0; runs of
        // spaces and blanks around the words make no words.
        {"  srcA   shaders/Copy.cfg\t  copyA ", "srcA::shaders/Copy.cfg::copyA", 1,
         "shaders/Copy.cfg", "copyA", 64, 32, false},
        // An existing destination keeps its own size.
        {"srcA shaders/Copy.cfg res:8x8 existing", "srcA::shaders/Copy.cfg::res:8x8::existing", 1,
         "shaders/Copy.cfg", "existing", 16, 16, false},
        // A later shader item replaces the first; the option sizes only the
        // destination after it.
        {"srcB shaders/Copy.cfg first shaders/Mix.cfg res:12x4 second",
         "srcB::shaders/Copy.cfg::first::shaders/Mix.cfg::res:12x4::second", 1, "shaders/Mix.cfg",
         "second", 12, 4, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const unsigned int before = index->Count();
        zeTextureFilter* filter = Line(c.line);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(index->Count(), before + 1);
        EXPECT_EQ(std::string(filter->GetTextureFilterLabelName()), c.label);
        EXPECT_EQ(filter->GetSrcTex()->Count(), c.sources);
        EXPECT_EQ(std::string(filter->GetShader()->GetName()), c.shader);
        zeTexture* destination = Find(c.destination);
        ASSERT_NE(destination, nullptr);
        EXPECT_EQ(filter->GetDestTex()->GetTexture(filter->GetDestTex()->Count() - 1), destination);
        EXPECT_EQ(destination->GetWidth(), c.width);
        EXPECT_EQ(destination->GetHeight(), c.height);
        EXPECT_NE(destination->GetFBO(), nullptr);
        EXPECT_EQ(filter->NeedsReattach(), c.reattach);
    }
    // The first destination of the last text took the first source's size.
    EXPECT_EQ(Find("first")->GetWidth(), 64u);

    const struct
    {
        const char* option;
        int status;
        unsigned int width, height;
    } options[] = {
        {"res:64x32", 0, 64, 32},
        {"res:0x0", 0, 0, 0},
        {"res:x7", 0, 0, 7},
        {"res:12abx5z", 0, 12, 5},
        {"res:64", 3, 1, 1},
        {"res:", 3, 1, 1},
        // Sides no texture can have are refused, the size left as it was.
        {"res:99999999999x2", 3, 1, 1},
        {"res:100000x100000", 3, 1, 1},
        {"res:64x100000", 3, 1, 1},
    };
    for (const auto& o : options)
    {
        SCOPED_TRACE(o.option);
        unsigned int w = 1, h = 1;
        EXPECT_EQ(index->LoadDestTexResolution(o.option, w, h), o.status);
        EXPECT_EQ(w, o.width);
        EXPECT_EQ(h, o.height);
    }
}

TEST_F(FilterIndexTest, ValuesSkipNumbersButKeepTheirPositions)
{
    // A number at item 0: no source there, so the created destination takes
    // the render size; the number is part of the label.
    zeValue value;
    value.AddSubValue("0.5", zeText0("NUM"));
    value.AddSubValue("srcA", zeText0("TXT"));
    value.AddSubValue("shaders/Copy.cfg", zeText0("TXT"));
    value.AddSubValue("fromValue", zeText0("TXT"));
    const int result = index->LoadFilter(&value);
    ASSERT_EQ(result, static_cast<int>(index->Count()));
    zeTextureFilter* filter = index->Get(static_cast<unsigned int>(result - 1));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(std::string(filter->GetTextureFilterLabelName()),
              std::string(value.GetSubValue(0).Text()) + "::srcA::shaders/Copy.cfg::fromValue");
    EXPECT_EQ(filter->GetSrcTex()->Count(), 1u);
    EXPECT_EQ(Find("fromValue")->GetWidth(), 256u);
    EXPECT_EQ(Find("fromValue")->GetHeight(), 256u);

    // The same value again: its index + 1, nothing loaded.
    TakeLog();
    EXPECT_EQ(index->LoadFilter(&value), result);
    EXPECT_EQ(index->Count(), static_cast<unsigned int>(result));
    EXPECT_FALSE(Logged(TakeLog(), "Added"));
    // Another letter case is another filter.
    zeValue upper;
    upper.AddSubValue("srcA", zeText0("TXT"));
    upper.AddSubValue("shaders/Copy.cfg", zeText0("TXT"));
    upper.AddSubValue("FROMVALUE", zeText0("TXT"));
    EXPECT_EQ(index->LoadFilter(&upper), result + 1);
}

TEST_F(FilterIndexTest, FailingTextsMakeNoFilterAndSaySo)
{
    // A shader configuration with more than 256 uniforms.
    std::string many;
    for (int i = 0; i < 257; i++)
        many += TextValue({"u" + std::to_string(i), "FLOAT"});
    zetest::WriteFile(data() + "/shaders/Many.cfg",
                      Config("<PARAM name=\"type\" type=\"NUM\"><VAL><D type=\"NUM\">0</D></VAL>"
                             "</PARAM>\n<PARAM name=\"fragment\" type=\"TEXT\">" +
                             TextValue({"Copy.frag"}) +
                             "</PARAM>\n<PARAM name=\"uniform\" type=\"TEXT\">" + many +
                             "</PARAM>\n"));
    // A good filter first: a failure must not be mistaken for it.
    ASSERT_NE(Line("srcA shaders/Copy.cfg good"), nullptr);
    const unsigned int count = index->Count();

    const struct
    {
        const char* line;
        const char* error;
        const char* created; // a destination made all the same
    } cases[] = {
        {"srcA shaders/Missing.cfg madeM", "Error in creating filter: cannot load shader", "madeM"},
        {"nosuch shaders/Copy.cfg madeN", "Error in creating filter: cannot load source texture",
         "madeN"},
        {"srcA srcB", "Error in creating filter: cannot load shader", nullptr},
        {"srcA shaders/Copy.CFG madeC", "Error in creating filter: cannot load shader", nullptr},
        {"srcA shaders/Copy.cfg res:64 madeR",
         "Error in creating filter: cannot read resolution of destination texture", "madeR"},
        {"srcA srcB srcA srcB srcA srcB srcA srcB srcA shaders/Mix.cfg five",
         "Error in creating filter: more than 8 source textures", "five"},
        {"srcA shaders/Copy.cfg res:16x16", "Error in creating filter: no destination texture",
         nullptr},
        {"srcA shaders/Copy.cfg", "Error in creating filter: no destination texture", nullptr},
        {"srcA shaders/Many.cfg manyU",
         "Error in creating filter: more than 256 uniform values in the shader configuration",
         "manyU"},
        // A size beyond the largest texture side: the destination after it
        // is made at the size before it (the first source's).
        {"srcA shaders/Copy.cfg res:100000x100000 huge",
         "Error in creating filter: cannot read resolution of destination texture", "huge"},
        // A destination of no texel is not created.
        {"srcA shaders/Copy.cfg res:0x0 empty",
         "Error in creating filter: cannot create destination texture", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        TakeLog();
        zeTextArray lines = Lines({c.line});
        EXPECT_EQ(index->LoadFilters(&lines), ZE_FILTER_LOAD_FAILED);
        EXPECT_TRUE(Logged(TakeLog(), std::string("Error! ") + c.error));
        EXPECT_EQ(index->LoadFilterLine(c.line), nullptr);
        // As a value, through LoadFilter.
        zeValue value;
        zeTextArray words = zeText0(c.line).Explode(" ");
        for (unsigned int i = 0; i < words.Count(); i++)
            value.AddSubValue(words.Get(static_cast<int>(i)), zeText0("TXT"));
        EXPECT_EQ(index->LoadFilter(&value), ZE_FILTER_LOAD_FAILED);
        EXPECT_EQ(index->Count(), count);
        if (c.created != nullptr)
        {
            EXPECT_NE(Find(c.created), nullptr);
        }
    }
    EXPECT_EQ(Find("huge")->GetWidth(), 64u);
    EXPECT_EQ(Find("huge")->GetHeight(), 32u);
    EXPECT_EQ(Find("empty"), nullptr);
    TakeLog();
    unsigned int w = 1, h = 1;
    index->LoadDestTexResolution("res:100000x8", w, h);
    EXPECT_TRUE(Logged(TakeLog(), "zeTextureFilterIndex::LoadDestTexResolution > res:100000x8 is "
                                  "larger than the largest texture side " +
                                      std::to_string(zeTexture::MaxTextureSize())));

    // A batch with one failing text reports the failure; the good text of it
    // is loaded.
    zeTextArray batch =
        Lines({"srcA shaders/Copy.cfg batchGood", "srcA shaders/Nope.cfg batchBad"});
    EXPECT_EQ(index->LoadFilters(&batch), ZE_FILTER_LOAD_FAILED);
    EXPECT_EQ(index->Count(), count + 1);

    // Indexes past the end.
    TakeLog();
    EXPECT_EQ(index->Get(index->Count()), nullptr);
    EXPECT_FALSE(index->ValidIndex(index->Count()));
    EXPECT_TRUE(Logged(TakeLog(), "Error(zeTextureIndex): the index: " +
                                      std::to_string(index->Count()) + " does not exists."));
    index->Apply(index->Count(), 0u, 1.0f, zeTextFilterParam());
}

TEST_F(FilterIndexTest, LinesAreLoadedOnceValuesEveryTime)
{
    // The same line twice adds one filter, also when it is filter 0.
    ASSERT_EQ(index->Count(), 0u);
    zeTextArray lines = Lines({"srcA shaders/Copy.cfg once", "srcA  shaders/Copy.cfg once "});
    EXPECT_EQ(index->LoadFilters(&lines), 1);
    EXPECT_EQ(index->LoadFilters(&lines), 1);
    EXPECT_EQ(index->LoadFilterLine(" srcA shaders/Copy.cfg once"), index->Get(0));

    // Values of a parameter make a filter each time; so does a
    // configuration entry.
    const std::string path = dir / "filters.cfg";
    zetest::WriteFile(path, Config("<PARAM name=\"filters\" type=\"TEXT\">" +
                                   TextValue({"srcA", "shaders/Copy.cfg", "twice"}) +
                                   TextValue({"srcB", "shaders/Mix.cfg", "res:8x8", "other"}) +
                                   "</PARAM>\n"));
    zeConfig config;
    ASSERT_EQ(config.LoadConfig(path.c_str()), 0);
    EXPECT_EQ(index->LoadFilters(&config.GetParam(0)), 3);
    EXPECT_EQ(index->LoadFilters(&config.GetParam(0)), 5);
    EXPECT_EQ(index->LoadFilters(&config, 0), 7);
    EXPECT_EQ(std::string(index->Get(6)->GetTextureFilterLabelName()),
              "srcB::shaders/Mix.cfg::res:8x8::other");
    EXPECT_EQ(Find("other")->GetWidth(), 8u);

    // A fresh index from the configuration entry: true when it holds a
    // filter.
    zeTextureFilterIndex fresh;
    EXPECT_TRUE(fresh.Init(&config, 0, rm.GetGLMan(), fb, shaders, textures, render));
    EXPECT_EQ(fresh.Count(), 2u);
    zeTextureFilterIndex empty;
    EXPECT_FALSE(empty.Init(&config, 5, rm.GetGLMan(), fb, shaders, textures, render));
}

TEST_F(FilterIndexTest, DestinationsShareTheFramebufferObjectOfTheirFirst)
{
    zeTextureFilter* f1 = Line("srcA shaders/Copy.cfg res:32x32 d1 d2");
    ASSERT_NE(f1, nullptr);
    zeTexture* d1 = Find("d1");
    zeTexture* d2 = Find("d2");
    ASSERT_NE(d1->GetFBO(), nullptr);
    EXPECT_EQ(d2->GetFBO(), d1->GetFBO());
    EXPECT_EQ(d1->GetFBOAttachPoint(), 0u);
    EXPECT_EQ(d2->GetFBOAttachPoint(), 1u);

    // A destination of two filters that is not the first of the later one
    // moves to the later filter's object.
    zeTextureFilter* f2 = Line("srcA shaders/Copy.cfg res:32x32 d3 d2");
    ASSERT_NE(f2, nullptr);
    zeTexture* d3 = Find("d3");
    ASSERT_NE(d3->GetFBO(), nullptr);
    EXPECT_NE(d3->GetFBO(), d1->GetFBO());
    EXPECT_EQ(d2->GetFBO(), d3->GetFBO());
    EXPECT_EQ(d2->GetFBOAttachPoint(), 1u);

    // A filter whose first destination has an object already is left alone:
    // its other destination gets none and every pass attaches anew.
    zeTextureFilter* f3 = Line("srcA shaders/Copy.cfg res:32x32 d1 d4");
    ASSERT_NE(f3, nullptr);
    EXPECT_EQ(Find("d4")->GetFBO(), nullptr);
    EXPECT_TRUE(f3->NeedsReattach());
    EXPECT_FALSE(f1->NeedsReattach());

    // A destination of another size is refused by the object.
    zeTextureFilter* f5 = Line("srcA shaders/Copy.cfg res:32x32 d5 res:16x16 d6");
    ASSERT_NE(f5, nullptr);
    EXPECT_EQ(Find("d6")->GetFBOAttachPoint(), ZE_FBO_NONE);
    EXPECT_TRUE(f5->NeedsReattach());
}

TEST_F(FilterIndexTest, FrameInterpolationRunsThroughTheIndex)
{
    zeTextureInterpolationPasses* passes = zeTextureInterpolationPasses::GetProvider();
    ASSERT_NE(passes, nullptr);
    zeTextureFilter* filter = passes->LoadFilter(&rm, "srcA srcB shaders/TexInterpolator.cfg viaP");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(index->Get(index->Count() - 1), filter);
    // Asked again, the same filter.
    EXPECT_EQ(passes->LoadFilter(&rm, "srcA srcB shaders/TexInterpolator.cfg viaP"), filter);
    EXPECT_EQ(passes->LoadFilter(&rm, "srcA shaders/None.cfg viaQ"), nullptr);
    EXPECT_EQ(passes->LoadFilter(nullptr, "srcA shaders/Copy.cfg viaR"), nullptr);

    // Its parameters carry the location of par_flt1 for the blend.
    zeTextFilterParam param = passes->GetTextFilterParam(filter);
    EXPECT_GE(param.m_ParUniformIds[0], 0);
    EXPECT_EQ(param.m_ParUniformIds[1], -1);
}

} // namespace
