// A render manager on a real GL context, set up by the resource manager: the
// GL, framebuffer, texture and render managers (and a stand-in of the shader
// manager) are added to a resource manager whose Init creates the other
// built-in managers and initialises all of them in their order, with a data
// folder of its own; the render manager's Init takes the mode and the sizes
// from it.
//
// Include after gtest (X11 defines None and Bool).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "config/zeConfig.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace zetest
{

// Stands for the shader manager, which the render manager requires.
class ShaderStandIn : public zeResource
{
public:
    ShaderStandIn()
    {
        SetResourceType(ZE_RESOURCE_SHADER);
        SetName("shadermanager");
        SetLabelName("shadermanager");
    }
};

class RenderRig
{
public:
    // The managers exist from the start; Start gives them to the resource
    // manager, which deletes them at its Finish.
    // The X server may refuse a connection now and then (EAGAIN while it is
    // busy accepting): the context is tried again up to the deadline.
    RenderRig(int width, int height)
        : m_pGL(new zeGLManager()), m_pFB(new zeFBManager()), m_pTextures(new zeTextureManager()),
          m_pRender(new zeRenderManager())
    {
        m_pContext = zetest::MakeGLContext(width, height);
        if (!m_pContext->ok())
            m_pContext.reset();
    }
    ~RenderRig()
    {
        if (m_bStarted)
        {
            m_Resources.Finish();
            return;
        }
        delete m_pRender;
        delete m_pTextures;
        delete m_pFB;
        delete m_pGL;
    }
    RenderRig(const RenderRig&) = delete;
    RenderRig& operator=(const RenderRig&) = delete;

    bool ok() const { return m_pContext != nullptr; }

    // Sets the managers up; whether the render manager's Init succeeded.
    bool Start(zeRenderManagerMode mode, int screenWidth, int screenHeight, int renderWidth,
               int renderHeight)
    {
        std::filesystem::create_directories(DataPath());
        m_Resources.AddResource(m_pGL);
        m_Resources.AddResource(m_pFB);
        m_Resources.AddResource(m_pTextures);
        m_Resources.AddResource(new ShaderStandIn());
        m_Resources.AddResource(m_pRender);
        m_bStarted = true;
        m_Resources.Init(m_Dir.str().c_str(), DataPath().c_str(), m_Project, static_cast<int>(mode),
                         screenWidth, screenHeight, renderWidth, renderHeight, nullptr, nullptr);
        return m_pRender->Initialized();
    }

    zetest::GLContext& Context() { return *m_pContext; }
    zeResourceManager& Resources() { return m_Resources; }
    zeRenderManager* Render() { return m_pRender; }
    zeTextureManager* Textures() { return m_pTextures; }
    zeFBManager* FB() { return m_pFB; }
    zeGLManager* GL() { return m_pGL; }
    std::string DataPath() const { return m_Dir / "data"; }
    std::string Folder() const { return m_Dir.str(); }

    // Predefined render texture n.
    zeTexture* Texture(int n)
    {
        const int id = m_pRender->GetRenderTextureId(n);
        return id < 0 ? nullptr : m_pTextures->GetTexture(static_cast<unsigned int>(id));
    }

private:
    std::unique_ptr<zetest::GLContext> m_pContext;
    zetest::TempDir m_Dir;
    zeConfig m_Project;
    zeResourceManager m_Resources;
    zeGLManager* m_pGL;
    zeFBManager* m_pFB;
    zeTextureManager* m_pTextures;
    zeRenderManager* m_pRender;
    bool m_bStarted = false;
};

} // namespace zetest
