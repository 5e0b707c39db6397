#include "resources/zeMasterPlugin.h"

#include "resources/zeEffect.h"

namespace
{

const zePluginKind s_Kind = {"/mastereffects/", "CreateMasterEffectFactory",
                             "DestroyMasterEffectFactory",
                             "zeMasterPlugin::Load > Cannot open library: "};

} // namespace

zeMasterEffectFactory::~zeMasterEffectFactory() {}

zeMasterPlugin::zeMasterPlugin(zeText0 path) : zePluginRecord(s_Kind, path) {}

zeMasterPlugin::~zeMasterPlugin() {}

const zePluginKind& zeMasterPlugin::Kind()
{
    return s_Kind;
}

zeMasterEffect* zeNewMasterEffect(zeText0 name, zeMasterPluginsArray& list)
{
    return zeNewPluginObject<zeMasterPlugin>(name, list, "zeNewMasterEffect");
}

bool zeDeleteMasterEffect(zeMasterEffect* object, zeMasterPluginsArray& list)
{
    if (!zePluginObjectIsHeld(list, object))
        return false;
    return zeDeletePluginObject<zeMasterPlugin>(object, object->GetName(), list);
}
