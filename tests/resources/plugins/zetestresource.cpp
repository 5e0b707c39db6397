// A resource plug-in for the loader tests: a plain resource named after its
// library, with the usual two factory exports.
#include "resources/zePluginExport.h"
#include "resources/zeResource.h"
#include "resources/zeResourcePlugin.h"

class ZeTestResource : public zeResource
{
public:
    ZeTestResource()
    {
        SetName("zetestresource");
        SetLabelName("zetestresource");
    }
};

ZE_PLUGIN_FACTORY(Resource, ZeTestResource)
