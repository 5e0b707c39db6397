// An input/output device plug-in for the device manager tests: it knows one
// code, "pulse" (code 7), and each Update appends one event of that code with
// the number of updates so far.
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginExport.h"

class ZeTestDevice : public zeIODevice
{
public:
    ZeTestDevice() : m_nUpdates(0) { SetName("zetestdevice"); }
    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Update(zeEventList* events) override
    {
        m_nUpdates++;
        if (events != nullptr)
            events->Add(ZE_TEST_DEVICE_ID, ZE_TEST_DEVICE_CODE, m_nUpdates, nullptr);
    }
    signed char GetStatus(int code) override
    {
        return code == ZE_TEST_DEVICE_CODE && m_nUpdates > 0 ? ZE_ON : ZE_OFF;
    }
    int GetValue(int code) override { return code == ZE_TEST_DEVICE_CODE ? m_nUpdates : 0; }
    bool SetStatus(int, signed char) override { return false; }
    int GetCode(zeText0 name) override { return name == "pulse" ? ZE_TEST_DEVICE_CODE : -1; }

private:
    static const int ZE_TEST_DEVICE_ID = 9;
    static const int ZE_TEST_DEVICE_CODE = 7;
    int m_nUpdates;
};

ZE_PLUGIN_FACTORY(IODevice, ZeTestDevice)
