// The glowtrace light-drawing effect, loaded from its built plug-in, on real
// GL: frames handed to it as the video manager's sample events (synthetic
// buckets, and a live test source through a real camera), the trail read
// back from its buffer and its texture, and the quad it draws.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "effectplugins/ze_effect_pixels.h"
#include "effectplugins/ze_effect_rig.h"
#include "effects/glowtrace/zeEffectGlowTrace.h"
#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"
#include "media/zeLiveSystem.h"
#include "media/zeVideoFormat.h"
#include "media/zeVideoManager.h"
#include "objects/zeEvent.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"

#include "media/ze_media_fixtures.h"

namespace
{

using zetest::ConfigFile;
using zetest::D;
using zetest::EffectRig;
using zetest::Param;

constexpr int kVideoId = 40;

using Bytes = std::array<int, 3>;

// Every parameter the effect binds, with its default, as a project file
// would hold it; `set` replaces values by name, `drop` leaves names out.
std::string Params(const std::map<std::string, std::string>& set = {},
                   const std::vector<std::string>& drop = {})
{
    struct Entry
    {
        const char* name;
        const char* type;
        const char* text;
        const char* dataType;
    };
    const Entry entries[] = {
        {"alpha", "ALPHA", "1.0", "FUNCTION"},
        {"syncro", "SYNC", "1.0", "FUNCTION"},
        {"phase", "PHASE", "0.0", "FUNCTION"},
        {"interval", "NUM", "3000", "INT"},
        {"fade", "FUNCTION", "0.0", "FUNCTION"},
        {"intensity_min", "FUNCTION", "0.95", "FUNCTION"},
        {"intensity_max", "FUNCTION", "1.0", "FUNCTION"},
        {"texture", "TEXTURE", "default", "TXT"},
        {"blending", "BLENDING", "0", "NUM"},
        {"width", "FUNCTION", "1.0", "FUNCTION"},
        {"height", "FUNCTION", "1.0", "FUNCTION"},
        {"translatex", "TRANSLATEX", "0.0", "FUNCTION"},
        {"translatey", "TRANSLATEY", "0.0", "FUNCTION"},
        {"rotate", "ROTATEZ", "0.0", "FUNCTION"},
        {"scalex", "SCALEX", "1.0", "FUNCTION"},
        {"scaley", "SCALEY", "1.0", "FUNCTION"},
    };
    auto dropped = [&](const std::string& name)
    {
        for (const std::string& d : drop)
            if (d == name)
                return true;
        return false;
    };
    std::string params = Param("inlet", "INLET", "<VAL>" + D("INVALID", "UNDEFINED") + "</VAL>") +
                         Param("outlet", "OUTLET", "<VAL>" + D("INVALID", "UNDEFINED") + "</VAL>");
    if (!dropped("color"))
        params += Param("color", "COLOR",
                        "<VAL>" + D("1.0", "FUNCTION") + D("1.0", "FUNCTION") +
                            D("1.0", "FUNCTION") + D("1.0", "FUNCTION") + "</VAL>");
    for (const Entry& e : entries)
    {
        if (dropped(e.name))
            continue;
        auto it = set.find(e.name);
        const std::string text = it != set.end() ? it->second : e.text;
        params += Param(e.name, e.type, "<VAL>" + D(text, e.dataType) + "</VAL>");
    }
    return params;
}

// One frame of w x h pixels of the same three bytes, rows packed (or padded
// to 4 bytes), in a bucket.
class Frame
{
public:
    Frame(int w, int h, Bytes pixel, bool padded = false)
    {
        const long pitch = padded ? ((w * 3 + 3) & ~3L) : w * 3L;
        std::vector<unsigned char> data(static_cast<size_t>(pitch * h), 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                for (int k = 0; k < 3; k++)
                    data[static_cast<size_t>(y * pitch + x * 3 + k)] =
                        static_cast<unsigned char>(pixel[static_cast<size_t>(k)]);
        m_Bucket.SetBuffer(static_cast<long>(data.size()), data.data());
        m_Sample.m_VideoFormat.m_Width = w;
        m_Sample.m_VideoFormat.m_Height = h;
        m_Sample.m_VideoFormat.m_BitCount = 24;
        m_Sample.m_pSampleBuffer = &m_Bucket;
    }
    ~Frame() { m_Bucket.EmptyBucket(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    zeVideoSample& Sample() { return m_Sample; }
    zeBucket& Bucket() { return m_Bucket; }

private:
    zeBucket m_Bucket;
    zeVideoSample m_Sample;
};

class GlowTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        video = new zeVideoManager();
        rig.Render().Resources().AddResource(video);
        ASSERT_TRUE(rig.Start(64, 64, 64, 64));
        video->SetId(kVideoId);
        zetest::TakeLog();
    }

    zeEffectGlowTrace* Load(const std::string& config, const std::string& params)
    {
        rig.WriteConfig(config, ConfigFile("glowtrace", params));
        return static_cast<zeEffectGlowTrace*>(rig.Load(ZE_ZOB_EFFECT, "glowtrace", config));
    }

    // The frame on an event list as the video manager's sample event, one
    // Update, one Draw (a new frame for the effect).
    void Feed(zeEffectGlowTrace* e, Frame& frame)
    {
        zeEventList events;
        events.Add(kVideoId, 0, -1, 0, 0, 0, &frame.Sample());
        e->Update(&events);
        rig.Draw(e);
    }
    void Feed(zeEffectGlowTrace* e, int w, int h, Bytes pixel)
    {
        Frame frame(w, h, pixel);
        Feed(e, frame);
    }

    // Whether every pixel of the trail holds the bytes.
    static ::testing::AssertionResult TrailIs(zeEffectGlowTrace* e, Bytes bytes)
    {
        const unsigned char* b = e->GetLightBuffer();
        if (b == nullptr)
            return ::testing::AssertionFailure() << "no trail";
        for (int y = 0; y < e->GetLightHeight(); y++)
            for (int x = 0; x < e->GetLightWidth(); x++)
            {
                const unsigned char* p = b + y * e->GetLightPitch() + x * 3;
                if (p[0] != bytes[0] || p[1] != bytes[1] || p[2] != bytes[2])
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << int(p[0]) << " "
                           << int(p[1]) << " " << int(p[2]) << ", not " << bytes[0] << " "
                           << bytes[1] << " " << bytes[2];
            }
        return ::testing::AssertionSuccess();
    }

    EffectRig rig;
    zeVideoManager* video = nullptr;
};

TEST_F(GlowTrace, LoadsWithDefaultsAndWaitsForItsFirstFrame)
{
    // A project file without "fade" or any of the declared-only parameters
    // ("crop_left", "canvas_width", ...) loads without a word: the loader
    // completes it from the definition's defaults.
    zeEffectGlowTrace* e = Load("gt", Params({}, {"fade"}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "not found."), 0);

    zeConfigDefinition* def = e->GetConfig().GetConfigDefinition();
    ASSERT_NE(def, nullptr);
    // The placement's defaults are the types' own: no turn, scale 1.
    for (auto [name, text] : {std::pair{"rotate", "0.0"}, {"scalex", "1.0"}, {"scaley", "1.0"}})
    {
        zeValue& value = def->GetParamDefinition(name).GetDefaultValue();
        EXPECT_STREQ(static_cast<const char*>(value.GetSubValue(0).Text()), text) << name;
        EXPECT_EQ(value.GetSubValue(0).GetType(), ZE_VALUE_FUNCTION) << name;
    }
    EXPECT_EQ(def->GetParamDefinition("canvas_width").GetDefaultValue().GetSubValue(0).Int(), 320);

    // No frame yet: no texture, no trail, nothing pushed.
    zeEventList events;
    int other = 7;
    events.Add(ZE_IODEVICE_CONSOLE, 0, -1, 0, 0, 0, &other);
    e->Update(&events);
    EXPECT_EQ(e->GetLightTexture(), nullptr);
    EXPECT_EQ(e->GetLightBuffer(), nullptr);
    EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "LIGHTTEXTURE"));
    EXPECT_FLOAT_EQ(e->GetIntensityMin(), 0.95f);
    EXPECT_FLOAT_EQ(e->GetFade(), 0.0f);
    EXPECT_EQ(e->GetInterval(), 3000);
}

// A frame sequence and the trail bytes after each frame.
struct Step
{
    Bytes frame;
    Bytes trail;
};
struct TrailCase
{
    const char* name;
    const char* fade;
    const char* threshold;
    std::vector<Step> steps;
};

TEST_F(GlowTrace, FoldsFramesIntoTheTrailByteByByte)
{
    const TrailCase cases[] = {
        {"lit pixels move halfway to the frame",
         "0.0",
         "0.95",
         {{{250, 245, 240}, {125, 122, 120}},
          {{250, 245, 240}, {187, 183, 180}},
          {{0, 0, 0}, {187, 183, 180}}}},
        {"only the brightest byte counts",
         "0.0",
         "0.95",
         {{{242, 0, 0}, {0, 0, 0}}, {{243, 0, 0}, {121, 0, 0}}, {{0, 0, 250}, {60, 0, 125}}}},
        {"half fade dies away",
         "0.5",
         "0.95",
         {{{255, 255, 255}, {127, 127, 127}},
          {{0, 0, 0}, {63, 63, 63}},
          {{0, 0, 0}, {31, 31, 31}},
          {{0, 0, 0}, {15, 15, 15}},
          {{10, 10, 10}, {7, 7, 7}},
          {{0, 0, 0}, {3, 3, 3}},
          {{0, 0, 0}, {1, 1, 1}},
          {{0, 0, 0}, {0, 0, 0}}}},
        {"full fade keeps only this frame",
         "1.0",
         "0.95",
         {{{255, 255, 255}, {127, 127, 127}},
          {{200, 0, 0}, {0, 0, 0}},
          {{255, 11, 0}, {127, 5, 0}}}},
        {"fade beyond 1 is full fade", "3.0", "0.95", {{{255, 9, 9}, {127, 4, 4}}}},
        {"negative fade brightens and saturates",
         "-1.0",
         "0.95",
         {{{10, 10, 250}, {5, 5, 125}},
          {{0, 0, 0}, {10, 10, 250}},
          {{0, 0, 0}, {20, 20, 255}},
          {{10, 10, 250}, {25, 25, 255}}}},
        {"threshold 0 lights everything",
         "0.0",
         "0.0",
         {{{2, 4, 6}, {1, 2, 3}}, {{2, 4, 6}, {1, 3, 4}}, {{0, 0, 0}, {0, 1, 2}}}},
        {"threshold above 1 lights nothing", "0.0", "1.5", {{{255, 255, 255}, {0, 0, 0}}}},
    };
    int n = 0;
    for (const TrailCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeEffectGlowTrace* e = Load("gt" + std::to_string(n++),
                                    Params({{"fade", c.fade}, {"intensity_min", c.threshold}}));
        ASSERT_NE(e, nullptr);
        int frame = 0;
        for (const Step& s : c.steps)
        {
            Feed(e, 4, 4, s.frame);
            EXPECT_TRUE(TrailIs(e, s.trail)) << "after frame " << frame++;
        }
        rig.Remove(e);
    }
}

TEST_F(GlowTrace, CreatesItsTextureOnceAndSaysSo)
{
    zeEffectGlowTrace* e = Load("gt", Params());
    ASSERT_NE(e, nullptr);
    Feed(e, 8, 4, {255, 255, 255});
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::LoggedExactly(log, " Adding LIGHTTEXTURE to manager"));
    EXPECT_TRUE(zetest::Logged(log, " Added! id:"));
    EXPECT_TRUE(zetest::LoggedExactly(log, " Creating buffer for LIGHTTEXTURE:8X4"));
    zeTexture* texture = e->GetLightTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(static_cast<const char*>(texture->GetName()), "LIGHTTEXTURE");
    EXPECT_NE(texture->GetGLId(), 0u);
    EXPECT_EQ(texture->GetWidth(), 8u);
    EXPECT_EQ(texture->GetHeight(), 4u);

    // A later frame of the same size adds nothing and makes nothing.
    Feed(e, 8, 4, {0, 0, 0});
    EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "LIGHTTEXTURE"));
    EXPECT_EQ(e->GetLightTexture(), texture);

    // An event without a bucket is passed over; a bucket without pixels
    // changes nothing.
    zeVideoSample empty;
    zeBucket none;
    zeVideoSample hollow;
    hollow.m_VideoFormat.m_Width = 8;
    hollow.m_VideoFormat.m_Height = 4;
    hollow.m_pSampleBuffer = &none;
    zeEventList events;
    events.Add(kVideoId, 0, -1, 0, 0, 0, &empty);
    events.Add(kVideoId, 0, -1, 0, 0, 0, &hollow);
    e->Update(&events);
    EXPECT_TRUE(TrailIs(e, {127, 127, 127}));
}

TEST_F(GlowTrace, ShowsTheTrailAsOneQuadFirstRowOnTop)
{
    using zetest::PixelNear;
    // Before any frame there is no trail and nothing is drawn.
    zeEffectGlowTrace* e = Load("gt", Params());
    ASSERT_NE(e, nullptr);
    rig.Clear(0, 0, 0);
    rig.Draw(e);
    EXPECT_TRUE(PixelNear(rig, 32, 32, 0, 0, 0, 8));

    // A frame whose upper half (its first rows) is white: the trail is half
    // white there, and shown at the top of the window.
    Frame frame(64, 64, {0, 0, 0});
    unsigned char* pixels = frame.Bucket().GetBuffer();
    for (int i = 0; i < 64 * 32 * 3; i++)
        pixels[i] = 255;
    Feed(e, frame);
    rig.Clear(0, 0, 0);
    rig.Draw(e);
    EXPECT_TRUE(PixelNear(rig, 32, 56, 127, 127, 127, 8));
    EXPECT_TRUE(PixelNear(rig, 32, 8, 0, 0, 0, 8));

    // Placed by its parameters: half the width, moved right by a quarter.
    zeEffectGlowTrace* placed = Load("placed", Params({{"width", "0.5"}, {"translatex", "0.25"}}));
    ASSERT_NE(placed, nullptr);
    Feed(placed, frame);
    rig.Clear(0, 0, 1);
    rig.Draw(placed);
    EXPECT_TRUE(PixelNear(rig, 48, 56, 127, 127, 127, 8));
    EXPECT_TRUE(PixelNear(rig, 16, 56, 0, 0, 255, 8));

    // A negative interval wipes the trail with every frame.
    zeEffectGlowTrace* wiping = Load("wipe", Params({{"interval", "-1"}}));
    ASSERT_NE(wiping, nullptr);
    Feed(wiping, 4, 4, {255, 255, 255});
    EXPECT_TRUE(TrailIs(wiping, {127, 127, 127}));
    Feed(wiping, 4, 4, {0, 0, 0});
    EXPECT_TRUE(TrailIs(wiping, {0, 0, 0}));
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A scene of two colours, as the layers below the effect leave it: blue,
// with a red left half.
void DrawScene(EffectRig& rig)
{
    rig.Clear(0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0.5f, 0);
    glVertex2f(0.5f, 1);
    glVertex2f(0, 1);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Without a camera that sends frames the effect covers nothing of the
// picture below it (it used to draw a white quad over the whole frame), and
// says once, not every frame, which camera it waits for and what stands in.
TEST_F(GlowTrace, WithoutACameraTheSceneStaysInViewAndTheCameraIsToldOnce)
{
    using zetest::PixelNear;
    zeGsGraph::SetAudioSinkName("fakesink");
    const struct
    {
        const char* name;
        // A camera source that cannot start, or none at all.
        const char* source;
        const char* told;
    } cases[] = {
        {"no camera", nullptr,
         "glowtrace \"nocamera\": no camera LIVEIN0 (the project opens no camera): nothing is "
         "drawn in its place until a camera sends frames (ZELVAN_CAMERA_SOURCE can stand in for "
         "the cameras)"},
        {"camera that fails", "v4l2src device=/dev/zelvan-no-such-camera",
         "glowtrace \"failing\": no camera LIVEIN1 (it failed to start): nothing is drawn in its "
         "place until a camera sends frames (ZELVAN_CAMERA_SOURCE can stand in for the cameras)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.source != nullptr)
        {
            zeGsGraph::SetCameraSourceName(c.source);
            zeCaptureDevice device("default", "", "", 0, 0, 0, 24, 0, 0);
            device.SetLabelName("LIVEIN1");
            zeLiveSystem* camera = video->CreateCamera(device);
            zeGsGraph::SetCameraSourceName("v4l2src");
            ASSERT_NE(camera, nullptr);
            ASSERT_EQ(video->GetCameraCount(), 1);
        }
        const std::string label = c.source == nullptr ? "nocamera" : "failing";
        zeEffectGlowTrace* e = Load(label, Params());
        ASSERT_NE(e, nullptr);
        zetest::TakeLog();
        std::vector<std::string> log;
        for (int frame = 0; frame < 30; frame++)
        {
            zeEventList events;
            video->Update(&events);
            e->Update(&events);
            events.PurgeDeviceEvents();
            DrawScene(rig);
            rig.Draw(e);
            for (const std::string& line : zetest::TakeLog())
                log.push_back(line);
        }
        EXPECT_EQ(e->GetLightTexture(), nullptr);
        // Both colours of the scene, nowhere white.
        for (int y : {4, 32, 60})
        {
            EXPECT_TRUE(PixelNear(rig, 8, y, 255, 0, 0, 8));
            EXPECT_TRUE(PixelNear(rig, 56, y, 0, 0, 255, 8));
        }
        EXPECT_EQ(zetest::CountLogged(log, "no camera"), 1);
        EXPECT_EQ(zetest::CountLogged(log, c.told), 1) << Lines(log);
        // A new Init tells it again, once.
        ASSERT_TRUE(e->Init());
        for (int frame = 0; frame < 3; frame++)
            rig.Draw(e);
        EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), c.told), 1);
        ASSERT_TRUE(rig.Remove(e));
    }
    video->Finish();
}

TEST_F(GlowTrace, FollowsTheFrameSizeAndReleasesWhatItMade)
{
    zeEffectGlowTrace* e = Load("gt", Params());
    ASSERT_NE(e, nullptr);
    zeTextureManager* textures = rig.Render().Textures();
    Feed(e, 8, 4, {255, 255, 255});
    zeTexture* texture = e->GetLightTexture();
    ASSERT_NE(texture, nullptr);
    const int id = textures->GetTextureZEId("LIGHTTEXTURE", 0, false);
    ASSERT_GE(id, 0);
    zetest::TakeLog();

    // Every change of width or height, larger or smaller, gives a new empty
    // trail of the frame's size; rows packed or padded to 4 bytes alike.
    struct Size
    {
        int w, h;
        bool padded;
    };
    for (Size size : {Size{16, 8, false}, Size{8, 16, false}, Size{4, 4, false}, Size{6, 4, true},
                      Size{5, 4, false}, Size{64, 48, false}})
    {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Frame frame(size.w, size.h, {200, 250, 100}, size.padded);
        Feed(e, frame);
        EXPECT_EQ(e->GetLightWidth(), size.w);
        EXPECT_EQ(e->GetLightHeight(), size.h);
        EXPECT_TRUE(TrailIs(e, {100, 125, 50}));
        const std::string built =
            " Building LIGHTTEXTURE:" + std::to_string(size.w) + "X" + std::to_string(size.h);
        EXPECT_TRUE(zetest::LoggedExactly(zetest::TakeLog(), built));
        EXPECT_EQ(e->GetLightTexture(), texture);
    }
    // A bucket too small for its frame size is refused, the trail kept.
    Frame small(4, 4, {255, 255, 255});
    small.Sample().m_VideoFormat.m_Width = 64;
    Feed(e, small);
    EXPECT_EQ(e->GetLightWidth(), 64);
    EXPECT_TRUE(TrailIs(e, {100, 125, 50}));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), " Frame too small for 64X4"));

    // A second Init releases trail and texture: the texture manager's slot
    // is empty, and the next frame makes new ones.
    ASSERT_TRUE(e->Init());
    EXPECT_EQ(e->GetLightTexture(), nullptr);
    EXPECT_EQ(e->GetLightBuffer(), nullptr);
    EXPECT_EQ(textures->GetTexture(static_cast<unsigned int>(id)), nullptr);
    Feed(e, 8, 4, {255, 255, 255});
    ASSERT_NE(e->GetLightTexture(), nullptr);
    EXPECT_TRUE(TrailIs(e, {127, 127, 127}));
    const int second = textures->GetTextureZEId("LIGHTTEXTURE", 0, false);
    ASSERT_GE(second, 0);

    // Finish releases them too; a second Finish finds nothing.
    EXPECT_TRUE(e->Finish());
    EXPECT_EQ(e->GetLightBuffer(), nullptr);
    EXPECT_EQ(textures->GetTexture(static_cast<unsigned int>(second)), nullptr);
    EXPECT_TRUE(e->Finish());
}

// The number of trail pixels that are not black.
int LitPixels(zeEffectGlowTrace* e)
{
    int n = 0;
    for (int y = 0; y < e->GetLightHeight(); y++)
        for (int x = 0; x < e->GetLightWidth(); x++)
        {
            const unsigned char* p = e->GetLightBuffer() + y * e->GetLightPitch() + x * 3;
            n += (p[0] | p[1] | p[2]) != 0;
        }
    return n;
}

TEST_F(GlowTrace, PaintsATrailFromALiveCamera)
{
    // A live test source stands for the camera: a white ball moving over
    // black. The trail keeps every place the ball went through.
    zeGsGraph::SetAudioSinkName("fakesink");
    zeGsGraph::SetCameraSourceName("videotestsrc is-live=true pattern=ball");
    zeCaptureDevice device("default", "", "", 0, 0, 0, 24, 0, 0);
    device.SetLabelName("LIVEIN0");
    zeVideoFormat format;
    format.m_ColorMode = ZE_COLORMODE_RGB;
    format.m_Width = 320;
    format.m_Height = 240;
    format.m_BitCount = 24;
    device.SetVideoFormat(format);
    zeLiveSystem* camera = video->CreateCamera(device);
    zeGsGraph::SetCameraSourceName("v4l2src");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetBucketsPool(), nullptr);

    zeEffectGlowTrace* e = Load("gt", Params({{"interval", "600000"}}));
    ASSERT_NE(e, nullptr);
    zeEventList events;
    std::vector<unsigned char> first;
    int firstLit = 0;
    int frames = 0;
    // Frames as the console runs them: the video manager's update posts the
    // frame, the effect folds it, the list is purged, the effect is drawn.
    auto frame = [&]
    {
        if (!zetest::WaitFor([&] { return camera->GetBucketsPool()->IsFull(); }, 20000))
            return false;
        video->Update(&events);
        e->Update(&events);
        e->Update(&events); // a second Update in the same frame folds nothing
        events.PurgeDeviceEvents();
        rig.Draw(e);
        frames++;
        return true;
    };
    ASSERT_TRUE(frame());
    ASSERT_NE(e->GetLightBuffer(), nullptr);
    const int w = e->GetLightWidth();
    const int h = e->GetLightHeight();
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);
    firstLit = LitPixels(e);
    EXPECT_GT(firstLit, 20);
    first.assign(e->GetLightBuffer(), e->GetLightBuffer() + e->GetLightPitch() * h);
    // A lit pixel of one white frame is half white (191 had the second
    // Update folded the frame again).
    int half = 0;
    for (unsigned char b : first)
        half += b == 127;
    EXPECT_GT(half, 0);
    for (unsigned char b : first)
        ASSERT_LE(b, 127);

    // The ball moves on; the trail grows and keeps what it had.
    ASSERT_TRUE(zetest::WaitFor([&] { return frame() && LitPixels(e) > firstLit + 20; }, 30000))
        << frames << " frames";
    for (size_t i = 0; i < first.size(); i++)
        ASSERT_TRUE(first[i] == 0 || e->GetLightBuffer()[i] >= first[i]) << i;

    // A camera that sends frames is no missing camera.
    EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "no camera"));

    // The texture shows the trail: read back, it holds the buffer's bytes.
    zeTexture* texture = e->GetLightTexture();
    ASSERT_NE(texture, nullptr);
    std::vector<unsigned char> shown(static_cast<size_t>(w * h * 3));
    ASSERT_TRUE(texture->GetBuffer(shown.data(), GL_RGB, GL_UNSIGNED_BYTE));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w * 3; x++)
            ASSERT_EQ(shown[static_cast<size_t>(y * w * 3 + x)],
                      e->GetLightBuffer()[y * e->GetLightPitch() + x])
                << x / 3 << ", " << y;
    video->Finish();
}

} // namespace
