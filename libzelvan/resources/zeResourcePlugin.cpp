/*
 * Binds the shared plug-in record code to resources: one constant holds the folder, factory
 * symbols and error text, and two functions hand creation and deletion to the shared templates.
 */
#include "resources/zeResourcePlugin.h"

#include "resources/zeResource.h"

namespace
{

const zePluginKind s_Kind = {"/resources/", "CreateResourceFactory", "DestroyResourceFactory",
                             "zeResourcePlugin::Load > Cannot open library: "};

} // namespace

zeResourceFactory::~zeResourceFactory() {}

zeResourcePlugin::zeResourcePlugin(zeText0 path) : zePluginRecord(s_Kind, path) {}

zeResourcePlugin::~zeResourcePlugin() {}

const zePluginKind& zeResourcePlugin::Kind()
{
    return s_Kind;
}

zeResource* zeNewResource(zeText0 name, zeResourcePluginsArray& list)
{
    return zeNewPluginObject<zeResourcePlugin>(name, list, "zeNewResource");
}

bool zeDeleteResource(zeResource* object, zeResourcePluginsArray& list)
{
    // Tested before GetName, so an object that no record holds is refused without its name being
    // read.
    if (!zePluginObjectIsHeld(list, object))
        return false;
    return zeDeletePluginObject<zeResourcePlugin>(object, object->GetName(), list);
}
