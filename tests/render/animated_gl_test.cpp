// Animated and multiple textures: choosing a frame by number, by cycle, by
// tempo and by time on the stepped clock, loading frames only on a change,
// multiple textures filled from image files, and the cross-fade between
// distant frames, drawn and read back under a real GL context.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <memory>
#include <string>
#include <vector>

#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTempo.h"
#include "foundation/zeTimer.h"
#include "math/zeMath.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureInterpolation.h"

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

// The colour of frame n.
RGB FrameColour(unsigned int n)
{
    return RGB{static_cast<int>(25 * n), 100, static_cast<int>(250 - 25 * n)};
}

std::vector<unsigned char> Solid(RGB c, unsigned int w, unsigned int h)
{
    std::vector<unsigned char> pixels(w * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = static_cast<unsigned char>(c.r);
        pixels[i + 1] = static_cast<unsigned char>(c.g);
        pixels[i + 2] = static_cast<unsigned char>(c.b);
        pixels[i + 3] = 255;
    }
    return pixels;
}

// The colour drawn at the window's centre.
RGB Drawn(const zetest::GLContext& ctx, const zeTexture& texture)
{
    Draw(texture);
    unsigned char rgba[4];
    ctx.ReadPixel(128, 128, rgba);
    return RGB{rgba[0], rgba[1], rgba[2]};
}

::testing::AssertionResult Same(RGB got, RGB want, int tolerance = 1)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b
                                         << " want " << want.r << "," << want.g << "," << want.b;
}

// A multiple texture that counts the frames it loads.
class CountingMultiple : public zeTextureMultiple
{
public:
    void GetFrame(unsigned int n) override
    {
        loads++;
        zeTextureMultiple::GetFrame(n);
    }
    int loads = 0;
};

class SteppedClock
{
public:
    SteppedClock()
    {
        zeResetTicksAbsoluteStep(1000);
        zeStopTimer();
        zeStartTimer();
    }
    ~SteppedClock()
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
    void Step(int ms) { zeGetTicksAbsoluteStep(ms); }
};

class AnimatedTest : public ::testing::Test
{
protected:
    // Ten plain 4 x 4 textures of the frame colours.
    void MakeFrames(Env& env, unsigned int count = 10)
    {
        for (unsigned int n = 0; n < count; n++)
        {
            auto frame = std::make_unique<zeTexture>();
            frame->Init(zeText0("frame") + IntToStr(n), n, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
            const std::vector<unsigned char> pixels = Solid(FrameColour(n), 4, 4);
            ASSERT_TRUE(frame->BuildFromBuffer(4, 4, pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE));
            frames.push_back(std::move(frame));
        }
    }
    unsigned int Name(unsigned int n) const { return frames[n]->GetGLId(); }

    zetest::GLContext ctx;
    std::vector<std::unique_ptr<zeTexture>> frames;
};

TEST_F(AnimatedTest, MultipleTextureChoosesFramesByNumberCycleAndTempo)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    MakeFrames(env);
    CountingMultiple multiple;
    EXPECT_TRUE(multiple.Init("multiple", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    EXPECT_FLOAT_EQ(multiple.GetFramesPerSecond(), 24.0f);
    EXPECT_EQ(multiple.GetType(), static_cast<unsigned int>(ZE_TEXTURE_MULTIPLE));
    for (auto& frame : frames)
        multiple.AddFrame(frame.get());
    ASSERT_EQ(multiple.GetFrameCount(), 10u);

    // The first request loads even frame 0; a repeated one loads nothing.
    EXPECT_EQ(multiple.GetGLId(0u), Name(0));
    EXPECT_EQ(multiple.loads, 1);
    EXPECT_EQ(multiple.GetGLId(3u), Name(3));
    EXPECT_EQ(multiple.GetGLId(3u), Name(3));
    EXPECT_EQ(multiple.loads, 2);
    EXPECT_EQ(multiple.GetActualFrame(), 3u);
    EXPECT_TRUE(Same(Drawn(ctx, multiple), FrameColour(3)));
    EXPECT_EQ(multiple.GetGLId(10u), Name(0));
    EXPECT_EQ(multiple.GetGLId(25u), Name(0));

    // By cycle: the fraction of the sequence; a negative one names no frame.
    const struct
    {
        float cycle;
        unsigned int frame;
    } cycles[] = {{0.55f, 5}, {1.999f, 9}, {0.0f, 0}, {2.35f, 3}};
    for (const auto& c : cycles)
        EXPECT_EQ(multiple.GetGLId(c.cycle), Name(c.frame)) << c.cycle;
    EXPECT_EQ(multiple.GetGLId(-0.5f), 0u);

    // By tempo: one beat runs through all frames, rounding up.
    zeTempo tempo;
    const double pi = 3.14159265358979323846;
    const struct
    {
        double angle;
        unsigned int frame;
    } angles[] = {{0.0, 0}, {pi / 2, 3}, {2 * pi - 0.01, 9}, {2 * pi + pi / 2, 3}};
    for (const auto& a : angles)
    {
        tempo.m_Angle = a.angle;
        EXPECT_EQ(multiple.GetGLId(&tempo), Name(a.frame)) << a.angle;
    }
    EXPECT_TRUE(Same(Drawn(ctx, multiple), FrameColour(3)));

    // Slots: SetFrame beyond the list changes nothing; an empty slot takes
    // the pointer; an occupied one takes the texture's description.
    CountingMultiple slots;
    slots.Init("multiple slots", 1, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
    slots.SetTextureCount(2);
    slots.SetFrame(2, frames[5].get());
    EXPECT_FALSE(slots.ValidTexture(0));
    EXPECT_EQ(slots.GetGLId(0u), 0u); // an empty slot: nothing drawn
    slots.SetFrame(1, frames[5].get());
    EXPECT_EQ(slots.GetTexture(1), frames[5].get());
    zeTexture holder;
    slots.SetFrame(0, &holder);
    slots.SetFrame(0, frames[7].get());
    EXPECT_EQ(holder.GetGLId(), Name(7));
    EXPECT_EQ(slots.GetGLId(0u), Name(7));
    EXPECT_EQ(slots.GetGLId(1u), Name(5));
    // holder now shares frame 7's GL name: it gives it back before both go.
    zeTexture none;
    holder.CopyFromTex(&none, 1, 0, 0, 0);
}

TEST_F(AnimatedTest, FramesAdvanceWithTheClockAtTheFrameRate)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    MakeFrames(env, 4);
    SteppedClock clock;
    zeTextureMultiple multiple;
    multiple.Init("multiple clock", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
    for (auto& frame : frames)
        multiple.AddFrame(frame.get());
    multiple.SetFramesPerSecond(10.0f); // 100 ms a frame

    // The first request starts the clock on the frame shown.
    EXPECT_EQ(multiple.GetGLId(2u), Name(2));
    const struct
    {
        int step;
        unsigned int frame;
    } steps[] = {{0, 2}, {99, 2}, {1, 3}, {100, 0}, {250, 2}, {400, 2}, {50, 3}};
    for (const auto& s : steps)
    {
        clock.Step(s.step);
        EXPECT_EQ(multiple.GetGLId(static_cast<zeTempo*>(nullptr)), Name(s.frame))
            << "after " << s.step;
    }
    EXPECT_TRUE(Same(Drawn(ctx, multiple), FrameColour(3)));

    // No frame rate: the frame stays; no frames: nothing to show, and no
    // division by zero.
    multiple.SetFramesPerSecond(0.0f);
    clock.Step(1000);
    EXPECT_EQ(multiple.GetGLId(static_cast<zeTempo*>(nullptr)), Name(2));
    zeTextureMultiple none;
    none.Init("multiple none", 1, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
    zeTempo tempo;
    tempo.m_Angle = 1.0;
    EXPECT_EQ(none.GetGLId(static_cast<zeTempo*>(nullptr)), 0u);
    EXPECT_EQ(none.GetGLId(&tempo), 0u);
    EXPECT_EQ(none.GetGLId(0.5f), 0u);
    EXPECT_EQ(none.GetGLId(3u), 0u);
}

TEST_F(AnimatedTest, MultipleTextureLoadsItsFramesFromImageFiles)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    const RGB colours[2] = {kRed, kBlue};
    const char* files[2] = {"a.png", "b.png"};
    for (int i = 0; i < 2; i++)
    {
        FIBITMAP* image = FreeImage_Allocate(8, 8, 24);
        for (unsigned int y = 0; y < 8; y++)
            for (unsigned int x = 0; x < 8; x++)
                SetPixel(image, x, y, colours[i]);
        ASSERT_TRUE(Save(image, FIF_PNG, env.path(files[i])));
    }
    zetest::WriteFile(env.path("notes.txt"), "no image");

    EXPECT_TRUE(zeTextureMultiple::SupportedFile("MULTIPLE clip"));
    EXPECT_FALSE(zeTextureMultiple::SupportedFile("multi"));

    zeValue value("multiple clip", "TXT");
    value.AddSubValue("a.png", "TXT");
    value.AddSubValue("notes.txt", "TXT");
    value.AddSubValue("missing.png", "TXT");
    value.AddSubValue("b.png", "TXT");
    zeTextureMultiple multiple;
    multiple.Init("x", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_TRUE(multiple.Load(&value));
    EXPECT_EQ(std::string(static_cast<const char*>(multiple.GetName())), "multiple clip");
    ASSERT_EQ(multiple.GetFrameCount(), 2u);
    EXPECT_TRUE(multiple.IsBuildedFromFile());
    // Each frame holds a GL texture of its own.
    EXPECT_NE(multiple.GetTexture(0)->GetGLId(), multiple.GetTexture(1)->GetGLId());
    EXPECT_EQ(multiple.GetGLId(), 0u); // nothing chosen yet
    multiple.GetGLId(0u);
    EXPECT_TRUE(Same(Drawn(ctx, multiple), kRed));
    multiple.GetGLId(1u);
    EXPECT_TRUE(Same(Drawn(ctx, multiple), kBlue));

    // Nothing loadable: no frames.
    zeValue nothing("multiple none", "TXT");
    nothing.AddSubValue("notes.txt", "TXT");
    zeTextureMultiple empty;
    empty.Init("y", 1, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
    EXPECT_FALSE(empty.Load(&nothing));
    EXPECT_FALSE(empty.IsBuildedFromFile());
}

// ---- Cross-fades ---------------------------------------------------------------------

// An animated texture of its own 4 x 4 GL texture into which each frame is
// drawn in its colour (as a movie decodes its frames).
class SolidFrames : public zeTextureAnimated
{
public:
    void GetFrame(unsigned int n) override
    {
        const std::vector<unsigned char> pixels = Solid(FrameColour(n), 4, 4);
        SetBuffer(pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE);
        m_ActualFrame = n;
        loads++;
    }
    int loads = 0;
};

// Stands in for the texture filters: the two copies read the texture by
// frame number and keep its pixels; the interpolator blends them by
// par_flt1 into the texture.
class BlendPasses : public zeTextureInterpolationPasses
{
public:
    explicit BlendPasses(zeTextureAnimated* texture) : m_texture(texture) {}

    zeTextureFilter* LoadFilter(zeResourceManager* resources, const zeText0& text) override
    {
        (void)resources;
        texts.push_back(static_cast<const char*>(text));
        return reinterpret_cast<zeTextureFilter*>(&m_handles[texts.size() - 1]);
    }
    void Apply(zeTextureFilter* filter, unsigned int frame, float fade,
               const zeTextFilterParam& param) override
    {
        (void)fade;
        (void)param;
        std::vector<unsigned char>& copy = Which(filter) == 0 ? start : end;
        m_texture->GetGLId(frame);
        copy.assign(4 * 4 * 4, 0);
        m_texture->GetBuffer(copy.data(), GL_RGBA, GL_UNSIGNED_BYTE);
    }
    void Apply(zeTextureFilter* filter, float cycle, float fade,
               const zeTextFilterParam& param) override
    {
        (void)fade;
        EXPECT_EQ(Which(filter), 2);
        EXPECT_FLOAT_EQ(cycle, param.m_par_flt1);
        std::vector<unsigned char> blend(start.size());
        for (size_t i = 0; i < blend.size(); i++)
            blend[i] = static_cast<unsigned char>(start[i] +
                                                  (end[i] - start[i]) * param.m_par_flt1 + 0.5f);
        m_texture->SetBuffer(blend.data(), GL_RGBA, GL_UNSIGNED_BYTE);
        positions.push_back(param.m_par_flt1);
    }
    zeTextFilterParam GetTextFilterParam(zeTextureFilter* filter) override
    {
        (void)filter;
        zeTextFilterParam param;
        param.m_ParUniformIds[0] = 7;
        return param;
    }

    std::vector<std::string> texts;
    std::vector<float> positions;
    std::vector<unsigned char> start, end;

private:
    int Which(zeTextureFilter* filter) const
    {
        return static_cast<int>(reinterpret_cast<const int*>(filter) - m_handles);
    }
    zeTextureAnimated* m_texture;
    int m_handles[3] = {0, 0, 0};
};

TEST_F(AnimatedTest, DistantFramesAreCrossFaded)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    SteppedClock clock;
    SolidFrames movie;
    movie.Init("clip", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
    movie.SetFrameCount(10);
    BlendPasses passes(&movie);
    zeTextureInterpolationPasses::SetProvider(&passes);

    // Without a size no filter is made, and interpolation stays off.
    movie.SetInterpolation(2, 1000);
    EXPECT_TRUE(passes.texts.empty());
    EXPECT_EQ(movie.ActivateInterpolation(1), 0);

    ASSERT_TRUE(movie.BuildEmpty(4, 4));
    TakeLog();
    movie.SetInterpolation(2, 1000);
    ASSERT_EQ(passes.texts.size(), 3u);
    EXPECT_EQ(passes.texts[0], "clip shaders/Copy.cfg clipcopyStart");
    EXPECT_EQ(passes.texts[1], "clip shaders/Copy.cfg clipcopyEnd");
    EXPECT_EQ(passes.texts[2], "clipcopyStart clipcopyEnd shaders/TexInterpolator.cfg clip");
    EXPECT_NE(TakeLog().find("filter loaded m_pInterpolator"), std::string::npos);
    EXPECT_FALSE(movie.IsInterpolationActive());
    EXPECT_EQ(movie.ActivateInterpolation(1), 1);

    const unsigned int glid = movie.GetGLId();
    // A jump within the threshold switches at once.
    EXPECT_EQ(movie.GetGLId(0u), glid);
    EXPECT_EQ(movie.GetGLId(1u), glid);
    EXPECT_FALSE(movie.IsInterpolating());
    EXPECT_TRUE(Same(Drawn(ctx, movie), FrameColour(1)));

    // 1 -> 5 fades over 1000 ms.
    const RGB from = FrameColour(1), to = FrameColour(5);
    const struct
    {
        int step;
        float position;
    } steps[] = {{0, 0.0f}, {250, 0.25f}, {500, 0.75f}, {400, 1.0f}};
    for (const auto& s : steps)
    {
        clock.Step(s.step);
        EXPECT_EQ(movie.GetGLId(5u), glid);
        EXPECT_TRUE(movie.IsInterpolating());
        EXPECT_FLOAT_EQ(movie.GetInterpolationPosition(), s.position);
        const RGB want{static_cast<int>(from.r + (to.r - from.r) * s.position + 0.5f), 100,
                       static_cast<int>(from.b + (to.b - from.b) * s.position + 0.5f)};
        EXPECT_TRUE(Same(Drawn(ctx, movie), want)) << "at " << s.position;
    }
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Interpolating image! clip From m_FramePrevious: 1 To m_FrameNext: 5"),
              std::string::npos);
    EXPECT_NE(log.find("IP:0.250000 Param par_flt1:0.250000 Param UNIFORM ID:7"),
              std::string::npos);
    // The request after the end loads the frame asked for.
    const int loads = movie.loads;
    movie.GetGLId(5u);
    EXPECT_FALSE(movie.IsInterpolating());
    EXPECT_EQ(movie.loads, loads + 1);
    EXPECT_TRUE(Same(Drawn(ctx, movie), FrameColour(5)));

    // A cross-fade of no duration is complete at once.
    movie.SetInterpolation(2, 0);
    EXPECT_EQ(passes.texts.size(), 3u); // the filters stay
    movie.GetGLId(9u);
    EXPECT_TRUE(movie.IsInterpolating());
    EXPECT_FLOAT_EQ(movie.GetInterpolationPosition(), 1.0f);
    EXPECT_TRUE(Same(Drawn(ctx, movie), FrameColour(9)));

    // Switching off stops a running cross-fade.
    movie.SetInterpolation(2, 1000);
    movie.GetGLId(0u);
    movie.GetGLId(0u);
    movie.GetGLId(6u);
    EXPECT_TRUE(movie.IsInterpolating());
    EXPECT_EQ(movie.ActivateInterpolation(0), 0);
    EXPECT_FALSE(movie.IsInterpolating());
    movie.GetGLId(6u);
    EXPECT_TRUE(Same(Drawn(ctx, movie), FrameColour(6)));

    zeTextureInterpolationPasses::SetProvider(nullptr);
}

} // namespace
