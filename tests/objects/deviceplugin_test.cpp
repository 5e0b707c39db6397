// The device manager on a real device plug-in: a device made from its library
// takes part in the frame's update, and removing it releases the library; a
// plug-in that cannot be loaded makes no device and is reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/plugins/ze_plugin_test_util.h"

namespace
{

// Members are destroyed in reverse order of declaration, so the manager goes before the modules
// folder that its libraries were loaded from.
class DevicePluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Init creates the event list that the device's Update writes to. Emptying the log
        // afterwards means the tests only see lines from their own calls.
        m_Manager.Init();
        zetest::TakeLog();
    }

    zetest::ModulesFolder m_Modules;
    zeIODeviceManager m_Manager;
};

TEST_F(DevicePluginTest, DeviceMadeFromItsPluginAndReleasedThroughIt)
{
    const std::string path = m_Modules.Add("iodevices", "zetestdevice");
    // The library must not be loaded beforehand, or the later checks that it is loaded and then
    // released would prove nothing.
    ASSERT_FALSE(zetest::IsLoaded(path));

    zeZelvanObject* first = m_Manager.NewIODevice("zetestdevice", "pulse.cfg", "pulse", "P",
                                                  ZE_ZOB_IODEVICE, 1, 0, true);
    zeZelvanObject* second = m_Manager.NewIODevice("zetestdevice", "pulse.cfg", "pulse2", "",
                                                   ZE_ZOB_IODEVICE, 1, 1, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(zetest::IsLoaded(path));
    ASSERT_EQ(m_Manager.IODevices().Count(), 2u);
    zeIODevice* device = m_Manager.IODevices().Get(0);
    EXPECT_EQ(static_cast<zeZelvanObject*>(device), first);
    EXPECT_STREQ(device->GetName(), "zetestdevice");
    EXPECT_EQ(device->GetType(), ZE_ZOB_IODEVICE);
    EXPECT_STREQ(device->GetZobDefinition().GetLabelName(), "pulse");
    EXPECT_EQ(device->GetCode("pulse"), 7);
    EXPECT_EQ(device->GetCode("space"), -1);

    // Only the activated device runs the plug-in's Update on the manager's
    // event list.
    device->Activate();
    // Two devices are listed, but a count of 1 shows that the second, which was never activated,
    // added no event.
    m_Manager.Update();
    zeEventList* events = m_Manager.GetEvents();
    ASSERT_EQ(events->Count(), 1);
    EXPECT_EQ(events->m_pFirst->m_iDeviceId, 9);
    EXPECT_EQ(events->m_pFirst->m_iDeviceCode, 7);
    EXPECT_EQ(device->GetStatus(7), ZE_ON);
    EXPECT_EQ(device->GetValue(7), 1);
    // The pulse is neither a message nor a data message, so the purge takes it and the list ends
    // up empty.
    m_Manager.PurgeEvents();
    EXPECT_EQ(events->Count(), 0);

    // The library stays while one of its devices lives.
    EXPECT_TRUE(m_Manager.RemoveIODevice(0));
    // From here first and device refer to the removed object, so only second is used below.
    EXPECT_TRUE(zetest::IsLoaded(path));
    ASSERT_EQ(m_Manager.IODevices().Count(), 1u);
    EXPECT_EQ(static_cast<zeZelvanObject*>(m_Manager.IODevices().Get(0)), second);
    // The remaining device has moved down to index 0, hence the same index again. It was the last
    // user of the library, which is now unloaded.
    EXPECT_TRUE(m_Manager.RemoveIODevice(0));
    EXPECT_FALSE(zetest::IsLoaded(path));
    EXPECT_EQ(m_Manager.IODevices().Count(), 0u);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);
}

TEST_F(DevicePluginTest, MissingPluginMakesNoDevice)
{
    // Path only names where the library would be and is needed for the expected log line; nothing
    // is put there.
    const std::string path = m_Modules.Path("iodevices", "absent");
    EXPECT_EQ(m_Manager.NewIODevice("absent", "", "x", "", ZE_ZOB_IODEVICE, 0, 0, true), nullptr);
    EXPECT_EQ(m_Manager.IODevices().Count(), 0u);
    // Taking the log also empties it, so the final check sees only what the request for "nil"
    // logs.
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(lines, "zeIODevicePlugin::Load > Cannot open library: " + path),
              1);
    EXPECT_EQ(zetest::CountLogged(lines, "zeIODeviceManager::NewIODevice > no device made by "
                                         "plug-in: absent"),
              1);

    // An empty slot is no failure.
    EXPECT_EQ(m_Manager.NewIODevice("nil", "", "x", "", ZE_ZOB_IODEVICE, 0, 0, true), nullptr);
    EXPECT_TRUE(zetest::TakeLog().empty());
}

TEST(DevicePluginExports, OnlyTheTwoFactoryFunctions)
{
    const std::string path = std::string(ZE_TEST_PLUGIN_DIR) + "/iodevices/zetestdevice.so";
    // nm lists the dynamic symbols that the library defines, leaving out those it imports. awk
    // keeps the last field, the name, and sort fixes the order so that the text can be compared as
    // a whole.
    FILE* pipe =
        popen(("nm -D --defined-only '" + path + "' | awk '{print $NF}' | sort").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    // The status of a shell pipeline is that of its last command, sort. A failure of nm would
    // therefore show up as missing names in the comparison below.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "CreateIODeviceFactory\nDestroyIODeviceFactory\n");
}

} // namespace
