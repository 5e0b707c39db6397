// A device manager for the TUIO device tests: the real plug-ins from the run
// tree's modules folder, each device configured from a file in a temporary
// data folder, and the process log collected as it arrives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_tuio_wire.h"

namespace zetest
{

// Wraps the decimal text of v as one NUM entry in a single VAL element; AddReceiver and AddSender
// pass ports and the verbose level this way.
inline std::string Num(int v)
{
    return "<VAL>" + D(std::to_string(v), "NUM") + "</VAL>";
}

// An outlet value: label and type keyword.
inline std::string Out(const std::string& label, const std::string& type)
{
    return Val({label, type});
}

// As a base class, the temporary folder is built before the members and destroyed after them, so
// it outlives the manager and the services made from it.
class TuioDevices : public ::testing::Test, protected TempDataFolder
{
protected:
    // The initializer copies the modules folder before the body overwrites it. GetModulesDir()
    // hands out shared static state, so the change reaches beyond this object until the destructor
    // undoes it.
    TuioDevices() : m_SavedModules(zeDataManager::GetModulesDir())
    {
        zeDataManager::GetModulesDir() = (std::string(ZE_TEST_RUN_DIR) + "/plugins").c_str();
        m_Manager.Init();
        // The result is dropped on purpose: lines logged up to here, those of Init included, stay
        // out of m_Log and cannot satisfy a test's search.
        TakeLog();
    }
    ~TuioDevices() override
    {
        // Devices hold a pointer to m_Services, so they are removed here, while the members still
        // exist. Index 0 is taken each time until the count reaches zero.
        while (m_Manager.IODevices().Count() > 0)
            m_Manager.RemoveIODevice(0);
        m_Manager.Finish();
        zeDataManager::GetModulesDir() = m_SavedModules;
    }

    // A receiver listening on port with the given outlets.
    zeIODevice* AddReceiver(const std::string& label, int port, const std::string& outlets,
                            int verbose = 1)
    {
        // The configuration is written under the label before Add creates the device with that
        // same label. An empty outlets string becomes the single value INVALID.
        WriteConfig(label, ConfigFile("tuioreceiver",
                                      Param("inlet", "INLET", Val({"INVALID"})) +
                                          Param("outlet", "OUTLET",
                                                outlets.empty() ? Val({"INVALID"}) : outlets) +
                                          Param("script", "SCRIPT", Val({"INVALID"})) +
                                          Param("port", "NUM", Num(port)) +
                                          Param("host", "TEXT", Val({"INVALID"})) +
                                          Param("verbose", "NUM", Num(verbose))));
        return Add("tuioreceiver", label);
    }

    zeIODevice* AddSender(const std::string& label, int port, const std::string& host = "127.0.0.1")
    {
        WriteConfig(label,
                    ConfigFile("tuiosender", Param("inlet", "INLET", Val({"INVALID"})) +
                                                 Param("outlet", "OUTLET", Val({"INVALID"})) +
                                                 Param("script", "SCRIPT", Val({"INVALID"})) +
                                                 Param("port", "NUM", Num(port)) +
                                                 Param("host", "TEXT", Val({host})) +
                                                 Param("cursors", "VECTOR", Val({"INVALID"})) +
                                                 Param("cursor1", "VECTOR", Val({"INVALID"})) +
                                                 Param("cursor2", "VECTOR", Val({"INVALID"})) +
                                                 Param("verbose", "NUM", Num(1))));
        return Add("tuiosender", label);
    }

    zeIODevice* Add(const std::string& plugin, const std::string& label)
    {
        zeZelvanObject* made = m_Manager.NewIODevice(plugin.c_str(), label.c_str(), label.c_str(),
                                                     "", ZE_ZOB_IODEVICE, 0, 0, true);
        EXPECT_NE(made, nullptr);
        zeIODevice* device = static_cast<zeIODevice*>(made);
        // EXPECT_NE records the failure but does not leave the function, so null must be caught
        // before the calls below; callers check for it with ASSERT_NE.
        if (device == nullptr)
            return nullptr;
        device->SetResourceManager(&m_Services);
        device->Activate();
        // A failed Init fails the test, yet the device is still returned and stays in the manager
        // until it is removed.
        EXPECT_TRUE(device->Init());
        return device;
    }

    zeEventList* Events() { return m_Manager.GetEvents(); }

    // The device events of the list, in order.
    std::vector<zeEvent> TouchEvents()
    {
        std::vector<zeEvent> out;
        // Held until the function returns, so the list is walked under its lock; callers get
        // copies that remain after PurgeEvents.
        zeEventListLock hold(Events());
        for (zeEvent* e = Events()->First(); e != nullptr; e = e->m_pNext)
            if (e->m_iDeviceId == 12)
                out.push_back(*e);
        return out;
    }

    // Collects log lines until one holds part (false after the timeout).
    bool WaitLogged(const std::string& part, int count = 1, int timeoutMs = 30000)
    {
        // Each poll moves new lines into m_Log and counts over the whole of it, so lines from
        // before the call count too. To wait for a second matching line, pass count 2; with 1, an
        // earlier match returns true at once.
        return WaitFor(
            [&]
            {
                for (const std::string& l : TakeLog())
                    m_Log.push_back(l);
                return CountLogged(m_Log, part) >= count;
            },
            timeoutMs);
    }
    // Returns the fixture's own vector, not a copy: a later call to Log() or WaitLogged may append
    // to it and invalidate iterators.
    std::vector<std::string>& Log()
    {
        for (const std::string& l : TakeLog())
            m_Log.push_back(l);
        return m_Log;
    }

    static zeOutlet* OutletOf(zeIODevice* device, const char* label)
    {
        // A negative index means that no outlet has this label, and the caller gets null.
        const int i = device->GetOutletIndex(label);
        return i < 0 ? nullptr : device->GetOutlets().Get(i);
    }

    zeIODeviceManager m_Manager;
    // Declared after m_Manager and so destroyed before it; the destructor has removed the devices
    // by then.
    TestServices m_Services{data};
    std::vector<std::string> m_Log;

private:
    zeText0 m_SavedModules;
};

} // namespace zetest
