/*
 * Leads from a plug-in object to its project's managers, and from its parameters to numbers,
 * textures and the GL matrix. The manager lookups go through the object's resource manager and
 * give null when that step fails, so callers have to test the result. Numbers come from
 * zeFrameEvalAt, which zeFramePlace calls for its nine values. zeFrameAddPlacement and
 * zeFramePlace must be given the same three base references, since one defines the parameters that
 * the other reads.
 */
#include "zeEffectFrame.h"

#include <GL/glew.h>

#include "config/zeData.h"
#include "render/zeTexture.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeMathFunction.h"

namespace
{

zeResourceManager* Resources(const zeZelvanObject& object)
{
    // The cast gives null both for no manager and for one of another class, so the callers need a
    // single test.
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
    // A function wins over the plain number, which is read just when there is none.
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
    // The type is tested first because static_cast checks nothing: another kind of datum would be
    // used as a texture.
    if (data.Type() == ZE_DATA_IMAGESAMPLE || data.Type() == ZE_DATA_IMAGESAMPLE_FILTERED)
        return static_cast<zeTexture*>(data.Pointer());
    return nullptr;
}

void zeFrameAddPlacement(zeConfigDefinition* def, int translate, int rotate, int scale)
{
    // Each base takes three consecutive references, so the bases must lie at least 3 apart. Bases
    // 10, 13 and 16 fill 10 to 18; with 10 and 12, translatez and rotatex would share 12.
    def->Add("translatex", ZE_PARAM_TRANSLATEX, translate, zeValue("0.0", "FUNCTION"), "");
    def->Add("translatey", ZE_PARAM_TRANSLATEY, translate + 1, zeValue("0.0", "FUNCTION"), "");
    def->Add("translatez", ZE_PARAM_TRANSLATEZ, translate + 2, zeValue("0.0", "FUNCTION"), "");
    def->Add("rotatex", ZE_PARAM_ROTATEX, rotate, zeValue("0.0", "FUNCTION"), "");
    def->Add("rotatey", ZE_PARAM_ROTATEY, rotate + 1, zeValue("0.0", "FUNCTION"), "");
    def->Add("rotatez", ZE_PARAM_ROTATEZ, rotate + 2, zeValue("0.0", "FUNCTION"), "");
    def->Add("scalex", ZE_PARAM_SCALEX, scale, zeValue("1.0", "FUNCTION"), "");
    def->Add("scaley", ZE_PARAM_SCALEY, scale + 1, zeValue("1.0", "FUNCTION"), "");
    def->Add("scalez", ZE_PARAM_SCALEZ, scale + 2, zeValue("1.0", "FUNCTION"), "");
}

void zeFramePlace(zeConfig& config, double angle, int translate, int rotate, int scale)
{
    auto at = [&](int reference)
    { return static_cast<float>(zeFrameEvalAt(config, zeParamReference(reference), angle)); };
    // GL applies the last call to the vertex first: scale, then z, y and x rotation, then
    // translation. With scale 2 and translation 1, x = 1 lands at 3.
    glTranslatef(at(translate), at(translate + 1), at(translate + 2));
    glRotatef(at(rotate), 1.0f, 0.0f, 0.0f);
    glRotatef(at(rotate + 1), 0.0f, 1.0f, 0.0f);
    glRotatef(at(rotate + 2), 0.0f, 0.0f, 1.0f);
    glScalef(at(scale), at(scale + 1), at(scale + 2));
}
