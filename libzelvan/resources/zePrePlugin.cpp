#include "resources/zePrePlugin.h"

#include "resources/zeEffect.h"

namespace
{

const zePluginKind s_Kind = {"/preeffects/", "CreatePreEffectFactory", "DestroyPreEffectFactory",
                             "zePrePlugin::Load > Cannot open library: "};

} // namespace

zePreEffectFactory::~zePreEffectFactory() {}

zePrePlugin::zePrePlugin(zeText0 path) : zePluginRecord(s_Kind, path) {}

zePrePlugin::~zePrePlugin() {}

const zePluginKind& zePrePlugin::Kind()
{
    return s_Kind;
}

zePreEffect* zeNewPreEffect(zeText0 name, zePrePluginsArray& list)
{
    return zeNewPluginObject<zePrePlugin>(name, list, "zeNewPreEffect");
}

bool zeDeletePreEffect(zePreEffect* object, zePrePluginsArray& list)
{
    if (!zePluginObjectIsHeld(list, object))
        return false;
    return zeDeletePluginObject<zePrePlugin>(object, object->GetName(), list);
}
