#include "resources/zePostPlugin.h"

#include "resources/zeEffect.h"

namespace
{

const zePluginKind s_Kind = {"/posteffects/", "CreatePostEffectFactory", "DestroyPostEffectFactory",
                             "zePostPlugin::Load > Cannot open library: "};

} // namespace

zePostEffectFactory::~zePostEffectFactory() {}

zePostPlugin::zePostPlugin(zeText0 path) : zePluginRecord(s_Kind, path) {}

zePostPlugin::~zePostPlugin() {}

const zePluginKind& zePostPlugin::Kind()
{
    return s_Kind;
}

zePostEffect* zeNewPostEffect(zeText0 name, zePostPluginsArray& list)
{
    return zeNewPluginObject<zePostPlugin>(name, list, "zeNewPostEffect");
}

bool zeDeletePostEffect(zePostEffect* object, zePostPluginsArray& list)
{
    if (!zePluginObjectIsHeld(list, object))
        return false;
    return zeDeletePluginObject<zePostPlugin>(object, object->GetName(), list);
}
