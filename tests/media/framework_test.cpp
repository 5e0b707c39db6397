// The capture-device list: preferred devices, the "default" camera and their
// live-texture labels, and the decoder and filter managers.
#include <gtest/gtest.h>

#include "media/zeDecoderManager.h"
#include "media/zeGsFramework.h"
#include "resources/zeResourceManager.h"

#include "ze_log_util.h"

TEST(CaptureFramework, DefaultAndPreferredDevices)
{
    zeGsFramework framework;
    zeCaptureDevices* list = framework.LoadCaptureDevices();
    ASSERT_EQ(list, framework.GetCaptureDevices());
    ASSERT_GE(list->Count(), 1u);
    EXPECT_STREQ(static_cast<const char*>(list->Get(0).GetName()), "default");
    EXPECT_STREQ(static_cast<const char*>(list->Get(0).GetLabelName()), "LIVEIN0");
    EXPECT_TRUE(list->Get(0).IsPresent());
    for (int i = 0; i < static_cast<int>(list->Count()); i++)
        EXPECT_STREQ(static_cast<const char*>(list->Get(i).GetLabelName()),
                     static_cast<const char*>(zeText0("LIVEIN") + IntToStr(i)));
    EXPECT_EQ(framework.UpdateCaptureDevices(), list);
    EXPECT_FALSE(framework.CheckCaptureDevice(0));
    EXPECT_EQ(framework.GetPreferredDevices()->Count(), 1u); // "default" stays

    // Two preferred devices of one name: the second is refused; both are
    // announced, each with the number of devices listed before it.
    zeCaptureDevices preferred;
    zeCaptureDevice a("cam A", "", "/dev/video0", 0, 640, 480, 24, 0, 0);
    a.SetLabelName("front");
    a.GetVideoFormat().m_Width = 640;
    preferred.Add(a);
    preferred.Add(a);
    zetest::TakeLog();
    zeGsFramework second;
    second.SetPreferredDevices(&preferred);
    second.LoadCaptureDevices();
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(log, "Added preferred device: LIVEIN0"), 1);
    EXPECT_EQ(zetest::CountLogged(log, "Added preferred device: LIVEIN1"), 1);
    EXPECT_EQ(zetest::CountLogged(log, "Added capture device:"), 1);
    EXPECT_EQ(zetest::CountLogged(log, "zeGsFramework::AddCaptureDevice > Added capture "
                                       "device:cam A label:LIVEIN0"),
              1);
    EXPECT_STREQ(static_cast<const char*>(second.GetCaptureDevices()->Get(0).GetName()), "cam A");

    // The preferred device gives its format and label to the found device of
    // its name, and to every device on its path.
    a.SetLabelName("side");
    a.GetVideoFormat().m_Width = 320;
    zeCaptureDevices again;
    again.Add(a);
    second.SetPreferredDevices(&again);
    EXPECT_STREQ(static_cast<const char*>(second.GetCaptureDevices()->Get(0).GetLabelName()),
                 "side");
    EXPECT_EQ(second.GetCaptureDevices()->GetRef(0).GetVideoFormat().m_Width, 320);
    a.GetVideoFormat().m_Width = 800;
    zeCaptureDevices third;
    third.Add(a);
    second.SetPreferredDevices(&third);
    second.SetPreferredFormat(a);
    EXPECT_EQ(second.GetCaptureDevices()->GetRef(0).GetVideoFormat().m_Width, 800);
    second.CleanCaptureDevices();
    EXPECT_EQ(second.GetCaptureDevices()->Count(), 0u);
}

TEST(MediaManagers, DecoderAndFilterManagers)
{
    zeDecoderManager decoder;
    EXPECT_EQ(decoder.GetResourceType(), ZE_RESOURCE_DECODER);
    EXPECT_STREQ(static_cast<const char*>(decoder.GetLabelName()), "decodermanager");
    EXPECT_FALSE(decoder.Init()); // no resource manager
    EXPECT_TRUE(decoder.Finish());
    zetest::TakeLog();
    EXPECT_FALSE(decoder.OpenVideo(""));
    EXPECT_FALSE(decoder.OpenVideo("clip.avi"));
    const std::vector<std::string> log = zetest::TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "zeDecoderManager::OpenVideo > filename: clip.avi");

    zeFilterManager filter;
    EXPECT_EQ(filter.GetResourceType(), ZE_RESOURCE_FILTER);
    EXPECT_STREQ(static_cast<const char*>(filter.GetName()), "filtermanager");
    EXPECT_TRUE(filter.Init());

    // Given to a resource manager, the decoder manager initialises and is
    // found by its typed getter.
    zeResourceManager resources;
    zeDecoderManager* owned = new zeDecoderManager();
    resources.AddResource(owned);
    EXPECT_EQ(resources.GetDecoderMan(), owned);
    EXPECT_TRUE(owned->Init());
    resources.Finish();
}
