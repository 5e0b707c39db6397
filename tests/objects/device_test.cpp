// The device base, the device manager (event list, device updates, purge,
// creation and removal) and the device-code lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "ze_log_util.h"

namespace
{

using zetest::TakeLog;

// A keyboard: each Update appends one key event with the device's number.
class KeyDevice : public zeIODevice
{
public:
    explicit KeyDevice(int key) : m_Key(key) { SetName("keys"); }

    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Update(zeEventList* events) override
    {
        // The pointer is recorded before the null check, so m_Seen holds one entry per Update call
        // and lets a test compare which list the manager passed, even if no event could be added.
        m_Seen.push_back(events);
        if (events != nullptr)
            events->Add(0, m_Key, 1, nullptr);
    }
    signed char GetStatus(int) override { return ZE_OFF; }
    int GetValue(int) override { return 0; }
    bool SetStatus(int, signed char) override { return false; }
    int GetCode(zeText0 name) override { return name == "space" ? m_Key : -1; }

    int m_Key;
    std::vector<zeEventList*> m_Seen;
};

// A host manager whose devices are made in process, the way the plug-in
// loader makes them from libraries; it keeps what it released.
class HostManager : public zeIODeviceManager
{
public:
    // Frees both the released devices and those still listed. No device is deleted twice, because
    // a successful removal takes it out of IODevices() before it remains only in m_Released. An
    // empty slot in the list is harmless, since deleting null does nothing.
    ~HostManager() override
    {
        for (zeIODevice* d : m_Released)
            delete d;
        for (int i = 0; i < static_cast<int>(IODevices().Count()); i++)
            delete IODevices().Get(i);
    }
    void PollEvents() override
    {
        // Counted before the list is checked, so a poll shows in the counter even when there is no
        // event list yet.
        polls++;
        if (GetEvents() != nullptr)
            GetEvents()->Add(1, 1024, 3, nullptr); // a mouse motion
    }

    int polls = 0;
    std::vector<zeIODevice*> m_Released;

protected:
    // Knows a single name. Null for any other name is how this maker reports failure, and
    // NewIODevice is expected to pass that null on without listing anything.
    zeIODevice* CreateDevice(const zeText0& name) override
    {
        if (name == "keys")
            return new KeyDevice(32);
        return nullptr;
    }
    bool ReleaseDevice(zeIODevice* device) override
    {
        // Keeps the device alive instead of deleting it, so that a test can still compare its
        // address after the removal. The destructor deletes it later.
        m_Released.push_back(device);
        return true;
    }
};

TEST(IODeviceManager, EventListLivesFromInitToFinish)
{
    zeIODeviceManager manager;
    EXPECT_EQ(manager.GetEvents(), nullptr);
    // Before Init the event list is null, so both Update and PurgeEvents have to cope with a
    // missing list.
    manager.Update(); // nothing to do yet
    manager.PurgeEvents();
    EXPECT_TRUE(manager.Init());
    ASSERT_NE(manager.GetEvents(), nullptr);
    // This event is here so that the count of 0 after the second Init proves something: without
    // it, a list carried over from the first Init would also be empty.
    manager.GetEvents()->Add(0, 65, 1, nullptr);
    EXPECT_TRUE(manager.Init()); // a second Init starts a fresh list
    ASSERT_NE(manager.GetEvents(), nullptr);
    EXPECT_EQ(manager.GetEvents()->Count(), 0);
    EXPECT_TRUE(manager.Finish());
    EXPECT_EQ(manager.GetEvents(), nullptr);
}

TEST(IODeviceManager, NewIODeviceMakesOnlyDevicesAndGivesThemTheirIdentity)
{
    HostManager manager;
    manager.Init();
    // The name is one that CreateDevice accepts, so the refusal can only come from the object
    // type. The next call turns this round: the type is right and the name is unknown.
    EXPECT_EQ(manager.NewIODevice("keys", "cfg", "label", "k", ZE_ZOB_EFFECT, 1, 2, true), nullptr);
    EXPECT_EQ(manager.NewIODevice("none", "cfg", "label", "k", ZE_ZOB_IODEVICE, 1, 2, true),
              nullptr);
    EXPECT_EQ(manager.IODevices().Count(), 0u);

    zeZelvanObject* made =
        manager.NewIODevice("keys", "keyscfg", "keyboard", "K", ZE_ZOB_IODEVICE, 3, 4, false);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(manager.IODevices().Count(), 1u);
    // NewIODevice returns the base type while the list holds zeIODevice pointers, so the entry is
    // cast to the base before the addresses are compared.
    EXPECT_EQ(static_cast<zeZelvanObject*>(manager.IODevices().Get(0)), made);
    const zeZobDefinition& d = made->GetZobDefinition();
    EXPECT_EQ(d.GetType(), ZE_ZOB_IODEVICE);
    EXPECT_EQ(std::string(d.GetName()), "keys");
    EXPECT_EQ(std::string(d.GetConfigName()), "keyscfg");
    EXPECT_EQ(std::string(d.GetLabelName()), "keyboard");
    EXPECT_EQ(std::string(d.GetKeyName()), "K");
    EXPECT_EQ(d.GetZobIndex().GetParamIndex(), 3);
    EXPECT_EQ(d.GetZobIndex().GetValueIndex(), 4);
    EXPECT_FALSE(d.GetActivate());
}

TEST(IODeviceManager, WithoutPluginLoaderNoDeviceIsMade)
{
    zeIODeviceManager manager;
    manager.Init();
    // Drops whatever has been logged so far, so that the last line read below comes from the
    // NewIODevice call.
    TakeLog();
    EXPECT_EQ(manager.NewIODevice("keys", "c", "l", "k", ZE_ZOB_IODEVICE, 0, 0, true), nullptr);
    EXPECT_EQ(manager.IODevices().Count(), 0u);
    const std::vector<std::string> log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("zeIODeviceManager::NewIODevice > "), std::string::npos);
}

TEST(IODeviceManager, UpdatePollsThenUpdatesActivatedDevicesAndPurgeKeepsMessages)
{
    HostManager manager;
    manager.Init();
    // The downcast is valid because HostManager makes a KeyDevice for the name "keys". It runs
    // before the null check, which is fine as a null pointer stays null through the cast.
    KeyDevice* keys = static_cast<KeyDevice*>(
        manager.NewIODevice("keys", "c", "l", "k", ZE_ZOB_IODEVICE, 0, 0, true));
    ASSERT_NE(keys, nullptr);
    zeEventList* events = manager.GetEvents();

    // Passing true for the activation argument of NewIODevice does not start the device: Update
    // passes it over until Activate is called. The one event on the list is the mouse motion from
    // PollEvents.
    manager.Update(); // the device is not activated
    EXPECT_EQ(manager.polls, 1);
    EXPECT_TRUE(keys->m_Seen.empty());
    EXPECT_EQ(events->Count(), 1);

    keys->Activate();
    manager.Update();
    // Comparing whole vectors checks two things at once: the device was updated exactly once, and
    // it was given the manager's own list.
    EXPECT_EQ(keys->m_Seen, (std::vector<zeEventList*>{events}));
    // One motion from the first Update, then one motion and one key from the second, makes 3.
    EXPECT_EQ(events->Count(), 3);

    zeMessage* message = new zeMessage(5, 0, 7, zeData(1));
    events->Add(message);
    zeDatas payload;
    zeEvent* request = new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, 0, 0, 0,
                                   ZE_DATAMESSAGE, &payload);
    events->Add(request);
    // Five events are on the list here. The two motions and the key go, while the message and the
    // data message stay in the order they were added.
    manager.PurgeEvents();
    ASSERT_EQ(events->Count(), 2);
    EXPECT_EQ(events->m_pFirst, message);
    EXPECT_EQ(events->m_pLast, request);
}

TEST(IODeviceManager, RemoveIODeviceReleasesThroughTheMaker)
{
    HostManager manager;
    manager.Init();
    EXPECT_FALSE(manager.RemoveIODevice(0)); // empty
    zeZelvanObject* first = manager.NewIODevice("keys", "c", "a", "", ZE_ZOB_IODEVICE, 0, 0, true);
    zeZelvanObject* second = manager.NewIODevice("keys", "c", "b", "", ZE_ZOB_IODEVICE, 0, 1, true);
    // With two devices the valid indices are 0 and 1, so 2 is the first one past the end and -1
    // lies before the start. Both must be refused without touching the list.
    EXPECT_FALSE(manager.RemoveIODevice(2));
    EXPECT_FALSE(manager.RemoveIODevice(-1));
    // Removing index 0 moves the second device down into its place, so indices held from before a
    // removal no longer name the same device.
    EXPECT_TRUE(manager.RemoveIODevice(0));
    ASSERT_EQ(manager.IODevices().Count(), 1u);
    EXPECT_EQ(static_cast<zeZelvanObject*>(manager.IODevices().Get(0)), second);
    ASSERT_EQ(manager.m_Released.size(), 1u);
    EXPECT_EQ(static_cast<zeZelvanObject*>(manager.m_Released[0]), first);

    // The null lands at index 1, behind the remaining device. Removing it fails and leaves the
    // count at 2, so a failed removal does not shorten the list.
    manager.IODevices().Add(nullptr); // an empty slot stays
    EXPECT_FALSE(manager.RemoveIODevice(1));
    EXPECT_EQ(manager.IODevices().Count(), 2u);
}

TEST(IODeviceManager, BaseStubsLog)
{
    zeIODeviceManager manager;
    TakeLog();
    EXPECT_EQ(manager.GetCode("space"), 0);
    EXPECT_EQ(manager.GetStatus(7), 0);
    EXPECT_FALSE(manager.SetStatus(7, ZE_ON));
    const std::vector<std::string> log = TakeLog();
    // Each of the three calls logs one line, in call order, which is what lets the checks below
    // use fixed positions.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "zeIODeviceManager::GetCode > n: space");
    EXPECT_EQ(log[1], "zeIODeviceManager::GetStatus > ZEdevcode a: 7");
    EXPECT_NE(log[2].find("zeIODeviceManager::SetStatus"), std::string::npos);
}

TEST(IODevice, OperationsAPluginLeavesOutReportThemselves)
{
    KeyDevice keys(32);
    // KeyDevice declares its own GetValue(int), which hides the other GetValue overloads of the
    // base. Calling through a base reference makes all of them reachable.
    zeIODevice& device = keys; // as the console and the effects see it
    EXPECT_EQ(device.GetType(), ZE_ZOB_IODEVICE);
    EXPECT_EQ(device.GetCode("space"), 32);
    int target = 0;
    struct Case
    {
        // The call is stored rather than made here, so that the loop can empty the log first and
        // tie each line to its own call.
        std::function<void()> call;
        std::string line;
    };
    // The expected text holds the address as a decimal number, so it has to be built at run time
    // from the same variable that is passed to SetValue.
    const std::string pointer = std::to_string(reinterpret_cast<long>(&target));
    const std::vector<Case> cases = {
        {[&] { device.SetValue(3, 5); }, " zeIODevice::SetValue [NI] > cd: 3 vl: 5"},
        {[&] { device.SetValue(3, 0.5f); }, " zeIODevice::SetValue [NI] > cd: 3 vl: 0.500000"},
        {[&] { device.SetValue(3, zeData(zeText0("hi"))); },
         " zeIODevice::SetValue [NI] > cd: 3 data: hi"},
        {[&] { device.SetValue(3, 16L, &target); },
         " zeIODevice::SetValue [NI] > cd: 3 s: 16 pointer: " + pointer},
        {[&] { EXPECT_EQ(device.GetPointer(4), nullptr); },
         " zeIODevice::GetPointer [NI] > devcode: 4"},
        {[&] { EXPECT_EQ(device.GetValue(5, ZE_DATA_TEXT).Type(), zeData().Type()); },
         " zeIODevice::GetValue [NI] > cd: 5 p_type: 22"},
        {[&] { EXPECT_EQ(device.GetValue(5, 2), 0); },
         " zeIODevice::GetValue [NI] > devcode: 5 i: 2"},
        {[&] { EXPECT_EQ(device.GetNValues(7), 0); }, " zeIODevice::GetNValues [NI] > devcode: 7"},
    };
    for (const Case& c : cases)
    {
        TakeLog();
        c.call();
        const std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u) << c.line;
        EXPECT_EQ(log[0], c.line);
    }
}

// Returns each entry as device, code and value while checking the links both ways. When the walk
// ends, previous is the last node visited, or null for an empty list, and must equal m_pLast.
// EXPECT is used because the ASSERT macros need a function that returns void.
std::vector<std::vector<int>> Entries(const zeDeviceCodeList& list)
{
    std::vector<std::vector<int>> out;
    const zeDeviceCode* previous = nullptr;
    for (const zeDeviceCode* e = list.m_pFirst; e != nullptr; e = e->m_pNext)
    {
        EXPECT_EQ(e->m_pPrevious, previous);
        out.push_back({e->m_iDevice, e->m_iCode, e->m_iValue});
        previous = e;
    }
    EXPECT_EQ(list.m_pLast, previous);
    return out;
}

TEST(DeviceCodeList, AddDeleteAndCopy)
{
    zeDeviceCodeList empty;
    EXPECT_TRUE(empty.Finish());
    const zeDeviceCode fresh;
    EXPECT_EQ((std::vector<int>{fresh.m_iDevice, fresh.m_iCode, fresh.m_iValue}),
              (std::vector<int>{-1, -1, 0}));

    zeDeviceCodeList source;
    source.Add(0, 10, 0);
    source.Add(1, 11, 0);
    source.Add(2, 12, 5);
    zeDeviceCodeList target;
    // Five entries against the three in source: Copy has to replace the old content, and any
    // leftover or appended entry would show in the comparison.
    for (int i = 0; i < 5; i++)
        target.Add(9, i, 0);
    target.Copy(&source);
    const std::vector<std::vector<int>> three = {{0, 10, 0}, {1, 11, 0}, {2, 12, 5}};
    EXPECT_EQ(Entries(target), three);
    // Emptying the target before reading the source would lose everything when both are the same
    // list.
    target.Copy(&target); // itself: unchanged
    EXPECT_EQ(Entries(target), three);

    EXPECT_TRUE(target.Delete(target.m_pFirst->m_pNext)); // middle
    EXPECT_EQ(Entries(target), (std::vector<std::vector<int>>{{0, 10, 0}, {2, 12, 5}}));
    EXPECT_TRUE(target.Delete(target.m_pLast));  // last
    EXPECT_TRUE(target.Delete(target.m_pFirst)); // only
    EXPECT_EQ(target.m_pFirst, nullptr);
    EXPECT_EQ(target.m_pLast, nullptr);
    // The deletions above emptied target, yet source still has its three entries, so Copy makes
    // nodes of its own and does not share them.
    EXPECT_EQ(Entries(source), three);
}

} // namespace
