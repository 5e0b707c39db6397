// The resource manager on a real GL context: the rendering managers created
// in their places and initialised in their order (GL, framebuffer, texture
// with its four predefined textures, render with GLEW, its six render
// textures and its framebuffer object, shader with the built-in render shader
// and the filter index, font with the default font, GUI with the window
// handles), managers of the host's kept in their places, a 3D object drawn
// through the render manager with the built-in render shader, and the GUI's
// information window written with the default font.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeDebug.h"
#include "render/zeFBOManager.h"
#include "render/zeFont.h"
#include "render/zeFontManager.h"
#include "render/zeGLManager.h"
#include "render/zeGeometry.h"
#include "render/zeGuiManager.h"
#include "render/zeModelManager.h"
#include "render/zeObject3D.h"
#include "render/zeRenderManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::TakeLog;

const std::string kRunData = ZE_TEST_RUN_DIR "/data";

std::string S(const zeText0& text)
{
    return std::string(static_cast<const char*>(text), text.Length());
}

// A render manager of the host's: records what its Init was given and which
// managers the resource manager had stored by then.
class HostRender : public zeRenderManager
{
public:
    bool Init(zeRenderManagerMode mode, int screenWidth, int screenHeight, int renderWidth,
              int renderHeight) override
    {
        m_Calls++;
        m_Args = {static_cast<int>(mode), screenWidth, screenHeight, renderWidth, renderHeight};
        zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
        m_bShaderStored = rm != nullptr && rm->GetShaderMan() != nullptr;
        m_bShaderReady =
            m_bShaderStored && static_cast<zeAbstract*>(rm->GetShaderMan())->Initialized();
        return zeRenderManager::Init(mode, screenWidth, screenHeight, renderWidth, renderHeight);
    }

    int m_Calls = 0;
    std::vector<int> m_Args;
    bool m_bShaderStored = false;
    bool m_bShaderReady = true;
};

// A resource of the host's standing in for the shader manager.
class ShaderStandIn : public zeResource
{
public:
    ShaderStandIn()
    {
        SetResourceType(ZE_RESOURCE_SHADER);
        SetName("hostshader");
        SetLabelName("hostshader");
    }
};

class ResourceManagerGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.ok());
        // The application data folder of the run tree: icons and the default
        // font.
        zeDataManager::GetDataDir() = zeText0(kRunData.c_str());
        m_Data = m_Root / "data";
        std::filesystem::create_directories(m_Data);
        TakeLog();
    }
    void TearDown() override { m_Manager.Finish(); }

    bool Init(int mode, int screenWidth, int screenHeight, int renderWidth, int renderHeight)
    {
        return m_Manager.Init("/app", m_Data.c_str(), m_Project, mode, screenWidth, screenHeight,
                              renderWidth, renderHeight,
                              reinterpret_cast<void*>(m_Context.window()), m_Context.display());
    }

    // The lit pixels (any channel above 200) inside x0 <= x < x1, y0 <= y < y1.
    int Bright(int x0, int y0, int x1, int y1)
    {
        const int w = m_Context.width();
        const int h = m_Context.height();
        std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
            {
                const unsigned char* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    count++;
            }
        return count;
    }

    zetest::GLContext m_Context{256, 256};
    zetest::TempDir m_Root;
    std::string m_Data;
    zeConfig m_Project;
    zeResourceManager m_Manager;
};

const char* const kInitSteps[] = {"Debug Man.",  "Net Man.",        "File Man",   "Data Man",
                                  "Filter Man",  "Time Man",        "GL Man",     "FrameBuffer Man",
                                  "Texture Man", "Decoder Manager", "Render Man", "Shader Man",
                                  "Math Man",    "Font Man",        "GUI Man",    "Sound Man",
                                  "Video Man",   "Model Man",       "Script Man"};

} // namespace

TEST_F(ResourceManagerGL, BringsTheRenderingManagersUpInTheirOrder)
{
    ASSERT_TRUE(Init(RENDERMANAGER_MODE_FRAMEBUFFER, 256, 192, 128, 96));

    // Every step initialised or reported missing, in order; none failed.
    std::vector<std::string> steps;
    for (const std::string& line : TakeLog())
    {
        for (const char* step : kInitSteps)
            if (line ==
                    std::string("zeResourceManager::Init > Initializing ") + step + " Resource." ||
                line == std::string("Error! zeResourceManager:: ") + step + " Creation Error.")
                steps.push_back(step);
        EXPECT_EQ(line.find("Initialization Error."), std::string::npos) << line;
        EXPECT_EQ(line.find("No GL context"), std::string::npos) << line;
    }
    EXPECT_EQ(steps, std::vector<std::string>(std::begin(kInitSteps), std::end(kInitSteps)));

    zeGLManager* gl = m_Manager.GetGLMan();
    zeFBManager* fb = m_Manager.GetFBMan();
    zeTextureManager* textures = m_Manager.GetTextureMan();
    zeRenderManager* render = m_Manager.GetRenderMan();
    zeShaderManager* shaders = m_Manager.GetShaderMan();
    zeFontManager* fonts = m_Manager.GetFontMan();
    zeGUIManager* gui = m_Manager.GetGuiMan();
    ze3dModelManager* models = m_Manager.GetModelMan();
    ASSERT_NE(gl, nullptr);
    ASSERT_NE(fb, nullptr);
    ASSERT_NE(textures, nullptr);
    ASSERT_NE(render, nullptr);
    ASSERT_NE(shaders, nullptr);
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(models, nullptr);

    // The GL manager knows the context; the framebuffer manager works on it.
    EXPECT_GE(gl->GetGLMajorVersion(), 2);
    EXPECT_TRUE(gl->IsFrameBufferObjectActive());
    EXPECT_EQ(fb->GetGLManager(), gl);

    // The texture manager's four predefined textures come first, the render
    // manager's six after them: the texture manager was ready before it.
    const char* const names[] = {
        "preview_texture", "default",         "zelvannegro",   "zelvantrans",  "render_texture",
        "screen_texture",  "effects_texture", "final_texture", "left_texture", "right_texture"};
    ASSERT_EQ(textures->GetTextureCount(), 10u);
    for (unsigned int id = 0; id < 10; id++)
    {
        ASSERT_NE(textures->GetTexture(id), nullptr) << id;
        EXPECT_EQ(S(textures->GetTexture(id)->GetName()), names[id]) << id;
    }
    EXPECT_GT(textures->GetTexture(1)->GetWidth(), 1u); // the logo was read
    for (int n = 0; n < ZE_RENDER_TEXTURE_COUNT; n++)
    {
        EXPECT_EQ(render->GetRenderTextureId(n), 4 + n);
        zeTexture* texture = textures->GetTexture(static_cast<unsigned int>(4 + n));
        EXPECT_EQ(texture->GetWidth(), n >= ZE_LEFT_TEXTURE ? 64u : 128u) << n;
        EXPECT_EQ(texture->GetHeight(), 96u) << n;
    }

    // The render manager found its four managers (the shader manager's
    // pointer was stored before its step), the mode, the sizes in the order
    // given and its framebuffer object.
    EXPECT_EQ(render->GetGLManager(), gl);
    EXPECT_EQ(render->GetFBManager(), fb);
    EXPECT_EQ(render->GetTextureManager(), textures);
    EXPECT_EQ(render->GetShaderManager(), shaders);
    EXPECT_EQ(render->GetRenderToTexMode(), RENDERMANAGER_MODE_FRAMEBUFFER);
    EXPECT_EQ(render->ScreenWidth(), 256);
    EXPECT_EQ(render->ScreenHeight(), 192);
    EXPECT_EQ(render->RenderWidth(), 128);
    EXPECT_EQ(render->RenderHeight(), 96);
    EXPECT_TRUE(render->IsRenderToFBOEnabled());
    EXPECT_NE(fb->GetFBO(render->GetRenderFBO()), nullptr);
    double width = 0.0, height = 0.0;
    EXPECT_TRUE(m_Manager.GetScreenSize(width, height));
    EXPECT_EQ(width, 256.0);
    EXPECT_EQ(height, 192.0);

    // The shader manager built its render shader (GLEW was up) and its
    // filter index; the font manager loaded the default font; the GUI manager
    // keeps the host's handles; the model manager knows the textures.
    EXPECT_TRUE(shaders->GetRenderShader()->Initialized());
    EXPECT_GE(shaders->GetRSHPositionIndex(), 0);
    EXPECT_NE(shaders->GetTextureFilterIndex(), nullptr);
    ASSERT_EQ(fonts->GetFonts().Count(), 1u);
    EXPECT_NE(fonts->GetFont(0)->GetRenderer(), nullptr);
    EXPECT_EQ(S(fonts->GetFont(0)->GetName()), kRunData + "/fonts/Tuffy.ttf");
    EXPECT_EQ(gui->GetOpWindowHandle(), reinterpret_cast<void*>(m_Context.window()));
    EXPECT_EQ(gui->GetDisplay(), static_cast<void*>(m_Context.display()));
    EXPECT_EQ(models->GetTextureManager(), textures);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Finish forgets them all; a new Init brings a fresh set up again.
    EXPECT_TRUE(m_Manager.Finish());
    EXPECT_EQ(m_Manager.GetRenderMan(), nullptr);
    EXPECT_EQ(m_Manager.GetGuiMan(), nullptr);
    EXPECT_EQ(m_Manager.GetModelMan(), nullptr);
    EXPECT_FALSE(m_Manager.GetScreenSize(width, height));
    ASSERT_TRUE(Init(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
    ASSERT_NE(m_Manager.GetRenderMan(), nullptr);
    EXPECT_TRUE(static_cast<zeAbstract*>(m_Manager.GetRenderMan())->Initialized());
    EXPECT_EQ(m_Manager.GetTextureMan()->GetTextureCount(), 10u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ResourceManagerGL, HostManagersAreKeptInTheirPlaces)
{
    HostRender* render = new HostRender();
    zeTextureManager* textures = new zeTextureManager();
    ASSERT_TRUE(m_Manager.AddResource(render));
    ASSERT_TRUE(m_Manager.AddResource(textures));
    ASSERT_TRUE(Init(RENDERMANAGER_MODE_NORMAL, 320, 240, 160, 120));

    EXPECT_EQ(m_Manager.GetRenderMan(), render);
    EXPECT_EQ(m_Manager.GetTextureMan(), textures);
    int renders = 0;
    int texturesCount = 0;
    for (int i = 0; i < static_cast<int>(m_Manager.Resources().Count()); i++)
    {
        renders += m_Manager.GetResourceType(i) == ZE_RESOURCE_RENDER ? 1 : 0;
        texturesCount += m_Manager.GetResourceType(i) == ZE_RESOURCE_TEXTURE ? 1 : 0;
    }
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(texturesCount, 1);

    // Initialised once, with the five numbers in the order received, after
    // the shader manager's pointer was stored and before the shader manager
    // itself was initialised.
    EXPECT_EQ(render->m_Calls, 1);
    EXPECT_EQ(render->m_Args, (std::vector<int>{0, 320, 240, 160, 120}));
    EXPECT_TRUE(render->m_bShaderStored);
    EXPECT_FALSE(render->m_bShaderReady);
    EXPECT_EQ(render->GetTextureManager(), textures);
    EXPECT_EQ(textures->GetTextureCount(), 10u);
    EXPECT_EQ(render->GetShaderManager(), m_Manager.GetShaderMan());
}

TEST_F(ResourceManagerGL, RenderDrawsA3DObjectWithTheBuiltInShader)
{
    ASSERT_TRUE(Init(RENDERMANAGER_MODE_NORMAL, 256, 256, 256, 256));
    zeRenderManager* render = m_Manager.GetRenderMan();
    zeTextureManager* textures = m_Manager.GetTextureMan();
    ASSERT_NE(render, nullptr);

    // A 4 x 4 texture of one colour on a plane half the view wide.
    std::vector<unsigned char> texels;
    for (int i = 0; i < 16; i++)
        texels.insert(texels.end(), {255, 160, 0, 255});
    const int id = textures->AddTexture("orange", 4, 4, texels.data(), GL_RGBA, GL_UNSIGNED_BYTE,
                                        ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_GE(id, 0);
    zeTexture* texture = textures->GetTexture(static_cast<unsigned int>(id));
    zeMaterial material;
    material.SetTexture(texture);
    material.SetTextureGLId(static_cast<int>(texture->GetGLId()));
    material.SetLight(zeVector3<float>(0, 0, -1));
    zeMesh plane(zePlaneGeometry(1, 1, 1, 1), material);
    zeCamera3D camera;
    camera = zeGLMatrixf(false);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render->BeginDrawEffect();
    EXPECT_FALSE(render->Render(nullptr, &camera));
    EXPECT_FALSE(render->Render(&plane, nullptr));
    EXPECT_TRUE(render->Render(&plane, &camera));
    render->EndDrawEffect();

    unsigned char rgba[4];
    m_Context.ReadPixel(128, 128, rgba);
    EXPECT_NEAR(rgba[0], 255, 3);
    EXPECT_NEAR(rgba[1], 160, 3);
    EXPECT_NEAR(rgba[2], 0, 3);
    m_Context.ReadPixel(20, 20, rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2], 0);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Without the shader manager's render shader nothing is drawn.
    m_Manager.Finish();
    ShaderStandIn* standIn = new ShaderStandIn();
    ASSERT_TRUE(m_Manager.AddResource(standIn));
    ASSERT_TRUE(Init(RENDERMANAGER_MODE_NORMAL, 256, 256, 256, 256));
    render = m_Manager.GetRenderMan();
    EXPECT_EQ(m_Manager.GetShaderMan(), nullptr);
    EXPECT_EQ(m_Manager.GetResourceByType(ZE_RESOURCE_SHADER), standIn);
    EXPECT_TRUE(static_cast<zeAbstract*>(render)->Initialized());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_FALSE(render->Render(&plane, &camera));
    m_Context.ReadPixel(128, 128, rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2], 0);
    // A render manager that was never initialised has no managers.
    m_Manager.Finish();
    EXPECT_TRUE(m_Manager.AddResource(new zeRenderManager()));
    zeRenderManager* finished = dynamic_cast<zeRenderManager*>(m_Manager.GetResource(0));
    ASSERT_NE(finished, nullptr);
    EXPECT_FALSE(finished->Render(&plane, &camera));
}

TEST_F(ResourceManagerGL, InfoWindowWritesItsLinesWithTheDefaultFont)
{
    ASSERT_TRUE(Init(RENDERMANAGER_MODE_NORMAL, 256, 256, 256, 256));
    zeGUIManager* gui = m_Manager.GetGuiMan();
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(m_Manager.GetFontMan()->GetFont(0)->GetRenderer(), nullptr);

    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 256, 0, 256, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    // Without lines: the grey rectangle only, nothing white.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    zeTextArray none;
    EXPECT_FALSE(gui->DisplayInfoWindow(10, 10, 200, 90, none));
    unsigned char rgba[4];
    m_Context.ReadPixel(150, 50, rgba);
    EXPECT_NEAR(rgba[0], 77, 1);
    EXPECT_EQ(Bright(0, 0, 256, 256), 0);

    // Three lines, 30 units each: white strokes in every line's band, none
    // left of the window.
    glClear(GL_COLOR_BUFFER_BIT);
    zeTextArray lines;
    for (const char* line : {"MMMM", "WWWW", "HHHH"})
        lines.Add(line);
    EXPECT_TRUE(gui->DisplayInfoWindow(10, 10, 200, 90, lines));
    for (int i = 0; i < 3; i++)
    {
        const int base = 10 + 36 * i;
        EXPECT_GT(Bright(10, base, 210, base + 30), 40) << i;
    }
    EXPECT_EQ(Bright(0, 0, 10, 256), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
