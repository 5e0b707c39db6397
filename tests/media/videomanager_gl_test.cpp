// The video manager on real things: a camera (a live test source),
// circular buffers recording it, folders of
// pictures written with FreeImage, and textures read back from GL.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"
#include "media/zeLiveSystem.h"
#include "media/zeVideoBuffer.h"
#include "media/zeVideoManager.h"
#include "objects/zeEvent.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

#include "ze_config_util.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_media_fixtures.h"
#include "ze_test_util.h"

namespace
{

using zetest::D;

// The channels are ints, so that differences taken from them in Near can go negative before the
// absolute value is formed.
struct RGB
{
    int r, g, b;
};
const RGB kRed = {255, 0, 0};
const RGB kGreen = {0, 255, 0};
const RGB kBlue = {0, 0, 255};

// Compares channel by channel, bounds included: against 255 a value of 215 still matches and 214
// does not. The slack is for pictures that have been through JPG encoding or scaling, where exact
// values do not survive.
bool Near(const unsigned char* p, RGB c, int tolerance = 40)
{
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
           std::abs(p[2] - c.b) <= tolerance;
}

// Stands in for the render manager (textures ask it about non-power-of-two
// support) without adding render textures to the texture manager.
class RenderStandIn : public zeResource
{
public:
    RenderStandIn()
    {
        SetResourceType(ZE_RESOURCE_RENDER);
        SetName("rendermanager");
        SetLabelName("rendermanager");
    }
};

// Builds one value row for a configuration parameter. Adding the results of several calls together
// gives the parameter several rows, which is how the tests declare more than one buffer under one
// name.
std::string Value(const std::vector<std::string>& items)
{
    std::string s = "<VAL>";
    for (const std::string& item : items)
    {
        // The check for an empty item is needed because find_first_not_of also returns npos for an
        // empty string, which would turn an empty text field into a number. "3" and "-5" become
        // NUM, "ring" becomes TXT.
        const bool number =
            !item.empty() && item.find_first_not_of("-0123456789") == std::string::npos;
        s += D(item, number ? "NUM" : "TXT");
    }
    return s + "</VAL>";
}

class VideoManagerTest : public ::testing::Test
{
protected:
    // The GL context has to be good before GLEW is initialised, since GLEW looks up its entry
    // points through the current context. The log is emptied last, so a test sees messages from
    // its own steps only.
    void SetUp() override
    {
        ASSERT_TRUE(ctx.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        zeGsGraph::SetAudioSinkName("fakesink");
        m_Data = m_Root.str() + "/data";
        std::filesystem::create_directories(m_Data);
        zetest::TakeLog();
    }
    void TearDown() override
    {
        // The manager is finished while the context member still exists. The camera source name is
        // static and outlives the test, so it is put back here, which googletest does even after a
        // failed ASSERT in the test body.
        m_Manager.Finish();
        zeGsGraph::SetCameraSourceName("v4l2src");
    }

    // A resource manager whose video manager reads the given parameters.
    zeVideoManager* Start(const std::string& params)
    {
        // Both files must be on disk before the manager is initialised: the resources row in
        // console.zel ties the video manager to the configuration named "video", and video.cfg
        // carries the parameters under test.
        zetest::WriteFile(m_Data + "/video.cfg", zetest::ConfigFile("videomanager", params));
        zetest::WriteFile(
            m_Data + "/console.zel",
            zetest::ConfigFile("console",
                               zetest::Param("resources", "TEXT",
                                             Value({"videomanager", "video", "videomanager"}))));
        EXPECT_EQ(m_Project.LoadConfig((m_Data + "/console.zel").c_str()), 0);
        zeDataManager::GetDataDir() = zeText0(ZE_TEST_RUN_DIR "/data");
        // The four resources are added before Init and not deleted by the fixture. NewRing and
        // Texture later reach the texture manager through m_Manager.
        m_Manager.AddResource(new zeGLManager());
        m_Manager.AddResource(new zeFBManager());
        m_Manager.AddResource(new RenderStandIn());
        m_Manager.AddResource(new zeTextureManager());
        m_Manager.Init("", m_Data.c_str(), m_Project, 0, 256, 256, 256, 256, nullptr, nullptr);
        zeVideoManager* video = m_Manager.GetVideoMan();
        // The id marks which events belong to this manager. The camera test puts 40 into an event
        // of its own and expects the same number in the events that Update posts.
        if (video != nullptr)
            video->SetId(40);
        return video;
    }

    // A new circular buffer made by the texture manager, as the video
    // manager makes them.
    zeCircularVideoBuffer* NewRing(const char* name)
    {
        // The ring stays in the texture manager's list, so callers do not delete it. A refused
        // texture or one of another class comes back as null, and the ring still needs its own
        // Init before it can take samples.
        zeTextureManager* textures = m_Manager.GetTextureMan();
        const int id =
            textures->AddTexture(ZE_TEXTURE_CIRCULARVIDEOBUFFER, name, ZE_TEXPARAM_2D_DEFAULT);
        return id >= 0 ? dynamic_cast<zeCircularVideoBuffer*>(
                             textures->GetTexture(static_cast<unsigned int>(id)))
                       : nullptr;
    }

    zeTexture* Texture(const char* name)
    {
        // The sign is tested before the cast, because a negative id turned into an unsigned int
        // would become a huge index.
        const int id = m_Manager.GetTextureMan()->GetTextureZEId(name, 0, false);
        return id >= 0 ? m_Manager.GetTextureMan()->GetTexture(static_cast<unsigned int>(id))
                       : nullptr;
    }

    // Three bytes a pixel with no padding between rows, so pixel (x, y) starts at (y * width + x)
    // * 3. This differs from the padded rows that MakeBucket produces.
    static std::vector<unsigned char> Pixels(zeTexture* texture)
    {
        std::vector<unsigned char> pixels(texture->GetWidth() * texture->GetHeight() * 3);
        texture->GetBuffer(pixels.data(), GL_RGB, GL_UNSIGNED_BYTE);
        return pixels;
    }

    static bool All(zeTexture* texture, RGB c)
    {
        const std::vector<unsigned char> pixels = Pixels(texture);
        for (size_t i = 0; i + 2 < pixels.size(); i += 3)
            if (!Near(&pixels[i], c))
                return false;
        // A texture without pixels never enters the loop, so it must not count as having the
        // colour.
        return !pixels.empty();
    }

    // Members are destroyed in reverse order, so the context, declared first, goes after the
    // resource manager and its GL textures. Keep it at the top.
    zetest::GLContext ctx;
    zetest::MediaFixtures files;
    zetest::TempDir m_Root;
    std::string m_Data;
    zeConfig m_Project;
    zeResourceManager m_Manager;
};

// A bucket of RGB rows padded to 4 bytes: the left half `left`, the right
// half `right`.
zeBucket* MakeBucket(int w, int h, RGB left, RGB right)
{
    // The pitch, not w * 3, separates rows: 66 pixels take 198 bytes and are padded to 200. The
    // padding bytes stay zero.
    const long pitch = zeGsGraph::RowBytes(w);
    std::vector<unsigned char> data(static_cast<size_t>(pitch * h), 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            const RGB c = x < w / 2 ? left : right;
            unsigned char* p = &data[static_cast<size_t>(y * pitch + x * 3)];
            p[0] = static_cast<unsigned char>(c.r);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
        }
    // The caller owns the bucket and hands it to Release when no sample refers to it any more.
    zeBucket* bucket = new zeBucket();
    bucket->SetBuffer(static_cast<long>(data.size()), data.data());
    return bucket;
}

// A bucket's buffer is freed by emptying it, as the pool does.
void Release(zeBucket* bucket)
{
    bucket->EmptyBucket();
    delete bucket;
}

// Describes a buffer laid out as MakeBucket does it, so the same w and h give matching sizes: 66 x
// 40 is 200 * 40 = 8000 bytes.
zeVideoFormat Format(int w, int h)
{
    zeVideoFormat format;
    format.m_Width = w;
    format.m_Height = h;
    format.m_BitCount = 24;
    format.m_RedMask = 0xFF0000;
    format.m_BufferSize = static_cast<uint32_t>(zeGsGraph::RowBytes(w) * h);
    format.m_WaitForFormat = 0;
    return format;
}

// Records one w x h sample, its left and right halves of two colours, into
// the ring; whether a cell was written.
bool RecordSample(zeCircularVideoBuffer* ring, int w, int h, RGB left, RGB right)
{
    // The sample only borrows the bucket, which is gone as soon as LoadSample has returned. A
    // later GetFrame can therefore show only what the ring has stored itself.
    zeBucket* bucket = MakeBucket(w, h, left, right);
    zeVideoSample sample(Format(w, h), bucket);
    const bool written = ring->LoadSample(&sample);
    Release(bucket);
    return written;
}

// Follows a frame from the source to its consumers: the camera fills its pool, Update takes a
// bucket from the full pool, uploads it to the LIVEIN0 texture, writes it into the ring and posts
// an event that points at the sample.
TEST_F(VideoManagerTest, ACameraFillsLivein0AndItsCircularBuffer)
{
    // A live test source stands for the camera.
    zeGsGraph::SetCameraSourceName("videotestsrc is-live=true pattern=red");
    // The source name is set before this call because the camera is opened while the manager
    // starts. A circular buffer row gives the input, name, format, number of cells, texture size,
    // and then the corner and size of the rectangle cut from the frame.
    zeVideoManager* video = Start(
        zetest::Param("preferreddevices", "TEXT",
                      Value({"LIVEIN0", "default", "2", "0", "0", "24", "320", "240"})) +
        zetest::Param("autoreconnect", "NUM", Value({"1"})) +
        zetest::Param("circularbuffer", "TEXT",
                      Value({"LIVEIN0", "ring", "JPG", "3", "64", "48", "0", "0", "320", "240"}) +
                          Value({"", "none", "JPG", "3", "64", "48", "0", "0", "1", "1"})));
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->IsAutoReconnect());
    ASSERT_EQ(video->GetCameraCount(), 1);
    zeLiveSystem* camera = video->GetCamera(0);
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(static_cast<const char*>(camera->GetLabelName()), "LIVEIN0");
    EXPECT_EQ(video->GetCode("LIVEIN0"), 0);
    EXPECT_EQ(video->GetCode("LIVEIN1"), -1);
    EXPECT_TRUE(video->GetStatus(0));
    EXPECT_FALSE(video->GetStatus(1));
    // The value of a camera is its frame size in bytes, 320 * 240 * 3 = 230400, and -1 stands for
    // an index without a camera.
    EXPECT_EQ(video->GetValue(0), 320 * 240 * 3);
    EXPECT_EQ(video->GetValue(1), -1);
    EXPECT_EQ(video->GetCamera(1), nullptr);
    EXPECT_EQ(video->GetCamera(-1), nullptr);
    EXPECT_EQ(video->GetCameraNames().Count(), 0u);
    // Found again by label, device name and as "default", without a new one.
    zeCaptureDevice none;
    EXPECT_EQ(video->GetCameraByName("LIVEIN0", false, none), camera);
    EXPECT_EQ(video->GetCameraByName("default", true, none), camera);
    EXPECT_EQ(video->GetCameraByName("nothing", true, none), nullptr);
    EXPECT_EQ(video->GetCameraByName("Rtsp://x", true, none), nullptr);
    EXPECT_EQ(video->GetCameraCount(), 1);

    // The empty video input made no buffer; the other records at once.
    ASSERT_EQ(video->GetCircularVideoBufferCount(), 1);
    zeCircularVideoBuffer* ring = video->GetCircularVideoBuffer(0);
    EXPECT_EQ(video->GetCircularVideoBuffer(-1), nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsRecording());
    EXPECT_EQ(ring->GetFrameCount(), 3u);
    EXPECT_EQ(ring->GetWidth(), 64u);

    // The texture is listed under its label from the start but has no GL name until the first
    // frame is uploaded, so 0 is expected here and another value after Update.
    zeTexture* livein0 = Texture("LIVEIN0");
    ASSERT_NE(livein0, nullptr);
    EXPECT_EQ(livein0->GetGLId(), 0u);

    // Frames come only from a full pool, one per update.
    zeBucketsPool* pool = camera->GetBucketsPool();
    ASSERT_NE(pool, nullptr);
    ASSERT_TRUE(zetest::WaitFor([&] { return pool->IsFull(); }, 10000));
    zeEventList events;
    // One event with the manager's id and one with a foreign id. Update drops the first, keeps the
    // second and appends its own, so the count is 2 again, now with 41 in front.
    events.Add(40, 5, 0, nullptr);
    events.Add(41, 0, 0, nullptr);
    video->Update(&events);
    // The frame is posted as a sample event; its bucket is held until the
    // next Update.
    ASSERT_EQ(events.Count(), 2);
    EXPECT_EQ(events.First()->m_iDeviceId, 41);
    zeEvent* posted = events.First()->m_pNext;
    EXPECT_EQ(posted->m_iDeviceId, 40);
    EXPECT_EQ(posted->m_iDeviceCode, 0);
    EXPECT_EQ(posted->m_iReserved0, -1);
    // This field counts the frames posted: 1 for the first, then 2, 3 and 4 in the loop below.
    EXPECT_EQ(posted->m_iReserved1, 1);
    auto* sample = static_cast<zeVideoSample*>(posted->m_pPointer);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->m_pSampleBuffer, pool->RetreivedBucket());
    EXPECT_EQ(sample->m_VideoFormat.m_Width, 320);
    EXPECT_EQ(sample->m_VideoFormat.m_RedMask, 0xFF0000);
    EXPECT_NE(video->GetPointer(0), nullptr);
    EXPECT_NE(livein0->GetGLId(), 0u);
    EXPECT_EQ(livein0->GetWidth(), 320u);
    EXPECT_TRUE(All(livein0, kRed));
    EXPECT_EQ(ring->GetRecordPosition(), 1);

    for (int i = 0; i < 3; i++)
    {
        ASSERT_TRUE(zetest::WaitFor([&] { return pool->IsFull(); }, 10000));
        video->Update(&events);
        // The previous frame's event went, the new one is there.
        EXPECT_EQ(events.Count(), 2);
        EXPECT_EQ(events.First()->m_pNext->m_iReserved1, 2 + i);
    }
    // Four frames have gone into three cells, so the place to write next went 1, 2, 0, 1. Every
    // cell has been written by now, which lets the loop below expect red in all of them.
    EXPECT_EQ(ring->GetRecordPosition(), 1);
    for (unsigned int back = 0; back < 3; back++)
    {
        ring->GetFrame(back);
        EXPECT_TRUE(All(ring, kRed)) << back;
    }
    // Without a recording clock the ring keeps its place.
    ring->StopRecording();
    ASSERT_TRUE(zetest::WaitFor([&] { return pool->IsFull(); }, 10000));
    video->Update(&events);
    EXPECT_EQ(ring->GetRecordPosition(), 1);

    // Nothing happens while the manager has no id, nor after Finish.
    video->SetId(-1);
    // With the id at -1 this event would match the manager's own id and be removed if Update did
    // its work. It stays, so the two events from before make three.
    events.Add(-1, 0, 0, nullptr);
    video->Update(&events);
    EXPECT_EQ(events.Count(), 3);
    EXPECT_TRUE(video->Finish());
    // Finish may be called again and still succeeds. It drops the cameras but leaves the ring in
    // the list.
    EXPECT_TRUE(video->Finish());
    EXPECT_EQ(video->GetCameraCount(), 0);
    EXPECT_EQ(video->GetCircularVideoBufferCount(), 1);
}

TEST_F(VideoManagerTest, ACircularBufferPlaysFramesBackByColour)
{
    // No parameters means no camera, so the samples are fed to the ring by hand and the contents
    // of each cell are known exactly.
    zeVideoManager* video = Start("");
    ASSERT_NE(video, nullptr);
    zeCircularVideoBuffer* ring = NewRing("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetType(), 3u);
    // 66 pixels a row (rows padded to 200 bytes), into a 64 x 40 texture.
    ASSERT_TRUE(ring->Init("LIVEIN0", "PNG", &m_Manager, 3, 66, 40, 0, 0, 66, 40));
    EXPECT_EQ(ring->GetWidth(), 64u);
    const RGB colours[3][2] = {{kRed, kGreen}, {kGreen, kBlue}, {kBlue, kRed}};
    for (const auto& c : colours)
        EXPECT_TRUE(RecordSample(ring, 66, 40, c[0], c[1]));
    // Three samples fill three cells and the place to write wraps round to 0.
    EXPECT_EQ(ring->GetRecordPosition(), 0);
    for (unsigned int back = 0; back < 3; back++)
    {
        ring->GetFrame(back);
        const std::vector<unsigned char> pixels = Pixels(ring);
        // GetFrame counts back from the newest sample: 0 shows colours[2], blue and red, and 2
        // shows colours[0], red and green.
        const RGB left = colours[2 - back][0];
        const RGB right = colours[2 - back][1];
        // Every row keeps its halves: no shear from the padded rows.
        for (unsigned int y = 0; y < 40; y++)
        {
            // Columns 2 and 61 keep clear of the seam in the middle, where scaling 66 pixels to 64
            // may mix the colours. Reading rows as 198 bytes instead of 200 would shift row 39 by
            // 78 bytes, or 26 pixels, and show up here.
            EXPECT_TRUE(Near(&pixels[(y * 64 + 2) * 3], left)) << back << " row " << y;
            EXPECT_TRUE(Near(&pixels[(y * 64 + 61) * 3], right)) << back << " row " << y;
        }
    }
    // A sample shorter than its rectangle is not read.
    zeBucket* shortBucket = MakeBucket(66, 20, kRed, kRed);
    // The format promises 8000 bytes while the bucket holds 20 rows, 4000 bytes. LoadSample has to
    // compare the two before it reads.
    zeVideoSample shortSample(Format(66, 40), shortBucket);
    EXPECT_FALSE(ring->LoadSample(&shortSample));
    Release(shortBucket);
    zeVideoSample empty;
    EXPECT_FALSE(ring->LoadSample(&empty));
    EXPECT_FALSE(ring->LoadSample(nullptr));

    // Recording states and positions.
    ring->JumpRecording(2);
    EXPECT_EQ(ring->GetRecordPosition(), 2);
    // Three cells allow the positions 0 to 2. Both 3 and -1 are ignored and the place stays where
    // the last valid jump put it.
    ring->JumpRecording(3);
    ring->JumpRecording(-1);
    EXPECT_EQ(ring->GetRecordPosition(), 2);
    // A negative position still starts recording, whereas StartRecording(1) below also moves the
    // place to 1. A paused ring goes on reporting that it records until it is stopped.
    ring->StartRecording(-1);
    EXPECT_TRUE(ring->IsRecording());
    ring->PauseRecording();
    EXPECT_TRUE(ring->IsRecording());
    ring->StopRecording();
    EXPECT_FALSE(ring->IsRecording());
    ring->StartRecording(1);
    EXPECT_EQ(ring->GetRecordPosition(), 1);

    // A portrait crop of a landscape sample is scaled to the texture, though
    // the areas are equal.
    zeCircularVideoBuffer* turn = NewRing("turn");
    ASSERT_NE(turn, nullptr);
    // The 32 x 64 crop and the 64 x 32 texture both have 2048 pixels, so comparing areas would
    // wrongly conclude that no scaling is needed. The crop ends at column 31, well inside the red
    // half of the 128 pixel wide sample.
    ASSERT_TRUE(turn->Init("LIVEIN0", "PNG", &m_Manager, 2, 64, 32, 0, 0, 32, 64));
    EXPECT_TRUE(RecordSample(turn, 128, 64, kRed, kGreen));
    turn->GetFrame(0);
    EXPECT_TRUE(All(turn, kRed));

    // Large reductions: the crop's place is kept, left and right, top and
    // bottom (the sample's first row is its top, as the camera texture's).
    zeCircularVideoBuffer* quarter = NewRing("quarter");
    ASSERT_NE(quarter, nullptr);
    zeBucket* halves = MakeBucket(512, 256, kRed, kGreen);
    // Its bottom half blue.
    for (int y = 128; y < 256; y++)
        for (int x = 0; x < 512; x++)
        {
            // Rows of 512 pixels take 1536 bytes, and row 0 is the top. The loop thus leaves red
            // at top left and green at top right, with blue along the bottom.
            unsigned char* p = halves->GetBuffer() + y * zeGsGraph::RowBytes(512) + x * 3;
            p[0] = 0;
            p[1] = 0;
            p[2] = 255;
        }
    zeVideoSample halvesSample(Format(512, 256), halves);
    const struct
    {
        int x, y;
        RGB colour;
    } quarters[] = {{0, 0, kRed}, {256, 0, kGreen}, {0, 128, kBlue}};
    // 32 x 16 averages blocks first; 200 x 100 is scaled from the crop.
    for (int width : {32, 200})
        for (const auto& q : quarters)
        {
            // Each crop of 256 x 128 covers exactly one quarter of the sample, so a crop taken
            // from the wrong side or upside down shows another colour. Calling Init again sets the
            // same ring up anew, with a single cell that the next sample fills.
            ASSERT_TRUE(quarter->Init("LIVEIN0", "PNG", &m_Manager, 1, width, width / 2, q.x, q.y,
                                      256, 128));
            EXPECT_TRUE(quarter->LoadSample(&halvesSample));
            quarter->GetFrame(0);
            EXPECT_TRUE(All(quarter, q.colour)) << width << ": " << q.x << "," << q.y;
        }
    // The sample points into this bucket, so it can go only after the last LoadSample.
    Release(halves);

    // Sizes and counts beyond reason are cut before anything is allocated.
    zeCircularVideoBuffer* big = NewRing("big");
    ASSERT_NE(big, nullptr);
    zetest::TakeLog();
    // The results of these two calls are not checked; what counts is that the frame count and the
    // sides end up within their limits, with the height of -5 raised to 4.
    big->Init("LIVEIN0", "JPG", &m_Manager, 2000000000, 8, 8, 0, 0, 8, 8);
    EXPECT_EQ(big->GetFrameCount(), static_cast<unsigned int>(ZE_VIDEOBUFFER_MAX_FRAMES));
    big->Init("LIVEIN0", "JPG", &m_Manager, 2, 1 << 30, -5, 0, 0, 8, 8);
    EXPECT_LE(big->GetWidth(), static_cast<unsigned int>(ZE_VIDEOBUFFER_MAX_SIDE));
    EXPECT_EQ(big->GetHeight(), 4u);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "out of range"));
}

// A new ring's cells all hold the same encoded blank picture, each its own
// copy; a format that cannot be written is refused once, not once per cell.
TEST_F(VideoManagerTest, ARingEncodesItsBlankPictureOnce)
{
    zeVideoManager* video = Start("");
    ASSERT_NE(video, nullptr);
    zeCircularVideoBuffer* ring = NewRing("blank");
    ASSERT_NE(ring, nullptr);

    // What one encoding of the blank picture gives.
    FIBITMAP* picture = FreeImage_Allocate(64, 40, 24);
    // The bitmap is never painted and has the size and depth of the ring's pictures, so its PNG
    // bytes can be compared directly with those in the cells. It is unloaded after Init, as the
    // frame keeps the encoded bytes.
    zeVideoFrame reference;
    ASSERT_TRUE(reference.Init("PNG", picture));
    FreeImage_Unload(picture);
    const int size = reference.GetDataSize();
    std::vector<unsigned char> expected(static_cast<size_t>(size));
    ASSERT_EQ(reference.CopyData(expected.data(), size), size);

    ASSERT_TRUE(ring->Init("LIVEIN0", "PNG", &m_Manager, 4, 64, 40, 0, 0, 64, 40));
    ASSERT_EQ(ring->GetVideoFrameCount(), 4);
    for (int i = 0; i < 4; i++)
    {
        zeVideoFrame* cell = ring->GetVideoFrame(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->Initialized()) << i;
        ASSERT_EQ(cell->GetDataSize(), size) << i;
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        EXPECT_EQ(cell->CopyData(bytes.data(), size), size);
        EXPECT_EQ(bytes, expected) << i;
    }
    // Writing a sample into one cell leaves the others blank.
    EXPECT_TRUE(RecordSample(ring, 64, 40, kRed, kRed));
    // The sample went into cell 0. Counting back one from there wraps round to cell 3, which must
    // still be black.
    ring->GetFrame(0);
    EXPECT_TRUE(All(ring, kRed));
    ring->GetFrame(1);
    EXPECT_TRUE(All(ring, RGB{0, 0, 0}));
    // GetVideoFrame takes the cell's own index, unlike GetFrame, which counts back from the
    // newest.
    EXPECT_EQ(ring->GetVideoFrame(2)->GetDataSize(), size);

    zetest::TakeLog();
    // BMP is no format for cells, though it is read from picture folders below. The five cells are
    // still made but hold no data, and the single message shows that encoding was tried once for
    // the whole ring.
    ring->Init("LIVEIN0", "BMP", &m_Manager, 5, 64, 40, 0, 0, 64, 40);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "bufferformat unsupported"), 1);
    ASSERT_EQ(ring->GetVideoFrameCount(), 5);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(ring->GetVideoFrame(i)->GetDataSize(), 0) << i;
}

// Writes a w x h 24-bit picture of one colour.
void WritePicture(const std::string& path, int w, int h, RGB c, FREE_IMAGE_FORMAT fif)
{
    FIBITMAP* image = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; y++)
    {
        BYTE* line = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < w; x++)
        {
            // FreeImage's byte order within a pixel depends on the platform, so the channels are
            // addressed through its index constants and not as 0, 1, 2.
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(c.r);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(c.g);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(c.b);
        }
    }
    FreeImage_Save(fif, image, path.c_str(), 0);
    FreeImage_Unload(image);
}

TEST_F(VideoManagerTest, AFolderOfPicturesAndATextFileGivesThreeFrames)
{
    std::filesystem::create_directories(m_Data + "/pics");
    WritePicture(m_Data + "/pics/a.png", 32, 32, kRed, FIF_PNG);
    zetest::WriteFile(m_Data + "/pics/b.txt", "not a picture");
    WritePicture(m_Data + "/pics/c.png", 32, 32, kGreen, FIF_PNG);
    WritePicture(m_Data + "/pics/d.bmp", 48, 16, kBlue, FIF_BMP);
    // The eleven fields that describe one buffer after the folder name: its name, the cell format,
    // the texture size and the remaining numbers.
    const std::vector<std::string> block = {"vb", "PNG", "32", "32", "0", "0",
                                            "32", "32",  "0",  "0",  "0"};
    std::vector<std::string> two = {"pics"};
    two.insert(two.end(), block.begin(), block.end());
    two.insert(two.end(), block.begin(), block.end());
    // Index 0 is the folder and 1 to 11 the first block, so the second block begins at 12 with its
    // name, followed by its format at 13.
    two[12] = "vb2";
    two[13] = "JPG";
    std::vector<std::string> partial = {"pics"};
    // One field short of a whole block: the folder is listed, but no buffer is made for it.
    partial.insert(partial.end(), block.begin(), block.end() - 1);
    zeVideoManager* video = Start(zetest::Param(
        "videobuffer", "TEXT",
        Value(two) + Value(partial) + Value({"missing"}) +
            Value({"../outside", "x", "PNG", "8", "8", "0", "0", "8", "8", "0", "0", "0"})));
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(video->GetVideoBufferPathCount(), 4);
    // The count and the index of GetVideoBuffer go by folder, not by buffer: the first folder has
    // two buffers, yet index 1 is null because it stands for the second folder.
    EXPECT_EQ(video->GetVideoBufferCount(), 4);
    zeVideoBufferPath* path = video->GetVideoBufferPath(0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_VideoBuffers.Count(), 2u);
    EXPECT_EQ(video->GetVideoBuffer(1), nullptr);
    EXPECT_EQ(video->GetVideoBufferPath(1)->m_VideoBuffers.Count(), 0u);
    EXPECT_EQ(video->GetVideoBuffer(2), nullptr);
    EXPECT_EQ(video->GetVideoBuffer(9), nullptr);
    // The text file counts towards the total, although it yields no image: four files here, three
    // images processed once loading is complete.
    EXPECT_EQ(path->GetTotalFiles(), 4);
    EXPECT_EQ(video->GetVideoBufferPath(2)->GetTotalFiles(), 0);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "not inside the data folder"));

    zeVideoBuffer* vb = video->GetVideoBuffer(0);
    ASSERT_NE(vb, nullptr);
    for (int i = 0; i < 4; i++)
        video->Update(nullptr);
    EXPECT_FALSE(path->LoadCompleted());
    // Four updates do not complete a folder of four files; the fifth does. A change to the pace of
    // loading has to keep this number in step.
    video->Update(nullptr);
    EXPECT_TRUE(path->LoadCompleted());
    EXPECT_EQ(path->GetImagesProcessed(), 3);
    EXPECT_FALSE(video->GetVideoBufferPath(2)->LoadCompleted());
    // A folder that does not exist has nothing to load, so it reports neither progress nor
    // completion.
    EXPECT_FALSE(video->GetVideoBufferPath(2)->UpdateImages(1));
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "LoadCompleted:pics:3"));

    ASSERT_EQ(vb->GetVideoFrameCount(), 3);
    EXPECT_EQ(vb->GetFrameCount(), 3u);
    EXPECT_FLOAT_EQ(vb->GetFramesPerSecond(), 25.0f);
    const RGB expected[3] = {kRed, kGreen, kBlue};
    for (unsigned int f = 0; f < 3; f++)
    {
        // The frames follow the order a, c, d, with no gap for the text file. The blue picture is
        // 48 x 16 and still fills the whole 32 x 32 texture.
        vb->GetFrame(f);
        EXPECT_EQ(vb->GetActualFrame(), f);
        EXPECT_TRUE(All(vb, expected[f])) << f;
    }
    // There is no frame 3, so the request leaves frame 2 as the current one.
    vb->GetFrame(3);
    EXPECT_EQ(vb->GetActualFrame(), 2u);
    // The second buffer is reached through its folder. It was filled by the same updates as the
    // first, in its own format.
    zeVideoBuffer* jpg = path->m_VideoBuffers.Get(1);
    ASSERT_NE(jpg, nullptr);
    ASSERT_EQ(jpg->GetVideoFrameCount(), 3);
    jpg->GetFrame(2);
    EXPECT_TRUE(All(jpg, kBlue));

    // Re-encoding in place and out of range.
    FIBITMAP* green = FreeImage_Allocate(32, 32, 24);
    // Index 0 replaces an existing frame and 5 lies outside the three, so the first call succeeds,
    // the second fails and the count does not change. The bitmap is unpainted, as no pixels are
    // read back.
    EXPECT_TRUE(vb->LoadImage(green, 0));
    EXPECT_FALSE(vb->LoadImage(green, 5));
    EXPECT_EQ(vb->GetVideoFrameCount(), 3);
    FreeImage_Unload(green);
}

TEST_F(VideoManagerTest, FrameFormatsAreSpelledExactly)
{
    FIBITMAP* image = FreeImage_Allocate(16, 16, 24);
    zeVideoFrame lower;
    zetest::TakeLog();
    // Format names are matched with their case, so "jpg" is refused and leaves the frame without
    // data, for which Init without arguments also returns false.
    EXPECT_FALSE(lower.Init("jpg", image));
    EXPECT_FALSE(lower.Initialized());
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "zeVideoFrame::Init bufferformat unsupported!!"));
    EXPECT_FALSE(lower.Init());

    // The last two columns are the first bytes of the encoded data: JPEG streams open with FF D8
    // and PNG files with 89 and 'P'. They show which encoder really ran, independently of what
    // GetFormat reports.
    const struct
    {
        const char* format;
        int fif;
        int options;
        unsigned char first;
        unsigned char second;
    } formats[] = {
        {"JPG", FIF_JPEG, JPEG_QUALITYNORMAL, 0xFF, 0xD8},
        {"JPGSUPERB", FIF_JPEG, JPEG_QUALITYSUPERB, 0xFF, 0xD8},
        {"JPGBAD", FIF_JPEG, JPEG_QUALITYBAD, 0xFF, 0xD8},
        {"PNG", FIF_PNG, 0, 0x89, 'P'},
    };
    for (const auto& f : formats)
    {
        zeVideoFrame frame;
        EXPECT_TRUE(frame.Init(f.format, image)) << f.format;
        EXPECT_EQ(frame.GetFormat(), f.fif);
        EXPECT_EQ(frame.GetOptions(), f.options);
        unsigned char head[2] = {0, 0};
        // The buffer's length limits the copy, so two bytes are returned from data that is much
        // longer.
        ASSERT_EQ(frame.CopyData(head, 2), 2);
        EXPECT_EQ(head[0], f.first) << f.format;
        EXPECT_EQ(head[1], f.second) << f.format;
        frame.Finish();
        EXPECT_EQ(frame.GetDataSize(), 0);
        EXPECT_EQ(frame.GetFormat(), -1);
    }
    zeVideoFrame tga;
    EXPECT_TRUE(tga.Init("TGA", image));
    // At least 768 bytes, so the TGA data is no smaller than the raw 16 x 16 pixels of three
    // bytes.
    EXPECT_GT(tga.GetDataSize(), 16 * 16 * 3 - 1);
    FreeImage_Unload(image);
}

} // namespace

namespace
{

TEST_F(VideoManagerTest, LiveSystemsStartStopAndStreamsByAddress)
{
    zeLiveSystem plain;
    EXPECT_EQ(plain.GetType(), ZE_LIVESYSTEM_DEFAULT);
    // A device path in the third argument decides the type. Init has not been called, so Finish
    // finds nothing to stop and may even be repeated.
    zeLiveSystem withPath(zeCaptureDevice("cam", "", "/dev/video9", 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(withPath.GetType(), ZE_LIVESYSTEM_DEVICEPATH);
    withPath.Finish();
    withPath.Finish();
    EXPECT_EQ(withPath.GetVideoGraph(), nullptr);

    // A source that cannot be made: nothing is left running.
    zeGsGraph::SetCameraSourceName("nosuchzelvansource");
    // A failed Init leaves the pool, the graph and the sample all null, so callers can test any of
    // them.
    zeLiveSystem broken(zeCaptureDevice("default", "", "", 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(broken.Init());
    EXPECT_EQ(broken.GetBucketsPool(), nullptr);
    EXPECT_EQ(broken.GetVideoGraph(), nullptr);
    EXPECT_EQ(broken.GetVideoSample(), nullptr);

    zeGsGraph::SetCameraSourceName("videotestsrc is-live=true");
    zeLiveSystem live(zeCaptureDevice("default", "", "", 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(live.Init());
    ASSERT_NE(live.GetVideoSample(), nullptr);
    // The sample exists once Init succeeds, but it has no buffer before a frame has been fetched.
    EXPECT_EQ(live.GetVideoSample()->m_pSampleBuffer, nullptr);
    // The device was described with zeros throughout. Init settles on a width of 320 and puts it
    // into both the device's format and the sample's.
    EXPECT_EQ(live.GetCaptureDevice().GetVideoFormat().m_Width, 320);
    EXPECT_EQ(live.GetVideoSample()->m_VideoFormat.m_Width, 320);
    // Started again: the old graph goes first.
    ASSERT_TRUE(live.Init());
    EXPECT_NE(live.GetVideoGraph(), nullptr);

    // An empty list answers lookups and updates with null or false, while unloading it counts as
    // success.
    zeLiveSystems list;
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_FALSE(list.GetStatus(0));
    EXPECT_FALSE(list.UpdateLiveSystems());
    EXPECT_TRUE(list.UnloadLiveSystems());

    // A stream address is a camera of its own, labelled after the devices
    // listed before it; a mixed-case scheme is no address.
    zeVideoManager* video = Start("");
    ASSERT_NE(video, nullptr);
    // The number of capture devices depends on the machine, so later expectations are relative to
    // it: with two devices present the stream becomes LIVEIN2.
    const int devices = static_cast<int>(video->GetCaptureDevices(false).Count());
    zeCaptureDevice none;
    EXPECT_EQ(video->GetCameraByName("Http://127.0.0.1:9/x", true, none), nullptr);
    // The timeout is shared by all graphs. It is shortened because the address need not deliver a
    // stream, which would make the start wait for the full time, and the old value is restored at
    // the end.
    const unsigned int preroll = zeGsGraph::PrerollTimeout();
    zeGsGraph::SetPrerollTimeout(200);
    zeLiveSystem* stream = video->GetCameraByName("rtsp://127.0.0.1:9/none", false, none);
    ASSERT_NE(stream, nullptr);
    const std::string label = "LIVEIN" + std::to_string(devices);
    EXPECT_EQ(std::string(static_cast<const char*>(stream->GetLabelName())), label);
    EXPECT_EQ(video->GetCaptureDevices(false).Count(), static_cast<unsigned int>(devices + 1));
    EXPECT_NE(Texture(label.c_str()), nullptr);
    // The same address gives the same camera, so repeating a request does not open the stream
    // twice.
    EXPECT_EQ(video->GetCameraByName("rtsp://127.0.0.1:9/none", false, none), stream);
    EXPECT_EQ(video->GetCameraCount(), 1);
    // A reload drops the stream device; its camera stays.
    video->SetStatus(0, 1);
    EXPECT_EQ(video->GetCaptureDevices(false).Count(), static_cast<unsigned int>(devices));
    EXPECT_EQ(video->GetCameraCount(), 1);
    zeGsGraph::SetPrerollTimeout(preroll);
}

} // namespace
