// The device manager: it owns the devices of a project, the device plug-in
// libraries they came from and the event list that the whole frame loop
// shares. Each frame the console calls Update (the host's PollEvents, then
// every activated device's Update) and later PurgeEvents (device events go,
// messages and data messages stay for their senders and handlers).
//
// Also here: the (device, code, value) bindings that effects build from their
// "codes" parameter.
#ifndef ZE_OBJECTS_ZEIODEVICEMANAGER_H
#define ZE_OBJECTS_ZEIODEVICEMANAGER_H

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "objects/zeZobDefinition.h"

class zeEventList;
class zeIODevice;
class zeZelvanObject;

// One binding: the device's position in the manager's device list, the code
// that the device's GetCode gave, and a value.
class zeDeviceCode
{
public:
    zeDeviceCode() : m_iDevice(-1), m_iCode(-1), m_iValue(0), m_pNext(nullptr), m_pPrevious(nullptr)
    {
    }
    zeDeviceCode(int device, int code, int value)
        : m_iDevice(device), m_iCode(code), m_iValue(value), m_pNext(nullptr), m_pPrevious(nullptr)
    {
    }

    int32_t m_iDevice;
    int32_t m_iCode;
    int32_t m_iValue;
    zeDeviceCode* m_pNext;
    zeDeviceCode* m_pPrevious;
};

// A list of bindings in the order they were added; it owns its entries.
class zeDeviceCodeList : public zeAbstract
{
public:
    zeDeviceCodeList() : m_pFirst(nullptr), m_pLast(nullptr) {}
    // Deletes every entry.
    ~zeDeviceCodeList() override;

    zeDeviceCodeList(const zeDeviceCodeList&) = delete;
    zeDeviceCodeList& operator=(const zeDeviceCodeList&) = delete;

    // Forgets every entry without deleting it (Finish deletes them).
    bool Init() override;
    // Deletes every entry, from the first on.
    bool Finish() override;

    // Appends a new entry at the tail.
    void Add(int device, int code, int value);
    // Unlinks the entry and deletes it; the entry must be on this list. Null
    // does nothing.
    bool Delete(zeDeviceCode* entry);
    // Deletes every own entry, then adds a copy of each of the other list's
    // entries in order (null copies nothing; copying the list itself keeps it).
    void Copy(zeDeviceCodeList* other);

    zeDeviceCode* m_pFirst;
    zeDeviceCode* m_pLast;
};

class zeIODeviceManager : public zeAbstract
{
public:
    // No event list until Init; no devices, no plug-ins.
    zeIODeviceManager();
    // Finish; devices and plug-ins still listed are not released.
    ~zeIODeviceManager() override;

    zeIODeviceManager(const zeIODeviceManager&) = delete;
    zeIODeviceManager& operator=(const zeIODeviceManager&) = delete;

    // Creates the event list (a list made by an earlier Init is deleted with
    // its events first) and releases the plug-in records that hold no
    // device. Returns true.
    bool Init() override;
    // Deletes the event list and its events; devices and plug-ins stay.
    bool Finish() override;
    // The host's turn to append its window-system input to the event list;
    // nothing in the base.
    virtual void PollEvents();

    // Makes a device of the plug-in name (only for type ZE_ZOB_IODEVICE),
    // appends it to the device list and gives it a definition with the
    // console indexes, configuration, label, key names and activate flag.
    // Null for any other type or when no device could be made. Loading the
    // device's configuration and its Init are the caller's business.
    zeZelvanObject* NewIODevice(const zeText0& name, const zeText0& configName,
                                const zeText0& labelName, const zeText0& keyName,
                                zeZelvanObjectType type, int paramIndex, int valueIndex,
                                bool activate);
    zeIODevicesArray& IODevices() { return m_IODevices; }
    // Releases the device at index through the plug-in that made it and
    // removes its slot; false (nothing changes) when the slot holds no device.
    bool RemoveIODevice(int index);

    // Once per frame: PollEvents, then Update(events) of every activated
    // device.
    void Update();
    // Once per frame after the objects' updates: deletes every device event;
    // messages and data messages stay.
    void PurgeEvents();
    // Null before Init and after Finish.
    zeEventList* GetEvents() { return m_pEvents; }

    // Stubs of the base manager: each logs one line.
    int GetCode(const char* name);
    signed char GetStatus(int code);
    bool SetStatus(int code, signed char state);

protected:
    // Make a device of the plug-in name and release one made so; the device
    // plug-in loader's road by default (NewIODevice and RemoveIODevice).
    virtual zeIODevice* CreateDevice(const zeText0& name);
    virtual bool ReleaseDevice(zeIODevice* device);

    zeEventList* m_pEvents;
    zeIODevicesArray m_IODevices;
    zeIODevicePluginsArray m_IODevicePlugins;
};

#endif
