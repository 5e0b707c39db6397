/*
 * Keeps the devices and hands them one shared event list, frame after frame. Init has to run
 * before the first Update, because the list pointer is passed to the devices as it stands, null
 * included. Making and releasing a device go through the same array of plug-in records, which is
 * also swept of records without a device at Init and at destruction. The binding list is separate
 * from all this: a doubly linked list whose nodes belong to it alone.
 */
#include "objects/zeIODeviceManager.h"

#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginLibrary.h"

// ---------------------------------------------------------------------------
// zeDeviceCodeList
// ---------------------------------------------------------------------------

zeDeviceCodeList::~zeDeviceCodeList()
{
    Finish();
}

bool zeDeviceCodeList::Init()
{
    m_pFirst = nullptr;
    m_pLast = nullptr;
    return true;
}

bool zeDeviceCodeList::Finish()
{
    // Delete moves m_pFirst to the next entry, or to null after the last one, and that ends the
    // loop.
    while (m_pFirst != nullptr)
        Delete(m_pFirst);
    return true;
}

void zeDeviceCodeList::Add(int device, int code, int value)
{
    zeDeviceCode* entry = new zeDeviceCode(device, code, value);
    if (m_pLast == nullptr)
    {
        m_pFirst = entry;
    }
    else
    {
        entry->m_pPrevious = m_pLast;
        m_pLast->m_pNext = entry;
    }
    m_pLast = entry;
}

bool zeDeviceCodeList::Delete(zeDeviceCode* entry)
{
    if (entry == nullptr)
        return true;
    // Head, tail and middle are handled apart because an end entry has a null link on one side
    // that must not be followed.
    if (entry == m_pFirst)
    {
        if (entry == m_pLast)
        {
            m_pFirst = nullptr;
            m_pLast = nullptr;
        }
        else
        {
            m_pFirst = entry->m_pNext;
            m_pFirst->m_pPrevious = nullptr;
        }
    }
    else if (entry == m_pLast)
    {
        m_pLast = entry->m_pPrevious;
        m_pLast->m_pNext = nullptr;
    }
    else
    {
        // In a list A, B, C, deleting B links A forward to C and C back to A; both ends stay.
        entry->m_pPrevious->m_pNext = entry->m_pNext;
        entry->m_pNext->m_pPrevious = entry->m_pPrevious;
    }
    delete entry;
    return true;
}

void zeDeviceCodeList::Copy(zeDeviceCodeList* other)
{
    // Without this test Finish would delete the very entries that the loop below is to copy.
    if (other == this)
        return;
    // Emptying comes before the null test, so copying from null leaves an empty list.
    Finish();
    if (other == nullptr)
        return;
    for (zeDeviceCode* entry = other->m_pFirst; entry != nullptr; entry = entry->m_pNext)
        Add(entry->m_iDevice, entry->m_iCode, entry->m_iValue);
}

// ---------------------------------------------------------------------------
// zeIODeviceManager
// ---------------------------------------------------------------------------

zeIODeviceManager::zeIODeviceManager() : m_pEvents(nullptr)
{
    m_IODevices.Init(0, nullptr);
    m_IODevicePlugins.Init(0, nullptr);
}

zeIODeviceManager::~zeIODeviceManager()
{
    Finish();
    // Records that hold no device (libraries that could not be opened or
    // that make nothing) are released with the manager; the libraries of
    // devices still listed stay loaded.
    zeReleasePluginRecords(m_IODevicePlugins);
}

bool zeIODeviceManager::Init()
{
    // Deleting null does nothing, so a first Init needs no test. After a repeated Init, a pointer
    // taken earlier from GetEvents is no longer valid.
    delete m_pEvents;
    m_pEvents = new zeEventList();
    // Records that hold no device are released (a library missing at an
    // earlier start is tried again); those of living devices stay, so that
    // the devices can still be removed.
    zeReleasePluginRecords(m_IODevicePlugins);
    return true;
}

bool zeIODeviceManager::Finish()
{
    delete m_pEvents;
    // The null lets Finish run again, as it does from the destructor, without a second delete.
    m_pEvents = nullptr;
    return true;
}

void zeIODeviceManager::PollEvents() {}

zeIODevice* zeIODeviceManager::CreateDevice(const zeText0& name)
{
    zeIODevice* device = zeNewIODevice(name, m_IODevicePlugins);
    // The loader logs a library it cannot open, but not one that makes
    // nothing; an empty slot ("nil") is no failure.
    if (device == nullptr && !zePluginIsNil(name))
        ZEDebug2->Error(zeText0("zeIODeviceManager::NewIODevice > no device made by plug-in: ") +
                        name);
    return device;
}

bool zeIODeviceManager::ReleaseDevice(zeIODevice* device)
{
    // A host that overrides CreateDevice should override this too, since RemoveIODevice sends the
    // devices from either maker here.
    return zeDeleteIODevice(device, m_IODevicePlugins);
}

zeZelvanObject* zeIODeviceManager::NewIODevice(const zeText0& name, const zeText0& configName,
                                               const zeText0& labelName, const zeText0& keyName,
                                               zeZelvanObjectType type, int paramIndex,
                                               int valueIndex, bool activate)
{
    // The type is tested before anything is made, so a refusal leaves no device behind.
    if (type != ZE_ZOB_IODEVICE)
        return nullptr;
    zeIODevice* device = CreateDevice(name);
    if (device == nullptr)
        return nullptr;
    m_IODevices.Add(device);

    // The changes are made on a copy of the device's own definition, so fields not set here keep
    // the values the device gave them.
    zeZobDefinition definition(device->GetZobDefinition());
    definition.SetConsoleParamIndex(paramIndex);
    definition.SetConsoleValueIndex(valueIndex);
    definition.SetConfigName(configName);
    definition.SetLabelName(labelName);
    definition.SetKeyName(keyName);
    definition.SetActivate(activate);
    device->SetZobDefinition(definition);
    return device;
}

bool zeIODeviceManager::RemoveIODevice(int index)
{
    zeIODevice* device = m_IODevices.Get(index);
    if (device == nullptr)
        return false;
    // The slot still holds the old pointer until Remove has run, so nothing may use the array
    // between these two calls.
    ReleaseDevice(device);
    m_IODevices.Remove(index);
    return true;
}

void zeIODeviceManager::Update()
{
    // Host input goes in first, so the devices can see it in the same frame.
    PollEvents();
    for (int i = 0; i < static_cast<int>(m_IODevices.Count()); i++)
    {
        zeIODevice* device = m_IODevices.Get(i);
        if (device != nullptr && device->Activated())
            device->Update(m_pEvents);
    }
}

void zeIODeviceManager::PurgeEvents()
{
    if (m_pEvents != nullptr)
        m_pEvents->PurgeDeviceEvents();
}

int zeIODeviceManager::GetCode(const char* name)
{
    // Every name gives 0 here, whereas a device's GetCode answers -1 for a name it does not have.
    ZEDebug2->Message(zeText0("zeIODeviceManager::GetCode > n: ") + zeText0(name));
    return 0;
}

signed char zeIODeviceManager::GetStatus(int code)
{
    ZEDebug2->Message(zeText0("zeIODeviceManager::GetStatus > ZEdevcode a: ") + IntToStr(code));
    return 0;
}

bool zeIODeviceManager::SetStatus(int code, signed char state)
{
    ZEDebug2->Message(zeText0("zeIODeviceManager::SetStatus > ZEdevcode a: ") + IntToStr(code) +
                      " s: " + IntToStr(static_cast<int>(state)));
    return false;
}
