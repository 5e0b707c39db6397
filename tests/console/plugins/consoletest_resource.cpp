// A resource plug-in of the console tests; logs its Init and Finish.
#include "consoletest_record.h"
#include "foundation/zeAbstract.h"
#include "resources/zePluginExport.h"
#include "resources/zeResource.h"
#include "resources/zeResourcePlugin.h"

// Puts the plug-in name and object label in the log at Init and Finish and hands each Update to
// the recorder; the work itself is left to zeResource, whose Init and Finish results are returned
// unchanged.
class ConsoleTestResource : public zeResource
{
public:
    ConsoleTestResource() { SetName("consoletestresource"); }
    bool Init() override
    {
        // Logged before the base runs, so an Init that fails still leaves its line.
        zeLogMessage(zeText0("consoletest Init ") + GetName() + " " + GetLabelName());
        return zeResource::Init();
    }
    bool Finish() override
    {
        zeLogMessage(zeText0("consoletest Finish ") + GetName() + " " + GetLabelName());
        return zeResource::Finish();
    }
    void Update(zeEventList* events) override
    {
        ConsoleTestRecord(zeText0("Update ") + GetLabelName());
        zeResource::Update(events);
    }
};

ZE_PLUGIN_FACTORY(Resource, ConsoleTestResource)
