#include "zeEffectFrame.h"

#include "config/zeData.h"
#include "render/zeTexture.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeMathFunction.h"

namespace
{

zeResourceManager* Resources(const zeZelvanObject& object)
{
    return dynamic_cast<zeResourceManager*>(object.GetResourceManager());
}

} // namespace

zeRenderManager* zeFrameRenderManager(const zeZelvanObject& object)
{
    zeResourceManager* resources = Resources(object);
    return resources != nullptr ? resources->GetRenderMan() : nullptr;
}

zeGLManager* zeFrameGLManager(const zeZelvanObject& object)
{
    zeResourceManager* resources = Resources(object);
    return resources != nullptr ? resources->GetGLMan() : nullptr;
}

double zeFrameEvalAt(const zeData& data, double angle)
{
    zeMathFunction* fun = data.Fun();
    if (fun != nullptr)
        return fun->Eval(angle);
    return data.Double();
}

double zeFrameEvalAt(zeConfig& config, zeParamReference reference, double angle)
{
    return zeFrameEvalAt(config[reference].GetData(), angle);
}

zeTexture* zeFrameTexture(zeConfig& config, zeParamReference reference)
{
    zeData& data = config[reference].GetData();
    if (data.Type() == ZE_DATA_IMAGESAMPLE || data.Type() == ZE_DATA_IMAGESAMPLE_FILTERED)
        return static_cast<zeTexture*>(data.Pointer());
    return nullptr;
}
