/*
 * Ties the GL, framebuffer, texture and shader managers together into one place for frame drawing:
 * it owns the render textures' ids, one framebuffer object that the first of them are attached to,
 * and the lock that guards drawing. Init must succeed before drawing and Finish ends use; in
 * between, threads enclose their GL work in Begin/End pairs, which hold the lock and save and
 * restore the GL state. Frames are copied from the framebuffer into a render texture and drawn
 * back as a quad. Render mode and driver support together decide whether the framebuffer object or
 * the window is the source.
 */
#include "render/zeRenderManager.h"

#include <GL/glew.h>

#include <algorithm>

#include "foundation/zeDebug.h"
#include "media/zeBucketsPool.h"
#include "render/zeFBO.h"
#include "render/zeFBOManager.h"
#include "render/zeFrameWriter.h"
#include "render/zeGLManager.h"
#include "render/zeRender3D.h"
#include "render/zeRenderCaps.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Indexed by render texture number, so the order here has to follow the numbering that
// m_TextureIds uses.
const char* const kTextureNames[ZE_RENDER_TEXTURE_COUNT] = {"render_texture",  "screen_texture",
                                                            "effects_texture", "final_texture",
                                                            "left_texture",    "right_texture"};

// The perspective every bracket and view sets.
const double kFovy = 60.0;
const double kAspect = 1.0;
const double kNear = 0.1;
const double kFar = 4000.0;

// A built-in manager of the resource manager: its typed pointer, or else the
// first resource of its type that a host added in its place.
template <class T>
T* ManagerOf(zeResourceManager* rm, T* typed, zeResourceType type)
{
    // The typed pointer wins whenever it is set. The fallback gives null when the first resource
    // of that type is of another class, which Init then treats as a missing manager.
    if (typed != nullptr || rm == nullptr)
        return typed;
    return dynamic_cast<T*>(rm->GetResourceByType(type));
}

} // namespace

zeRenderManager::zeRenderManager()
    : m_PreviewShotCounter(0), m_bScreenSaved(false), m_pTextureManager(nullptr),
      m_pGLManager(nullptr), m_pFBManager(nullptr), m_pShaderManager(nullptr),
      m_pDecoderManager(nullptr), m_pFramesPool(new zeBucketsPool()),
      m_RenderMode(RENDERMANAGER_MODE_NORMAL), m_ScreenWidth(0), m_ScreenHeight(0),
      m_RenderWidth(0), m_RenderHeight(0), m_InterfaceWidth(0), m_InterfaceHeight(0),
      m_RenderFBO(ZE_FBO_NONE), m_DrawEffectDepth(0), m_bUnpairedWarned(false)
{
    SetResourceType(ZE_RESOURCE_RENDER);
    SetName("rendermanager");
    SetLabelName("rendermanager");
    // -1 marks a texture that has not been made and ZE_FBO_NONE a slot that is not attached;
    // RenderTexture and Init rely on these marks.
    for (int32_t& id : m_TextureIds)
        id = -1;
    for (uint32_t& slot : m_FBOSlots)
        slot = ZE_FBO_NONE;
    m_OutputConfiguration.m_OutputMode = 0;
    // A width or height of 0 means "not chosen" and is filled in by Init.
    m_OutputConfiguration.m_RenderResolution = zeResolution{0, 0, 1.0f};
    m_OutputConfiguration.m_OutputResolution = zeResolution{0, 0, 1.0f};
}

zeRenderManager::~zeRenderManager()
{
    // The frames still waiting are written before the writer goes.
    m_pFrameWriter.reset();
    delete m_pFramesPool;
}

// ---- Life ----------------------------------------------------------------------

bool zeRenderManager::Init(zeRenderManagerMode mode, int screenWidth, int screenHeight,
                           int renderWidth, int renderHeight)
{
    // 1. The managers this one is built on.
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    // The managers are gathered in locals and stored only once all are found, so a failure at this
    // step leaves the members as they were. A failure of GLEW further down comes after the
    // managers, mode and sizes have been stored.
    zeGLManager* gl = nullptr;
    zeFBManager* fb = nullptr;
    zeTextureManager* textures = nullptr;
    zeShaderManager* shaders = nullptr;
    bool haveShaders = false;
    if (rm != nullptr)
    {
        gl = ManagerOf(rm, rm->GetGLMan(), ZE_RESOURCE_GL);
        fb = ManagerOf(rm, rm->GetFBMan(), ZE_RESOURCE_FRAMEBUFFER);
        textures = ManagerOf(rm, rm->GetTextureMan(), ZE_RESOURCE_TEXTURE);
        shaders = rm->GetShaderMan();
        // Any resource of the shader type satisfies Init, but only the typed manager is stored.
        // With a substitute, Init can succeed while m_pShaderManager stays null, and Render then
        // returns false.
        haveShaders = shaders != nullptr || rm->GetResourceByType(ZE_RESOURCE_SHADER) != nullptr;
    }
    if (gl == nullptr || fb == nullptr || textures == nullptr || !haveShaders)
        return false;
    m_pGLManager = gl;
    m_pFBManager = fb;
    m_pTextureManager = textures;
    m_pShaderManager = shaders;

    // 2., 3. Mode and sizes.
    m_RenderMode = mode;
    m_ScreenWidth = screenWidth;
    m_ScreenHeight = screenHeight;
    m_RenderWidth = renderWidth;
    m_RenderHeight = renderHeight;
    zeLogMessage(zeText0("zeRenderManager::Init > Setting Render Manager Mode to:") +
                 IntToStr(static_cast<int>(mode)));
    zeLogMessage(zeText0("zeRenderManager::Init > Setting Render Manager for Render: ") +
                 IntToStr(renderWidth) + "x" + IntToStr(renderHeight) +
                 " for Screen: " + IntToStr(screenWidth) + "x" + IntToStr(screenHeight));

    // 4. The decoder manager, in mode 2 only.
    m_pDecoderManager = nullptr;
    if (mode == RENDERMANAGER_MODE_VDPAU)
    {
        // rm cannot be null here, because without it gl would be null and Init would have returned
        // already. A missing decoder manager is not an error.
        m_pDecoderManager = rm->GetDecoderMan();
        if (m_pDecoderManager != nullptr)
            zeLogMessage("zeRenderManager::Init > Decoder Manager Acquired.");
    }

    // 5., 6. GLEW and the driver's capabilities.
    if (!zeRenderCaps::InitGLEW())
        return false;
    zeRenderCaps::LogCapabilities();

    // 7. The render textures: made at their table sizes, or rebuilt empty at
    // the render size when they exist.
    for (int n = 0; n < ZE_RENDER_TEXTURE_COUNT; n++)
    {
        zeTexture* texture = RenderTexture(n);
        if (texture != nullptr)
        {
            texture->BuildEmpty(static_cast<unsigned int>(renderWidth),
                                static_cast<unsigned int>(renderHeight));
            continue;
        }
        // Textures from ZE_LEFT_TEXTURE on are made at half the render width and full height. The
        // division drops the remainder, so 1921 gives 960.
        const int width = n >= ZE_LEFT_TEXTURE ? renderWidth / 2 : renderWidth;
        m_TextureIds[n] = m_pTextureManager->AddTexture(
            kTextureNames[n], static_cast<unsigned int>(width),
            static_cast<unsigned int>(renderHeight), ZE_TEXPARAM_2D_DEFAULT);
    }

    // 8. Output resolutions left at 0 take the render and the screen size.
    zeResolution& render = m_OutputConfiguration.m_RenderResolution;
    // Each field is filled on its own: an output set to 1280 x 0 on a 1920 x 1080 screen becomes
    // 1280 x 1080.
    zeResolution& output = m_OutputConfiguration.m_OutputResolution;
    if (render.m_Width == 0)
        render.m_Width = renderWidth;
    if (render.m_Height == 0)
        render.m_Height = renderHeight;
    if (output.m_Width == 0)
        output.m_Width = screenWidth;
    if (output.m_Height == 0)
        output.m_Height = screenHeight;

    // 9. The system's GL state and a view over the screen.
    m_pGLManager->SetZelvanGLState();
    m_pGLManager->SetPerspectiveView(screenWidth, screenHeight, kFovy, kAspect, kNear, kFar);

    // 10. The render framebuffer object.
    if (zeRenderCaps::FramebufferObjectSupported())
        CreateRenderFBO();
    else
        zeLogMessage("zeRenderManager::Init > Framebuffer objects unavailable.");

    zeAbstract::m_bInitialized = true;
    return true;
}

// Makes one framebuffer object and attaches the first ZE_RENDER_FBO_TEXTURE_COUNT render textures
// to it, each in its own slot. Init calls this in any mode when the driver supports it; the mode
// matters only later, in IsRenderToFBOEnabled. The textures must exist already, as their sizes and
// GL names are passed on.
void zeRenderManager::CreateRenderFBO()
{
    m_pGLManager->SetFrameBufferObjectActive(true);
    zeLogMessage(
        "zeRenderManager::Init > Using framebuffer_object: creating one fbo per predefined "
        "textures (4). ");
    m_RenderFBO = m_pFBManager->CreateFBO();
    zeFBO* fbo = m_pFBManager->GetFBO(m_RenderFBO);
    if (fbo == nullptr)
        return;
    for (int n = 0; n < ZE_RENDER_FBO_TEXTURE_COUNT; n++)
    {
        // Cleared first, so that a texture skipped below does not keep a slot from an earlier
        // framebuffer object.
        m_FBOSlots[n] = ZE_FBO_NONE;
        zeTexture* texture = RenderTexture(n);
        if (texture == nullptr)
            continue;
        // The texture's own size: it is the render size cut to the texture
        // sizing rule, and the depth-stencil buffer takes the same.
        unsigned int slot = ZE_FBO_NONE;
        const unsigned int status =
            fbo->AddTexture(texture->GetWidth(), texture->GetHeight(), texture->GetTexParam(),
                            texture->GetGLId(), slot);
        // An attachment that leaves the object incomplete is passed over: its slot stays
        // ZE_FBO_NONE and the texture is not told of the object. The remaining textures are still
        // tried.
        if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
            continue;
        m_FBOSlots[n] = slot;
        texture->SetFBO(fbo);
        texture->SetFBOAttachPoint(slot);
    }
    fbo->AddDepthStencilBuffer();
}

// Waiting screenshots are flushed and the framebuffer object is deleted while the managers are
// still at hand; only then are the pointers dropped. m_TextureIds keeps its values, so that a
// later Init can find the textures and rebuild them instead of adding new ones. With the pointers
// null, drawing calls return false.
bool zeRenderManager::Finish()
{
    FlushScreenshots();
    if (m_pFBManager != nullptr && m_RenderFBO != ZE_FBO_NONE)
        m_pFBManager->DeleteFBO(m_RenderFBO);
    m_RenderFBO = ZE_FBO_NONE;
    for (uint32_t& slot : m_FBOSlots)
        slot = ZE_FBO_NONE;
    m_pGLManager = nullptr;
    m_pFBManager = nullptr;
    m_pTextureManager = nullptr;
    zeAbstract::m_bInitialized = false;
    return true;
}

// ---- Lock and brackets ------------------------------------------------------------

void zeRenderManager::Lock()
{
    m_Lock.Lock();
}

void zeRenderManager::Unlock()
{
    m_Lock.Unlock();
}

void zeRenderManager::BeginUpdateDevice()
{
    // The lock is taken before the state is saved and released after it is restored, so that
    // another thread using these brackets cannot change the GL state in between. After Finish the
    // pair only locks and unlocks.
    m_Lock.Lock();
    if (m_pGLManager != nullptr)
        m_pGLManager->SaveGLState();
}

void zeRenderManager::EndUpdateDevice()
{
    if (m_pGLManager != nullptr)
        m_pGLManager->RestoreGLState();
    m_Lock.Unlock();
}

void zeRenderManager::BeginUpdateObject()
{
    m_Lock.Lock();
    if (m_pGLManager != nullptr)
        m_pGLManager->SaveGLState();
}

void zeRenderManager::EndUpdateObject()
{
    if (m_pGLManager != nullptr)
        m_pGLManager->RestoreGLState();
    m_Lock.Unlock();
}

bool zeRenderManager::BeginDraw()
{
    // Takes no lock itself. False means that no framebuffer object was bound; after true it stays
    // bound, and unbinding it is left to the caller.
    if (!IsRenderToFBOEnabled() || m_pFBManager == nullptr)
        return false;
    if (!m_pFBManager->BindFBO(m_RenderFBO, m_FBOSlots[ZE_RENDER_TEXTURE]))
        return false;
    // The render texture is the read buffer too, so that the buffers recorded
    // while the object is bound (by brackets and frame copies, which restore
    // them) are buffers of this object, not the window's.
    m_pFBManager->SetReadTexture(m_FBOSlots[ZE_RENDER_TEXTURE]);
    return true;
}

// Keeps the lock until the matching EndDrawEffect. The brackets may nest on one thread, which the
// depth counts, and the thread's id lets EndDrawEffect recognise its owner.
void zeRenderManager::BeginDrawEffect()
{
    m_Lock.Lock();
    m_DrawEffectDepth++;
    m_DrawEffectThread = std::this_thread::get_id();
    if (m_pGLManager != nullptr)
    {
        m_pGLManager->SaveGLState();
        m_pGLManager->SetPerspectiveView(m_RenderWidth, m_RenderHeight, kFovy, kAspect, kNear,
                                         kFar);
    }
    // Lets the next SaveScreen take a fresh copy for this effect.
    m_bScreenSaved = false;
}

void zeRenderManager::EndDrawEffect()
{
    // Taken first so that the depth is read under the lock: the thread that
    // holds the brackets takes it again at once, any other waits for them.
    m_Lock.Lock();
    if (m_DrawEffectDepth <= 0 || m_DrawEffectThread != std::this_thread::get_id())
    {
        // The flag is read and set under the lock, so the warning appears once however many
        // threads make the mistake.
        if (!m_bUnpairedWarned)
        {
            m_bUnpairedWarned = true;
            zeLogWarning(
                "zeRenderManager::EndDrawEffect > no effect drawing is open; call ignored.");
        }
        // Gives back only the lock taken in this call, since there is no matching Begin whose lock
        // could be released.
        m_Lock.Unlock();
        return;
    }
    // The state is restored while the lock is still held, before another thread can begin drawing.
    if (m_pGLManager != nullptr)
        m_pGLManager->RestoreGLState();
    if (--m_DrawEffectDepth == 0)
        m_DrawEffectThread = std::thread::id();
    // The first unlock undoes the one at the top of this method, the second the one from
    // BeginDrawEffect. For a single bracket the lock count goes 1 after Begin, 2 on entry here,
    // then 1 and 0.
    m_Lock.Unlock();
    m_Lock.Unlock();
}

// ---- Frame copies and drawing ---------------------------------------------------

zeTexture* zeRenderManager::RenderTexture(int n)
{
    // Null covers a number out of range, a texture not yet made and the time after Finish, so
    // callers need just one test.
    if (n < 0 || n >= ZE_RENDER_TEXTURE_COUNT || m_TextureIds[n] < 0 ||
        m_pTextureManager == nullptr)
        return nullptr;
    return m_pTextureManager->GetTexture(static_cast<unsigned int>(m_TextureIds[n]));
}

int zeRenderManager::GetRenderTextureId(int n) const
{
    if (n < 0 || n >= ZE_RENDER_TEXTURE_COUNT)
        return -1;
    return m_TextureIds[n];
}

unsigned int zeRenderManager::GetRenderFBOSlot(int n) const
{
    if (n < 0 || n >= ZE_RENDER_FBO_TEXTURE_COUNT)
        return ZE_FBO_NONE;
    return m_FBOSlots[n];
}

bool zeRenderManager::DrawTexture(int which, int n)
{
    // 0 draws at the render size and 1 at the screen size; other values draw nothing and return
    // false.
    if (which == 0)
        return DrawTexture(m_RenderWidth, m_RenderHeight, n);
    if (which == 1)
        return DrawTexture(m_ScreenWidth, m_ScreenHeight, n);
    return false;
}

bool zeRenderManager::DrawTexture(int width, int height, int n)
{
    // All checks come before the lock is taken, so the early returns have nothing to release.
    if (!ValidSourceTexNum(n) || m_pGLManager == nullptr)
        return false;
    zeTexture* texture = RenderTexture(n);
    if (texture == nullptr)
        return false;

    m_Lock.Lock();
    m_pGLManager->SaveGLState();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // One unit is one pixel with the origin at the bottom left, the corner where texture
    // coordinates also start, so the copy is not turned upside down.
    m_pGLManager->SetOrthographicView(width, height, 0.0f, w, 0.0f, h, -1.0f, 1.0f);
    // A copy of a whole frame: whatever depth and colour the frame holds,
    // every texel lands as it is.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // The fixed pipeline's default texture mode multiplies texels by the current colour, and white
    // leaves them unchanged.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // A modelview matrix left from earlier drawing would move or scale the quad.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // The quad samples only up to these coordinates, leaving out texels beyond them. With s =
    // 0.625, a texture 2048 wide contributes its first 1280 columns.
    const float s = texture->GetMaxCoordS();
    const float t = texture->GetMaxCoordT();
    glBindTexture(GL_TEXTURE_2D, texture->GetGLId());
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(s, 0.0f);
    glVertex2f(w, 0.0f);
    glTexCoord2f(s, t);
    glVertex2f(w, h);
    glTexCoord2f(0.0f, t);
    glVertex2f(0.0f, h);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);

    m_pGLManager->RestoreGLState();
    m_Lock.Unlock();
    return true;
}

void zeRenderManager::CopyFrameInto(zeTexture* texture, int width, int height)
{
    // GL rejects the whole copy if the rectangle reaches outside the texture, so it is cut to fit:
    // a 1920 x 1080 frame going into a 1024 x 1024 texture copies 1024 x 1024 from the lower left
    // corner.
    const int w = std::min(width, static_cast<int>(texture->GetWidth()));
    const int h = std::min(height, static_cast<int>(texture->GetHeight()));
    if (w <= 0 || h <= 0)
        return;
    // Leaves no texture bound afterwards, so a caller's own 2D binding has to be made again.
    glBindTexture(GL_TEXTURE_2D, texture->GetGLId());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool zeRenderManager::CopyRenderToTexture(int n)
{
    if (!ValidDestTexNum(n))
        return false;
    zeTexture* texture = RenderTexture(n);
    if (texture == nullptr)
        return false;

    // Decided once, so that the release after the copy follows the same branch as the binding
    // before it.
    const bool fbo = IsRenderToFBOEnabled() && m_pFBManager != nullptr;
    bool bound = false;
    if (fbo)
    {
        bound = m_pFBManager->BindFBO(m_RenderFBO);
        // glCopyTexSubImage2D reads from the current read buffer, so the render texture has to be
        // selected before the copy.
        if (bound)
            m_pFBManager->SetReadTexture(m_FBOSlots[ZE_RENDER_TEXTURE]);
    }
    else if (m_pFBManager != nullptr)
    {
        m_pFBManager->BindScreenFB();
    }

    CopyFrameInto(texture, m_RenderWidth, m_RenderHeight);

    if (fbo)
    {
        // Unbinds only what was bound here, which keeps the framebuffer manager's bind and unbind
        // calls paired.
        if (bound)
            m_pFBManager->UnbindFBO();
    }
    else if (m_pFBManager != nullptr)
    {
        m_pFBManager->UnbindScreenFB();
    }
    return true;
}

void zeRenderManager::SaveScreen()
{
    // Repeated calls within one effect cost nothing: the first copies the frame into the screen
    // texture, and the later ones return here until BeginDrawEffect clears the flag.
    if (m_bScreenSaved)
        return;
    CopyRenderToTexture(ZE_SCREEN_TEXTURE);
    m_bScreenSaved = true;
}

int zeRenderManager::RenderTexGLId(int n)
{
    if (!ValidSourceTexNum(n) || m_pTextureManager == nullptr)
        return -1;
    return static_cast<int>(m_pTextureManager->GetGLId(static_cast<unsigned int>(m_TextureIds[n])));
}

// ---- 3D objects -------------------------------------------------------------------

bool zeRenderManager::Render(zeObject3D* object, zeCamera3D* camera)
{
    if (m_pTextureManager == nullptr || m_pGLManager == nullptr || m_pShaderManager == nullptr)
        return false;
    // A short-lived adapter that only borrows the shader manager, so building one for every call
    // is cheap.
    zeRender3DRenderShader shader(m_pShaderManager);
    return zeRender3D::Render(object, camera, &shader);
}

// ---- Sizes, views and modes -------------------------------------------------------

float zeRenderManager::ScreenProportion() const
{
    // Height over width, the inverse of the usual aspect ratio: 1920 x 1080 gives 0.5625. A size
    // not yet set gives 1, which also avoids dividing by zero.
    if (m_ScreenWidth == 0 || m_ScreenHeight == 0)
        return 1.0f;
    return static_cast<float>(m_ScreenHeight) / static_cast<float>(m_ScreenWidth);
}

float zeRenderManager::RenderProportion() const
{
    if (m_RenderWidth == 0 || m_RenderHeight == 0)
        return 1.0f;
    return static_cast<float>(m_RenderHeight) / static_cast<float>(m_RenderWidth);
}

bool zeRenderManager::RenderResEqualScreenRes() const
{
    return m_RenderWidth == m_ScreenWidth && m_RenderHeight == m_ScreenHeight;
}

void zeRenderManager::SetView(int width, int height)
{
    // Calls GL directly, so it needs the current context. The new size becomes the screen size,
    // which ScreenProportion and DrawTexture with which = 1 then use; the render size and the
    // textures stay as they are.
    glViewport(0, 0, width, height);
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (m_pGLManager != nullptr)
        m_pGLManager->SetPerspectiveView(width, height, kFovy, kAspect, kNear, kFar);
}

void zeRenderManager::SetInterfaceView(int width, int height)
{
    // Only recorded; the GL viewport and projection are not touched.
    m_InterfaceWidth = width;
    m_InterfaceHeight = height;
}

bool zeRenderManager::IsRenderToFBOEnabled() const
{
    // Both conditions are needed. Before GLEW is initialised the extension reads as absent, so the
    // answer is false even in framebuffer mode.
    return m_RenderMode == RENDERMANAGER_MODE_FRAMEBUFFER &&
           zeRenderCaps::FramebufferObjectSupported();
}

void zeRenderManager::SetOutputConfiguration(const zeRenderOutputConfiguration& configuration)
{
    // Replaces the whole configuration. Zero sizes are stored as they come and are filled in only
    // by Init.
    m_OutputConfiguration = configuration;
}

int zeRenderManager::CreateLayer(zeEffect* effect)
{
    (void)effect;
    return 0;
}

void zeRenderManager::RenderLayer(int layer)
{
    (void)layer;
}

// ---- Capabilities -----------------------------------------------------------------

bool zeRenderManager::MultiTextureSupported() const
{
    // This query and the three below depend on GLEW's flags alone and not on this object's state,
    // so they answer the same before Init and after Finish once GLEW is running.
    return zeRenderCaps::MultiTextureSupported();
}

bool zeRenderManager::FramebufferObjectSupported() const
{
    return zeRenderCaps::FramebufferObjectSupported();
}

bool zeRenderManager::ShadersSupported() const
{
    return zeRenderCaps::ShadersSupported();
}

bool zeRenderManager::IsTextureNonPowerOf2Disabled() const
{
    return zeRenderCaps::IsTextureNonPowerOf2Disabled();
}
