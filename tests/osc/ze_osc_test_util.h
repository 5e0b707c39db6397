// What the OSC device tests share: loopback UDP helpers (a free port, a raw
// receiving socket, datagrams built with oscpack) and a rig that makes the
// real OSC plug-ins through the device manager, from configuration files in
// a temporary data folder.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
#include "ze_wait.h"

namespace zetest
{

// A UDP socket of our own bound to 127.0.0.1 on a port the system chose.
class UdpPeer
{
public:
    UdpPeer()
    {
        m_Fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(m_Fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        socklen_t n = sizeof(a);
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&a), &n);
        m_Port = ntohs(a.sin_port);
    }
    ~UdpPeer()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    int Port() const { return m_Port; }
    // Closes the socket: its port is free for a device (or a peer program).
    void Release()
    {
        close(m_Fd);
        m_Fd = -1;
    }
    // The next datagram within the time, or an empty text.
    std::string Receive(int milliseconds = 20000)
    {
        pollfd p{m_Fd, POLLIN, 0};
        if (poll(&p, 1, milliseconds) <= 0)
            return std::string();
        char buffer[65536];
        ssize_t n = recv(m_Fd, buffer, sizeof(buffer), 0);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    void SendTo(int port, const std::string& bytes) const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        sendto(m_Fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    }

private:
    int m_Fd;
    int m_Port;
};

// A port that was free a moment ago.
inline int FreePort()
{
    UdpPeer peer;
    return peer.Port();
}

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
