// An input/output device plug-in for the device manager tests: it knows one
// code, "pulse" (code 7), and each Update appends one event of that code with
// the number of updates so far.
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginExport.h"

namespace
{
const int s_DeviceId = 9;
const int s_PulseCode = 7;
} // namespace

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
            events->Add(s_DeviceId, s_PulseCode, m_nUpdates, nullptr);
    }
    signed char GetStatus(int code) override
    {
        return code == s_PulseCode && m_nUpdates > 0 ? ZE_ON : ZE_OFF;
    }
    int GetValue(int code) override { return code == s_PulseCode ? m_nUpdates : 0; }
    bool SetStatus(int, signed char) override { return false; }
    int GetCode(zeText0 name) override { return name == "pulse" ? s_PulseCode : -1; }

private:
    int m_nUpdates;
};

ZE_PLUGIN_FACTORY(IODevice, ZeTestDevice)
