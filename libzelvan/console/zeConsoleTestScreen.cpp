// The start-up animation a host shows before the project is loaded: 120
// frames on the stepped clock, a grey fading from white to black, the
// default texture on a turning sphere that comes closer, the logo in front.
#include <GL/glew.h>

#include "console/zeConsole.h"
#include "foundation/zeTimer.h"
#include "render/zeGLManager.h"
#include "render/zeGLMatrix.h"
#include "render/zeGeometry.h"
#include "render/zeObject3D.h"
#include "render/zeRenderManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

constexpr int kTestScreenStep = 40;
constexpr float kTestScreenFrames = 120.0f;
constexpr float kPi = 3.14159265f;

// A material of the named texture (the texture manager's answer for an
// unknown name is taken as it is), white, lit from (-1, -1, -1).
zeMaterial Material(zeTextureManager* textures, const char* name)
{
    zeMaterial material;
    const int id = textures->GetTextureZEId(zeText0(name), 0, false);
    const unsigned int index = static_cast<unsigned int>(id);
    material.SetTexture(textures->GetTexture(index));
    material.SetTextureGLId(static_cast<int>(textures->GetGLId(index)));
    material.SetColor(zeVector3<float>(1.0f, 1.0f, 1.0f));
    zeVector3<float> light(-1.0f, -1.0f, -1.0f);
    light.Normalize();
    material.SetLight(light);
    return material;
}

} // namespace

bool zeConsole::TestScreen(const zeDisplay& display)
{
    const int width = display.Resolution().Width();
    const int height = display.Resolution().Height();

    // 1. A resource manager of the console's own, made once; the console's
    // Init releases it and starts the project with a new one.
    if (m_pResources == nullptr)
    {
        m_bExternalResources = 0;
        m_pResources = new zeResourceManager();
        SetResourceManager(m_pResources);
        m_pResources->Init("", "", m_Config, 0, width, height, 320, 240, nullptr, nullptr);
    }

    // 2.
    m_ConsoleState.stepinterval = kTestScreenStep;
    const int32_t now = zeGetTicksAbsoluteStep(m_ConsoleState.stepinterval);
    const float t =
        static_cast<float>(now) / static_cast<float>(kTestScreenStep) / kTestScreenFrames;

    // 3.
    glClearColor(1.0f - t, 1.0f - t, 1.0f - t, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 4.
    if (m_pResources->GetShaderMan() == nullptr || m_pResources->GetGLMan() == nullptr ||
        m_pResources->GetRenderMan() == nullptr || m_pResources->GetTextureMan() == nullptr)
        return false;
    zeGLManager* gl = m_pResources->GetGLMan();
    zeRenderManager* render = m_pResources->GetRenderMan();
    zeTextureManager* textures = m_pResources->GetTextureMan();

    // 5. The sphere.
    {
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        zeMaterial material = Material(textures, "default");
        material.SetWireframeWidth(0.0005f);
        material.SetTexSegments(13.0f, 13.0f);
        material.SetPolygonMode(ZE_POLYGON_FILL);
        const zeSphereGeometry geometry(0.5f, 13, 13, 0.0f, 2.0f * kPi, 0.0f, kPi);
        zeGLMatrixf model(false);
        model.MakeIdentity();
        model.Rotate(t * 360.0f * 0.017453292f, 0.0f, 1.0f, 0.0f);
        model.Translate(0.0f, 0.0f, 0.618f * t - 2.618f);
        zeMesh mesh(geometry, material);
        mesh.SetModelMatrix(model);
        gl->SetDefaultPerspectiveView(width, height);
        zeCamera3D camera;
        camera = gl->GetProjectionMatrix();
        render->Render(&mesh, &camera);
    }

    // 6. The logo.
    {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const zeMaterial material = Material(textures, "zelvantrans");
        const zePlaneGeometry geometry(1.0f, 0.33f, 1, 1);
        zeGLMatrixf model(false);
        model.MakeIdentity();
        model.Scale(1.0f, 1.0f, 1.0f);
        model.Translate(0.0f, 0.0f, 0.0f);
        zeMesh mesh(geometry, material);
        mesh.SetModelMatrix(model);
        gl->SetDefaultOrthographicView(width, height);
        zeCamera3D camera;
        camera = gl->GetProjectionMatrix();
        render->Render(&mesh, &camera);
    }

    // 7.
    return true;
}
