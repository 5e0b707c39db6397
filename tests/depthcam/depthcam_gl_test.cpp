// The depth camera device on a real render setup (GL, framebuffer, texture,
// render and shader managers, the shipped filter shaders): a camera of
// OpenNI's mock generators films an object moving across a still
// background, and the changed cells reach a connected object's inlet as
// tracking data.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "render/zeRenderCaps.h"
#include "render/zeShaderManager.h"
#include "ze_depthcam_mock.h"
#include "render/ze_render_rig.h"

using namespace zetest;

namespace
{

// The object at the other end of the connection: an inlet "tracker".
class Sink : public zeIODevice
{
public:
    Sink() { SetName("sink"); }
    bool Init() override
    {
        if (!zeZelvanObject::Init())
            return false;
        CreateConnectors();
        return true;
    }
    bool Finish() override { return zeZelvanObject::Finish(); }
    void Update(zeEventList* events) override { zeZelvanObject::Update(events); }
    signed char GetStatus(int) override { return -1; }
    int GetValue(int) override { return -1; }
    using zeIODevice::GetValue;
    bool SetStatus(int, signed char) override { return true; }
    int GetCode(zeText0) override { return -1; }
};

// A background at 2000 with a 128 x 96 box at 1100 whose left edge moves 32
// pixels right every frame from x = 64, its top at y = 192.
const int kBoxW = 128, kBoxH = 96, kBoxTop = 192, kStep = 32, kStart = 64;

void MovingBox(int n, std::vector<XnDepthPixel>& depth)
{
    depth.assign(depth.size(), 2000);
    const int left = kStart + kStep * n;
    for (int j = kBoxTop; j < kBoxTop + kBoxH; j++)
        for (int i = left; i < left + kBoxW && i < kCamWidth; i++)
            depth[static_cast<size_t>(j * kCamWidth + i)] = 1100;
}

class DepthCamGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Rig.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        std::filesystem::create_directories(m_Rig.DataPath());
        std::filesystem::copy(ZE_TEST_SOURCE_DIR "/data/shaders", m_Rig.DataPath() + "/shaders");
        m_pShaders = new zeShaderManager();
        m_Rig.Resources().AddResource(m_pShaders);
        ASSERT_TRUE(m_Rig.Start(RENDERMANAGER_MODE_NORMAL, 256, 256, 256, 256));
        ASSERT_NE(m_pShaders->GetTextureFilterIndex(), nullptr);
        TakeLog();
    }
    void TearDown() override
    {
        if (m_pCam != nullptr)
            m_pCam->Finish();
        if (m_pSink != nullptr)
            m_pSink->Finish();
    }

    void WriteConfig(const std::string& name, const std::string& text)
    {
        WriteFile(m_Rig.DataPath() + "/" + name + ".cfg", text);
    }
    template <class T>
    void Start(T& object, const char* label, int id)
    {
        object.SetConfigName(label);
        object.SetLabelName(label);
        object.SetId(id);
        object.SetResourceManager(&m_Rig.Resources());
        ASSERT_TRUE(object.Init());
    }

    zetest::RenderRig m_Rig{256, 256};
    zeShaderManager* m_pShaders = nullptr;
    std::unique_ptr<zeKinect> m_pCam;
    std::unique_ptr<Sink> m_pSink;
    zeEventList m_Events;
};

TEST_F(DepthCamGLTest, AMovingObjectGivesFeaturesOnAConnectedInlet)
{
    WriteConfig("sink", ConfigFile("sink", Param("inlet", "INLET", Val({"tracker", "POINTER"})) +
                                               Param("outlet", "OUTLET", Val({"INVALID"})) +
                                               Param("script", "SCRIPT", Val({"INVALID"}))));
    WriteConfig("cam", KinectConfig(Val({"TRACKER", "POINTER", "sink", "tracker"}),
                                    Param("update_on", "NUM", Num("1")) +
                                        Param("offset_right", "FUNCTION", Fun("639")) +
                                        Param("offset_bottom", "FUNCTION", Fun("479"))));
    m_pSink = std::make_unique<Sink>();
    Start(*m_pSink, "sink", 2);
    m_pCam = std::make_unique<zeKinect>(new MockCamera(MovingBox));
    Start(*m_pCam, "cam", 1);
    const int inlet = m_pSink->GetInletIndex("tracker");
    ASSERT_GE(inlet, 0);
    ASSERT_GE(m_pCam->GetOutlets().Count(), 1u);
    zeConnection* connection = m_pCam->GetOutlets().Get(0)->GetConnections().Get(0);
    ASSERT_NE(connection, nullptr);
    connection->SetDestinationZelvanId(2);
    connection->SetDestinationConnectorId(inlet);

    const std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(LoggedExactly(log, "KINECTDEPTH texture created!!"));
    EXPECT_TRUE(LoggedExactly(log, "KINECTRGB texture created!!"));
    EXPECT_EQ(CountLogged(log, "Error!"), 0);
    ASSERT_NE(m_pCam->GetDepthTexture(), nullptr);
    EXPECT_EQ(m_pCam->GetDepthTexture()->GetWidth(), 640u);

    // Frame by frame: the camera's frames, then the sink's.
    std::vector<float> barycenters;
    zeTrackerSystemData* received = nullptr;
    for (int frame = 0; frame < 6; frame++)
    {
        m_pCam->Update(&m_Events);
        m_pSink->Update(&m_Events);
        zeData* d = m_pSink->GetInlets().Get(inlet)->GetData();
        received = d != nullptr ? static_cast<zeTrackerSystemData*>(d->Pointer()) : nullptr;
        if (frame >= 2)
        {
            SCOPED_TRACE(frame);
            ASSERT_EQ(received, m_pCam->GetTrackerSystemData());
            ASSERT_GT(received->GetFeaturesCount(), 0);
            barycenters.push_back(received->GetBarycenter().X());
        }
    }
    ASSERT_NE(m_pCam->GetDiffTexture(), nullptr);
    EXPECT_EQ(m_pCam->GetDiffTexture()->GetWidth(), 64u);
    EXPECT_EQ(CountLogged(TakeLog(), "Error!"), 0);

    // The last comparison: the box from x 192..320 to 224..352 (of 640): the
    // cells that changed lie at its two vertical edges, inside the box's
    // rows.
    EXPECT_EQ(received->GetValidFeatures(), received->GetFeaturesCount());
    for (int i = 0; i < received->GetFeaturesCount(); i++)
    {
        const zeTrackerFeature* f = received->GetFeature(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(f->valid);
        EXPECT_GE(f->x, 180.0f / 640.0f);
        EXPECT_LE(f->x, 364.0f / 640.0f);
        EXPECT_GE(f->y, (kBoxTop - 12.0f) / 480.0f);
        EXPECT_LE(f->y, (kBoxTop + kBoxH + 12.0f) / 480.0f);
    }
    // The barycenter follows the box: 32 pixels a frame, 0.05 of the width.
    for (size_t k = 1; k < barycenters.size(); k++)
    {
        SCOPED_TRACE(k);
        EXPECT_NEAR(barycenters[k] - barycenters[k - 1], 0.05f, 0.02f);
    }
    EXPECT_NEAR(received->GetBarycenterMotion().X(), 0.05f, 0.02f);
    EXPECT_NEAR(received->GetBarycenterMotion().Y(), 0.0f, 0.01f);
}

} // namespace
