// The depth camera device without GL: its parameters, its code table, the
// depth conversion of its frames and its life cycle, on a camera of OpenNI's
// mock generators; and the plug-in from the modules folder on this machine,
// which has no camera.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "ze_depthcam_mock.h"

using namespace zetest;

namespace
{

// A scene of one depth everywhere.
zeDepthScene Flat(XnDepthPixel d)
{
    return [d](int, std::vector<XnDepthPixel>& depth) { depth.assign(depth.size(), d); };
}

// A value of the "code" parameter: the name and the number.
std::string Code(const std::string& name, const std::string& number)
{
    return "<VAL>" + D(name) + D(number, "NUM") + "</VAL>";
}

class DepthCamTest : public ::testing::Test, protected TempDataFolder
{
protected:
    DepthCamTest() { TakeLog(); }
    ~DepthCamTest() override
    {
        if (m_pDevice != nullptr)
            m_pDevice->Finish();
    }

    // A device "cam" with the given parameters on a camera of the scene;
    // whether its Init succeeded.
    bool Make(const std::string& params, zeDepthScene scene = Flat(0))
    {
        WriteConfig("cam", KinectConfig("", params));
        m_pCamera = new MockCamera(std::move(scene));
        m_pDevice = std::make_unique<zeKinect>(m_pCamera);
        m_pDevice->SetConfigName("cam");
        m_pDevice->SetLabelName("cam");
        m_pDevice->SetResourceManager(&m_Services);
        return m_pDevice->Init();
    }

    TestServices m_Services{data};
    MockCamera* m_pCamera = nullptr;
    std::unique_ptr<zeKinect> m_pDevice;
};

TEST_F(DepthCamTest, ParametersAreDeclaredBoundAndRefreshed)
{
    // Without offset_max, with a colour of three sub-values and a function.
    ASSERT_TRUE(Make(Param("offset_min", "FUNCTION", Fun("250 + 250")) +
                     Param("object_color2_top", "COLOR",
                           "<VAL>" + D("0.5", "FUNCTION") + D("0.5", "FUNCTION") +
                               D("0.5", "FUNCTION") + "</VAL>") +
                     Param("base_camera_i", "NUM", Num("7"))));
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(CountLogged(log, "not found."), 0);
    EXPECT_EQ(CountLogged(log, "Bad indexation"), 0);

    zeConfig& config = m_pDevice->GetConfig();
    // The three of every object, then the device's 43.
    EXPECT_EQ(config.GetConfigDefinition()->GetParamDefinitions().Count(), 46u);
    struct Bound
    {
        int reference;
        const char* name;
    };
    const Bound bound[] = {
        {0, "offset_min"},         {7, "reference_point_deep"},  {13, "reference_point_tilt"},
        {29, "object_color1_top"}, {30, "object_color1_bottom"}, {42, "update_on"}};
    for (const Bound& b : bound)
    {
        SCOPED_TRACE(b.name);
        const bool isBound = &config[zeParamReference(b.reference)] == &config.GetParam(b.name);
        // The tilt is declared but never bound.
        EXPECT_EQ(isBound, b.reference != 13);
    }

    const zeKinect::ParamValues p = m_pDevice->GetParamValues();
    EXPECT_FLOAT_EQ(p.offsetRange.X(), 500.0f);
    EXPECT_FLOAT_EQ(p.offsetRange.Y(), 10000.0f);
    EXPECT_FLOAT_EQ(p.offsetRect.Y(), 1.0f);
    EXPECT_FLOAT_EQ(p.offsetRadius, 1000.0f);
    EXPECT_EQ(p.baseCameraI, 7);
    EXPECT_EQ(p.baseCameraJ, 240);
    EXPECT_EQ(p.umbralTrackeoZFar, 2500);
    EXPECT_FLOAT_EQ(p.viewFovy, 45.0f);
    EXPECT_FLOAT_EQ(p.objectMaxVolume, 2000.0f);
    EXPECT_EQ(p.updateOn, 0);
    // A colour left at its default is opaque white; one of three sub-values
    // reads as opaque black.
    EXPECT_DOUBLE_EQ(p.objectColor[0].X(), 1.0);
    EXPECT_DOUBLE_EQ(p.objectColor[0].W(), 1.0);
    EXPECT_DOUBLE_EQ(p.objectColor[3].X(), 0.0);
    EXPECT_DOUBLE_EQ(p.objectColor[3].W(), 1.0);
}

TEST_F(DepthCamTest, CodeTableAnswersByNameAndNumber)
{
    ASSERT_TRUE(Make(
        Param("code", "TEXT", Code("depth", "4") + Code("Tracking", "9") + Code("DEPTH", "1"))));
    zeKinect& cam = *m_pDevice;
    ASSERT_EQ(cam.GetCodeCount(), 3u);
    EXPECT_EQ(cam.GetCodeRecord(1)->number, 9);
    EXPECT_EQ(cam.GetCodeRecord(1)->deviceCode, zeKinect::DeviceCodeOf("TRACKING"));

    zeConfig& config = cam.GetConfig();
    config.SetCurrentParamIndex(config.GetParamIndex("offset_max"));
    const int current = config.GetCurrentParamIndex();
    struct Case
    {
        const char* name;
        int code;
    };
    // Any case; the first of equal names wins.
    for (const Case& c : {Case{"Depth", 0}, Case{"tracking", 1}, Case{"rgb", -1}, Case{"", -1}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cam.GetCode(c.name), c.code);
        EXPECT_EQ(config.GetCurrentParamIndex(), current);
    }
    for (int code : {-1, 0, 2, 3})
    {
        SCOPED_TRACE(code);
        const bool valid = code >= 0 && code < 3;
        EXPECT_EQ(cam.GetStatus(code), valid ? 0 : -1);
        EXPECT_EQ(cam.GetValue(code), valid ? 0 : -1);
    }
    EXPECT_TRUE(cam.SetStatus(0, 5));
    EXPECT_EQ(cam.GetStatus(0), 0);

    // Finish drops the table, twice over.
    EXPECT_TRUE(cam.Finish());
    EXPECT_TRUE(cam.Finish());
    EXPECT_EQ(cam.GetCodeCount(), 0u);
    EXPECT_EQ(cam.GetStatus(0), -1);
}

TEST_F(DepthCamTest, WithoutCodesTheTableIsEmptyAndAnUnknownCodeFailsInit)
{
    ASSERT_TRUE(Make(""));
    EXPECT_EQ(m_pDevice->GetCodeCount(), 0u);
    EXPECT_EQ(m_pDevice->GetCode("depth"), -1);
    EXPECT_EQ(m_pDevice->GetStatus(0), -1);
    m_pDevice->Finish();

    EXPECT_FALSE(Make(Param("code", "TEXT", Code("depth", "1") + Code("wand", "2"))));
    EXPECT_TRUE(Logged(TakeLog(), "Error! (kinect) : no se encuentra el code: wand"));
    // The records read so far stay.
    EXPECT_EQ(m_pDevice->GetCodeCount(), 2u);
    EXPECT_EQ(m_pDevice->GetCode("wand"), 1);
}

// A depth pixel's grey level, read at pixel (i, j) of the converted frame.
int Grey(zeKinect& cam, int i, int j)
{
    const unsigned char* b = cam.GetDepthBuffer();
    return b == nullptr ? -1 : b[3 * (j * kCamWidth + i)];
}

TEST_F(DepthCamTest, DepthFramesAreCutToTheWindowAndTheRectangle)
{
    struct Case
    {
        const char* name;
        std::string params;
        XnDepthPixel depth;
        int grey; // at (1, 1) and (300, 200)
        int greyFar;
    };
    const std::string whole = Param("offset_right", "FUNCTION", Fun("639")) +
                              Param("offset_bottom", "FUNCTION", Fun("479"));
    const std::string min500 = Param("offset_min", "FUNCTION", Fun("500"));
    const std::vector<Case> cases = {
        {"default rectangle: only the corner passes", "", 1000, 116, 0},
        {"depth 1000 above 500", min500 + whole, 1000, 122, 122},
        {"depth 756", min500 + whole, 756, 0, 0},
        {"depth 757", min500 + whole, 757, 0, 0},
        {"depth 758", min500 + whole, 758, 1, 1},
        {"no reading", whole, 0, 0, 0},
        {"beyond offset_max", whole + Param("offset_max", "FUNCTION", Fun("900")), 1000, 0, 0},
        {"negative radius", whole + Param("offset_radius", "FUNCTION", Fun("-1")), 1000, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Make(Param("update_on", "NUM", Num("1")) + c.params, Flat(c.depth)));
        m_pDevice->Update(nullptr);
        EXPECT_EQ(Grey(*m_pDevice, 1, 1), c.grey);
        EXPECT_EQ(Grey(*m_pDevice, 300, 200), c.greyFar);
        EXPECT_EQ(Grey(*m_pDevice, 2, 2), c.params.empty() ? 0 : c.greyFar);
        // Without textures nothing else runs: no tracking data.
        EXPECT_EQ(m_pDevice->GetTrackerSystemData(), nullptr);
        m_pDevice->Finish();
    }
    EXPECT_EQ(CountLogged(TakeLog(), "Failed to update data"), 0);
}

TEST_F(DepthCamTest, UpdateOffWaitsForNothingAndFinishClosesTheCamera)
{
    ASSERT_TRUE(Make(""));
    m_pDevice->Update(nullptr);
    EXPECT_EQ(m_pCamera->DepthFrames(), 0);
    EXPECT_EQ(m_pDevice->GetDepthBuffer(), nullptr);

    m_pDevice->GetConfig().GetParam("update_on").GetValue(0).GetSubValue(0).SetInt(1);
    m_pDevice->Update(nullptr);
    EXPECT_EQ(m_pCamera->DepthFrames(), 1);

    // Closed, the camera has no frames: the device's frames do nothing.
    EXPECT_TRUE(m_pDevice->Finish());
    EXPECT_FALSE(m_pCamera->IsOpen());
    unsigned int w = 0, h = 0;
    EXPECT_EQ(m_pCamera->GetDepthMap(w, h), nullptr);
    m_pDevice->Update(nullptr);
    EXPECT_EQ(m_pCamera->DepthFrames(), 1);
}

TEST_F(DepthCamTest, AnotherThreadReadsTheParametersWholeWhileTheyAreRefreshed)
{
    ASSERT_TRUE(Make(Param("offset_min", "FUNCTION", Fun("100")) +
                     Param("offset_max", "FUNCTION", Fun("200"))));
    // The frame thread refreshes while a reader takes copies; every member
    // is written and read under the device's lock (the sanitizer run checks
    // that), so each copy is one refresh whole.
    std::atomic<int> reads{0};
    std::atomic<bool> mixed{false};
    std::thread reader(
        [&]
        {
            while (reads < 2000)
            {
                const zeKinect::ParamValues p = m_pDevice->GetParamValues();
                if (p.offsetRange.X() != 100.0f || p.offsetRange.Y() != 200.0f)
                    mixed = true;
                reads++;
            }
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reads < 2000 && std::chrono::steady_clock::now() < deadline)
        m_pDevice->UpdateParameters();
    reader.join();
    EXPECT_EQ(reads, 2000);
    EXPECT_FALSE(mixed);
}

TEST(DepthCamPlugin, WithoutACameraInitSaysSoAndFails)
{
    TempDataFolder folder;
    folder.WriteConfig("cam", KinectConfig("", Param("update_on", "NUM", Num("1"))));
    TestServices services(folder.data);
    const zeText0 saved = zeDataManager::GetModulesDir();
    zeDataManager::GetModulesDir() = (std::string(ZE_TEST_RUN_DIR) + "/plugins").c_str();
    {
        zeIODeviceManager manager;
        manager.Init();
        TakeLog();
        zeZelvanObject* made =
            manager.NewIODevice("depthcam", "cam", "cam", "", ZE_ZOB_IODEVICE, 0, 0, true);
        ASSERT_NE(made, nullptr);
        zeIODevice* device = static_cast<zeIODevice*>(made);
        device->SetResourceManager(&services);
        device->Activate();
        EXPECT_FALSE(device->Init());
        const std::vector<std::string> log = TakeLog();
        EXPECT_TRUE(Logged(log, "Kinect Context Initialized!!"));
        EXPECT_TRUE(Logged(log, "Error! OpenNI Status Error:"));
        EXPECT_TRUE(LoggedExactly(log, "Error! Couldn't create DepthGenerator"));
        EXPECT_TRUE(Logged(log, "zeKinect::Init > no depth camera found"));
        EXPECT_FALSE(Logged(log, "texture created"));
        // Its frames do nothing, without a line.
        manager.Update();
        manager.Update();
        EXPECT_EQ(CountLogged(TakeLog(), "Error!"), 0);
        while (manager.IODevices().Count() > 0)
            manager.RemoveIODevice(0);
        manager.Finish();
    }
    zeDataManager::GetModulesDir() = saved;
}

} // namespace
