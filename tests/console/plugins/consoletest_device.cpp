// Input/output device plug-ins of the console tests, built under the names
// the console knows: "oscreceiver" and "oscsender" (stand-ins for the
// remote-control devices, declaring their "hosts" and "port" parameters) and
// "consoletestdevice". Each logs its Init and Finish; one labelled "poster"
// posts a remote-control request at each update.
#include "consoletest_record.h"
#include "foundation/zeAbstract.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginExport.h"

class ConsoleTestDevice : public zeIODevice
{
public:
    ConsoleTestDevice() { SetName(ZE_TEST_PLUGIN_NAME); }
    bool Init() override
    {
        zeLogMessage(zeText0("consoletest Init ") + GetName() + " " + GetLabelName());
        if (!zeZelvanObject::Init())
            return false;
        return CreateConnectors();
    }
    bool Finish() override
    {
        zeLogMessage(zeText0("consoletest Finish ") + GetName() + " " + GetLabelName());
        return zeZelvanObject::Finish();
    }
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override
    {
        zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
        const zeText0 name = ZE_TEST_PLUGIN_NAME;
        if (name == "oscreceiver")
        {
            // Listening everywhere by default: the console must write the
            // loopback address into the file it makes for its own receiver.
            def->Add("hosts", ZE_PARAM_TEXT, 3, zeValue(zeText0("0.0.0.0"), ZE_VALUE_TXT), "");
            def->Add("port", ZE_PARAM_NUM, 4, zeValue(zeText0("3334"), ZE_VALUE_INT), "");
        }
        else if (name == "oscsender")
        {
            def->Add("hosts", ZE_PARAM_TEXT, 3,
                     zeValue(zeText0("127.0.0.1"), zeText0("TXT"), zeText0("3335"), zeText0("INT")),
                     "");
            def->Add("port", ZE_PARAM_NUM, 4, zeValue(zeText0("3335"), ZE_VALUE_INT), "");
        }
        return def;
    }
    void Update(zeEventList* events) override
    {
        ConsoleTestRecord(zeText0("Update ") + GetLabelName());
        // The one labelled "poster" posts a remote-control request built
        // here, in the plug-in's code, as the remote-control receiver does.
        if (events != nullptr && GetLabelName() == "poster")
        {
            zeDatas* request = new zeDatas();
            request->Add(zeData(zeText0("consolegetstate")));
            events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, GetId(),
                                    0, 0, ZE_DATAMESSAGE, request));
        }
    }
    int Save(const zeText0& name) override
    {
        ConsoleTestRecord(zeText0("Save ") + GetLabelName());
        return zeIODevice::Save(name);
    }
    signed char GetStatus(int) override { return ZE_OFF; }
    int GetValue(int) override { return 0; }
    bool SetStatus(int, signed char) override { return false; }
    int GetCode(zeText0) override { return -1; }
};

ZE_PLUGIN_FACTORY(IODevice, ConsoleTestDevice)
