// The texture manager's multiple textures (frames named in a parameter value),
// a datum choosing an animated texture's frame, and texture buffers made and
// loaded frame by frame through the manager; drawn and read back under a real
// GL context.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <filesystem>
#include <functional>
#include <string>

#include "config/zeData.h"
#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTempo.h"
#include "objects/zeEvent.h"
#include "render/zeRenderCaps.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureManager.h"
#include "render/zeTextureMemory.h"

#include "texture_test_env.h"

using namespace textest;

namespace
{

// The texts of the recent-message queue, one a line (the queue is emptied).
std::string TakeLog()
{
    std::string all;
    while (zeAbstract::ZEDebug2->Count() > 0)
        all += std::string(static_cast<const char*>(zeAbstract::ZEDebug2->Pop())) + "\n";
    return all;
}

bool Has(const std::string& log, const std::string& needle)
{
    return log.find(needle) != std::string::npos;
}

void SolidImage(const std::string& path, RGB c)
{
    FIBITMAP* image = FreeImage_Allocate(8, 8, 24);
    for (unsigned int y = 0; y < 8; y++)
        for (unsigned int x = 0; x < 8; x++)
            SetPixel(image, x, y, c);
    ASSERT_TRUE(Save(image, FIF_PNG, path));
}

::testing::AssertionResult Shows(const zetest::GLContext& ctx, const zeTexture& texture, RGB c)
{
    Draw(texture);
    unsigned char rgba[4];
    ctx.ReadPixel(128, 128, rgba);
    if (Near(rgba, c, 2))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "drawn " << int(rgba[0]) << "," << int(rgba[1]) << "," << int(rgba[2]) << " want "
           << c.r << "," << c.g << "," << c.b;
}

const RGB kColours[3] = {kRed, kGreen, kBlue};
const char* const kFiles[3] = {"a.png", "b.png", "c.png"};

class TextureManagerAnimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        manager = new zeTextureManager();
        env = new Env(false, manager); // the resource manager initialises it
        for (int i = 0; i < 3; i++)
            SolidImage(env->path(kFiles[i]), kColours[i]);
    }
    // The resource manager finishes and destroys the texture manager with
    // whatever buffers and multiple textures are still alive.
    void TearDown() override { delete env; }

    // A multiple texture made by the manager from a value naming the three
    // images (and one missing file); its id.
    int AddClip()
    {
        zeValue value("multiple clip", "TXT");
        value.AddSubValue(kFiles[0], "TXT");
        value.AddSubValue("missing.png", "TXT");
        value.AddSubValue(kFiles[1], "TXT");
        value.AddSubValue(kFiles[2], "TXT");
        return manager->AddTexture(&value);
    }

    zetest::GLContext ctx;
    zeTextureManager* manager = nullptr;
    Env* env = nullptr;
};

TEST_F(TextureManagerAnimTest, MultipleTextureFromAValueCyclesItsFrames)
{
    zeTexture* created =
        manager->CreateTexture(ZE_TEXTURE_MULTIPLE, "multiple x", ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_NE(nullptr, dynamic_cast<zeTextureMultiple*>(created));
    EXPECT_EQ(1u, created->GetType());
    delete created;

    // The frames are loaded as textures of their own first: ids 4 to 6, the
    // multiple texture 7.
    const int id = AddClip();
    ASSERT_EQ(7, id);
    EXPECT_EQ(8u, manager->GetTextureCount());
    EXPECT_EQ(1, manager->GetType(7));
    auto* multiple = dynamic_cast<zeTextureMultiple*>(manager->GetTexture(7));
    ASSERT_NE(nullptr, multiple);
    EXPECT_STREQ("multiple clip", multiple->GetName());
    EXPECT_EQ(7u, multiple->GetZEId());
    ASSERT_EQ(3u, multiple->GetFrameCount());
    for (unsigned int n = 0; n < 3; n++)
    {
        EXPECT_EQ(manager->GetTexture(4 + n), multiple->GetTexture(n));
        EXPECT_STREQ(kFiles[n], multiple->GetTexture(n)->GetName());
    }
    EXPECT_EQ(7, manager->GetTextureZEId("MULTIPLE CLIP", 0, false));

    // Frame by frame, wrapping at the end, and by cycle.
    const struct
    {
        unsigned int frame;
        int colour;
    } frames[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {1, 1}};
    for (const auto& f : frames)
    {
        EXPECT_EQ(manager->GetGLId(4 + static_cast<unsigned int>(f.colour)),
                  multiple->GetGLId(f.frame));
        EXPECT_TRUE(Shows(ctx, *multiple, kColours[f.colour])) << "frame " << f.frame;
    }
    multiple->GetGLId(0.7f);
    EXPECT_TRUE(Shows(ctx, *multiple, kBlue));

    // Frames already known are shared, in any letter case; only the new
    // multiple texture is added. A parameter's current value does the same.
    zeValue shared("multiple pair", "TXT");
    shared.AddSubValue("C.PNG", "TXT");
    shared.AddSubValue("a.png", "TXT");
    zeParam param;
    param.AddValue(shared);
    EXPECT_EQ(8, manager->GetTextureZEId(&param, 1));
    ASSERT_EQ(9u, manager->GetTextureCount());
    auto* pair = dynamic_cast<zeTextureMultiple*>(manager->GetTexture(8));
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ(manager->GetTexture(6), pair->GetTexture(0));
    EXPECT_EQ(manager->GetTexture(4), pair->GetTexture(1));
    zeTextureMultiple direct;
    direct.Init("multiple direct", 0, env->rm(), ZE_TEXPARAM_2D_DEFAULT);
    EXPECT_TRUE(manager->CreateMultipleTex(&direct, &param));
    EXPECT_EQ(2u, direct.GetTextureCount());
    EXPECT_FALSE(manager->CreateMultipleTex(&direct, static_cast<zeParam*>(nullptr)));

    // Nothing loadable: no multiple texture, nothing added.
    zeValue none("multiple none", "TXT");
    none.AddSubValue("missing.png", "TXT");
    EXPECT_EQ(-1, manager->AddTexture(&none));
    zeValue alone("multiple alone", "TXT");
    EXPECT_EQ(-1, manager->AddTexture(&alone));
    EXPECT_EQ(9u, manager->GetTextureCount());
}

TEST_F(TextureManagerAnimTest, DatumPicksTheFrameOfAnAnimatedTexture)
{
    ASSERT_EQ(7, AddClip());
    zeTexture* multiple = manager->GetTexture(7);
    zeData datum;
    datum.SetTexture(multiple);
    const unsigned int name[3] = {manager->GetGLId(4), manager->GetGLId(5), manager->GetGLId(6)};

    zeTempo tempo;
    zeTempo* noTempo = nullptr;
    zeZelvanObject* object = nullptr;
    const zeTextFilterParam params;
    const double pi = 3.14159265358979323846;
    // Each case starts from frame 2, so that the plain name is frame 2's.
    const struct
    {
        const char* call;
        double angle;
        std::function<unsigned int()> get;
        int frame;
    } cases[] = {
        {"frame 0", 0.0, [&] { return datum.GetGLId(0u); }, 0},
        {"frame 1, fade", 0.0, [&] { return datum.GetGLId(1u, 0.5f, params); }, 1},
        {"cycle 0.4", 0.0, [&] { return datum.GetGLId(0.4f); }, 1},
        {"cycle 0.1, fade", 0.0, [&] { return datum.GetGLId(0.1f, 1.0f, params); }, 0},
        {"cycle -1", 0.0, [&] { return datum.GetGLId(-1.0f); }, 2},
        {"tempo pi", pi, [&] { return datum.GetGLId(&tempo); }, 2},
        {"tempo pi/3", pi / 3, [&] { return datum.GetGLId(&tempo); }, 1},
        {"tempo 0, fade", 0.0, [&] { return datum.GetGLId(&tempo, 1.0f, params); }, 0},
        {"no tempo", 0.0, [&] { return datum.GetGLId(noTempo); }, 2},
        {"object, tempo 0", 0.0, [&] { return datum.GetGLId(object, &tempo); }, 0},
        {"object, tempo 0, fade", 0.0, [&] { return datum.GetGLId(object, &tempo, 1.0f, params); },
         0},
        {"object", 0.0, [&] { return datum.GetGLId(object); }, 2},
        {"object, fade", 0.0, [&] { return datum.GetGLId(object, 0.5f, params); }, 2},
        {"plain", 0.0, [&] { return datum.GetGLId(); }, 2},
        {"plain, fade", 0.0, [&] { return datum.GetGLId(0.5f, params); }, 2},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(name[2], datum.GetGLId(2u));
        tempo.m_Angle = c.angle;
        EXPECT_EQ(name[c.frame], c.get()) << c.call;
        EXPECT_TRUE(Shows(ctx, *multiple, kColours[c.frame])) << c.call;
    }

    // A plain texture gives its own name whatever is asked.
    zeData plain;
    plain.SetTexture(manager->GetTexture(5));
    tempo.m_Angle = pi;
    EXPECT_EQ(name[1], plain.GetGLId(&tempo));
    EXPECT_EQ(name[1], plain.GetGLId(2u));
    EXPECT_EQ(name[1], plain.GetGLId(0.9f));
}

TEST_F(TextureManagerAnimTest, TextureBufferLoadsOneImagePerUpdate)
{
    std::filesystem::create_directories(env->path("images"));
    for (int i = 0; i < 3; i++)
        SolidImage(env->path(std::string("images/") + kFiles[i]), kColours[i]);

    TakeLog();
    EXPECT_EQ(-1, manager->GetTextureBuffer("/nowhere", 1, "PNG"));
    EXPECT_TRUE(Has(TakeLog(), "zeTextureManager::AddTextureBuffer Error: Initializing "
                               "texturebuffer: /nowhere"));
    EXPECT_EQ(0u, manager->GetTextureBufferCount());
    EXPECT_EQ(-1, manager->GetTextureBuffer("/images", 0, "PNG"));
    EXPECT_EQ(-1, manager->GetTextureBuffer("  ", 1, "PNG"));

    ASSERT_EQ(0, manager->GetTextureBuffer(" /images ", 1, "PNG"));
    EXPECT_TRUE(Has(TakeLog(), "TextureBuffer created:/images idx:0"));
    // Found again by folder name in any letter case; nothing new is made.
    EXPECT_EQ(0, manager->GetTextureBuffer("/IMAGES", 1, "PNG"));
    EXPECT_EQ(1u, manager->GetTextureBufferCount());
    zeTextureBuffer* buffer = manager->GetTextureBuffer(0);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(nullptr, manager->GetTextureBuffer(1));
    EXPECT_EQ(nullptr, manager->GetTextureBuffer(-1));

    manager->Update(nullptr);
    EXPECT_EQ(0, buffer->GetNextFileIndex());

    zeEventList events;
    for (int call = 0; call < 3; call++)
    {
        manager->Update(&events);
        EXPECT_TRUE(Has(TakeLog(), "/images:" + std::to_string(call))) << call;
        EXPECT_EQ(call + 1, buffer->GetImagesProcessed());
        EXPECT_FALSE(buffer->LoadCompleted());
    }
    manager->Update(&events);
    EXPECT_TRUE(Has(TakeLog(), "/images:3"));
    EXPECT_TRUE(buffer->LoadCompleted());
    manager->Update(&events);
    EXPECT_FALSE(Has(TakeLog(), "/images:"));

    // The frames are textures of the manager; each draws its image.
    ASSERT_EQ(3u, buffer->GetFramesCount());
    for (unsigned int n = 0; n < 3; n++)
    {
        zeTextureMemory* frame = buffer->GetTexture(n);
        EXPECT_EQ(static_cast<zeTexture*>(frame), manager->GetTexture(frame->GetZEId()));
        ASSERT_GT(buffer->GetFrame(n), 0);
        EXPECT_TRUE(Shows(ctx, *frame, kColours[n])) << n;
        EXPECT_TRUE(buffer->ReleaseFrame(n));
    }
    // Its first frame stays referenced (on the GPU) into the teardown.
    ASSERT_GT(buffer->GetFrame(0), 0);
}

TEST_F(TextureManagerAnimTest, FinishingDestroysBuffersAndTheirFramesOnce)
{
    std::filesystem::create_directories(env->path("one"));
    std::filesystem::create_directories(env->path("two"));
    SolidImage(env->path("one/a.png"), kRed);
    SolidImage(env->path("two/b.png"), kGreen);
    SolidImage(env->path("two/c.png"), kBlue);
    ASSERT_EQ(0, manager->AddTextureBuffer("/one", "PNG"));
    ASSERT_EQ(1, manager->AddTextureBuffer("/two", "JPG"));
    zeEventList events;
    for (int i = 0; i < 3; i++)
        manager->Update(&events);
    ASSERT_EQ(1u, manager->GetTextureBuffer(0)->GetFramesCount());
    ASSERT_EQ(2u, manager->GetTextureBuffer(1)->GetFramesCount());
    // The buffers' three frames have ids 4 to 6.
    ASSERT_EQ(10, AddClip());
    static_cast<zeTextureMultiple*>(manager->GetTexture(10))->GetGLId(1u);

    // A second Init lets go of every texture, buffer frames included; the
    // buffers stay and are destroyed with the manager, which then destroys
    // the frames it let go of (each once).
    ASSERT_TRUE(manager->Init());
    EXPECT_EQ(4u, manager->GetTextureCount());
    EXPECT_EQ(2u, manager->GetTextureBufferCount());
    AddClip(); // the three images again, as new textures, and a new clip

    // Finishing destroys the buffers (their frames through the manager).
    EXPECT_TRUE(manager->Finish());
    EXPECT_EQ(0u, manager->GetTextureBufferCount());
    EXPECT_EQ(nullptr, manager->GetTextureBuffer(0));
    EXPECT_EQ(0u, manager->GetTextureCount());

    // Init again and a buffer whose frames are still in the list when the
    // resource manager finishes the texture manager (in TearDown).
    ASSERT_TRUE(manager->Init());
    ASSERT_EQ(0, manager->GetTextureBuffer("/two", 1, "PNG"));
    manager->Update(&events);
    manager->Update(&events);
    ASSERT_EQ(2u, manager->GetTextureBuffer(0)->GetFramesCount());
    ASSERT_GE(AddClip(), 0);
}

} // namespace
