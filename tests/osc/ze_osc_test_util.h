// What the OSC device tests share: datagrams built with oscpack (sent and
// received on the tests' LoopbackSocket) and a rig that makes the real OSC
// plug-ins through the device manager, from configuration files in a
// temporary data folder.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <ip/UdpSocket.h>
#include <osc/OscOutboundPacketStream.h>

#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_osc_loopback.h"
#include "ze_wait.h"

namespace zetest
{

// One OSC message (or, with several, a bundle of them) as bytes.
class Packet
{
public:
    Packet() : m_Stream(m_Buffer, sizeof(m_Buffer)) {}
    osc::OutboundPacketStream& operator*() { return m_Stream; }
    osc::OutboundPacketStream* operator->() { return &m_Stream; }
    std::string Bytes() const { return std::string(m_Stream.Data(), m_Stream.Size()); }

private:
    char m_Buffer[8192];
    osc::OutboundPacketStream m_Stream;
};

// Runs frame until done() holds or the deadline passed (generous: a loaded
// machine, or a sanitizer build, may be slow to deliver); true when it held.
inline bool Until(const std::function<void()>& frame, const std::function<bool()>& done,
                  std::chrono::seconds deadline = std::chrono::seconds(30))
{
    return WaitUntil(
        [&]
        {
            frame();
            return done();
        },
        deadline, std::chrono::milliseconds(2));
}

// The device manager with the run tree's modules folder, and a data folder
// for the devices' configuration files.
class DeviceRig : public TempDataFolder
{
public:
    DeviceRig() : m_Services(data), m_SavedModules(zeDataManager::GetModulesDir())
    {
        zeDataManager::GetModulesDir() = ZE_TEST_RUN_DIR "/plugins";
        m_Manager.Init();
    }
    ~DeviceRig()
    {
        for (unsigned i = 0; i < m_Manager.IODevices().Count(); i++)
            m_Manager.IODevices().Get(static_cast<int>(i))->Finish();
        while (m_Manager.IODevices().Count() > 0)
            m_Manager.RemoveIODevice(0);
        m_Manager.Finish();
        zeDataManager::GetModulesDir() = m_SavedModules;
    }

    // Makes, initialises and activates a device of the plug-in from the
    // parameters given (others take their defaults); null when it fails.
    zeIODevice* Make(const std::string& plugin, const std::string& label, const std::string& params,
                     int id)
    {
        WriteConfig(label, ConfigFile(plugin, params));
        zeZelvanObject* object =
            m_Manager.NewIODevice(plugin.c_str(), label.c_str(), label.c_str(), "", ZE_ZOB_IODEVICE,
                                  0, static_cast<int>(m_Manager.IODevices().Count()), true);
        if (object == nullptr)
            return nullptr;
        zeIODevice* device = static_cast<zeIODevice*>(object);
        device->SetId(id);
        device->SetResourceManager(&m_Services);
        if (!device->Init())
            return nullptr;
        device->Activate();
        return device;
    }

    zeEventList* Events() { return m_Manager.GetEvents(); }
    // One frame of the devices, as the console's interaction step runs it.
    void Frame() { m_Manager.Update(); }

    zeIODeviceManager m_Manager;

private:
    TestServices m_Services;
    zeText0 m_SavedModules;
};

// A "hosts" value: address and port.
inline std::string Host(const std::string& address, int port)
{
    return "<VAL>" + D(address) + D(std::to_string(port), "INT") + "</VAL>";
}

inline std::string Num(const std::string& name, const std::string& value)
{
    return Param(name, "NUM", "<VAL>" + D(value, "INT") + "</VAL>");
}

// Outlets of the given labels and type texts.
inline std::string Outlets(const std::vector<std::pair<std::string, std::string>>& outlets)
{
    std::string values;
    for (const auto& o : outlets)
        values += "<VAL>" + D(o.first) + D(o.second) + "</VAL>";
    return Param("outlet", "OUTLET", values);
}

// The requests (console device, code 444, data messages) on the list.
inline std::vector<zeEvent*> Requests(zeEventList* events)
{
    std::vector<zeEvent*> found;
    zeEventListLock hold(events);
    for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
        if (e->IsDataMessage() && e->m_iDeviceId == ZE_IODEVICE_CONSOLE &&
            e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE)
            found.push_back(e);
    return found;
}

// What the console does with the requests on the list: takes them off it
// and deletes them with their payloads; their action names, in list order.
inline std::vector<std::string> TakeRequests(zeEventList* events)
{
    std::vector<std::string> names;
    zeEventListLock hold(events);
    for (zeEvent* e : Requests(events))
    {
        zeDatas* payload = static_cast<zeDatas*>(e->m_pPointer);
        names.push_back(payload != nullptr && payload->Count() > 0
                            ? std::string(static_cast<const char*>(payload->Get(0).ToText()))
                            : std::string());
        delete payload;
        e->m_pPointer = nullptr;
        events->Delete(e);
    }
    return names;
}

} // namespace zetest
