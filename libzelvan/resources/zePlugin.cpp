#include "resources/zePlugin.h"

#include "resources/zeEffect.h"

namespace
{

const zePluginKind s_Kind = {"/effects/", "CreateEffectFactory", "DestroyEffectFactory",
                             "zePlugin::Load > Cannot open library: "};

} // namespace

zeEffectFactory::~zeEffectFactory() {}

zePlugin::zePlugin(zeText0 path) : zePluginRecord(s_Kind, path) {}

zePlugin::~zePlugin() {}

const zePluginKind& zePlugin::Kind()
{
    return s_Kind;
}

zeEffect* zeNewEffect(zeText0 name, zePluginsArray& list)
{
    return zeNewPluginObject<zePlugin>(name, list, "zeNewEffect");
}

bool zeDeleteEffect(zeEffect* object, zePluginsArray& list)
{
    if (!zePluginObjectIsHeld(list, object))
        return false;
    return zeDeletePluginObject<zePlugin>(object, object->GetName(), list);
}
