#include "resources/zeIODevicePlugin.h"

#include "objects/zeIODevice.h"

namespace
{

const zePluginKind s_Kind = {"/iodevices/", "CreateIODeviceFactory", "DestroyIODeviceFactory",
                             "zeIODevicePlugin::Load > Cannot open library: "};

} // namespace

zeIODeviceFactory::~zeIODeviceFactory() {}

zeIODevicePlugin::zeIODevicePlugin(zeText0 path) : zePluginRecord(s_Kind, path) {}

zeIODevicePlugin::~zeIODevicePlugin() {}

const zePluginKind& zeIODevicePlugin::Kind()
{
    return s_Kind;
}

zeIODevice* zeNewIODevice(zeText0 name, zeIODevicePluginsArray& list)
{
    return zeNewPluginObject<zeIODevicePlugin>(name, list, "zeNewIODevice");
}

bool zeDeleteIODevice(zeIODevice* object, zeIODevicePluginsArray& list)
{
    if (!zePluginObjectIsHeld(list, object))
        return false;
    return zeDeletePluginObject<zeIODevicePlugin>(object, object->GetName(), list);
}
