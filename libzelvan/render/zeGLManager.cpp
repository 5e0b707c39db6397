/*
 * Keeps the GL state the renderer shares: driver strings and version, the projection matrix and
 * viewport, and the current framebuffer with its read and draw buffers. The view setters compute
 * into m_ProjectionMatrix and then load it into GL, and LookAt builds on what they left there.
 * Matrices and attributes are saved on GL's own stacks, so saves and restores must pair up in
 * nested order, while framebuffer state goes to single member slots that the next save overwrites.
 * Framebuffer changes are always recorded in the members but reach GL only while m_bFBOActive is
 * set. Init and the calls that touch GL need a current context.
 */
#include "render/zeGLManager.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "render/zeDisplay.h"
#include "render/zeRenderManager.h"
#include "resources/zeResourceManager.h"

namespace
{

zeText0 GLString(GLenum name)
{
    // glGetString returns null on an error, which becomes an empty text here.
    const GLubyte* s = glGetString(name);
    return s != nullptr ? zeText0(reinterpret_cast<const char*>(s)) : zeText0();
}

} // namespace

// On false, width and height keep the values the caller put in them.
bool zeGLManager::RenderSize(int& width, int& height)
{
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    zeRenderManager* render = rm != nullptr ? rm->GetRenderMan() : nullptr;
    if (render == nullptr)
        return false;
    width = render->RenderWidth();
    height = render->RenderHeight();
    return true;
}

// Until Init asks the driver, the vendor counts as NVIDIA, which also decides the formats
// BuildFPTexParam picks.
zeGLManager::zeGLManager()
    : m_pContext(nullptr), m_DisplayServer(nullptr), m_DisplayScreen(nullptr),
      m_DisplayWindow(nullptr), m_Vendor(ZE_GPU_NVIDIA), m_VendorString("undefined"),
      m_RendererString("undefined"), m_MajorVersion(0), m_MinorVersion(0), m_CurrentFBO(0),
      m_CurrentReadBuffer(0), m_CurrentDrawBuffer(0), m_SavedFBOStateFBO(0),
      m_SavedFBOStateReadBuffer(0), m_SavedFBOStateDrawBuffer(0), m_SavedFramebufferFBO(0),
      m_SavedFramebufferReadBuffer(0), m_SavedFramebufferDrawBuffer(0), m_Viewport(1.0f, 1.0f),
      m_ModelMatrix(true), m_ProjectionMatrix(true), m_bFBOActive(false)
{
    SetResourceType(ZE_RESOURCE_GL);
    SetName("glmanager");
    SetLabelName("glmanager");
}

zeGLManager::~zeGLManager()
{
    Finish();
}

// Case-sensitive substring tests in a fixed order, the first match deciding: "NVIDIA Corporation"
// gives ZE_GPU_NVIDIA. Null and texts with no match give ZE_GPU_OTHER.
int zeGLManager::VendorCode(const char* vendor)
{
    if (vendor == nullptr)
        return ZE_GPU_OTHER;
    if (std::strstr(vendor, "NVIDIA") != nullptr)
        return ZE_GPU_NVIDIA;
    if (std::strstr(vendor, "ATI") != nullptr)
        return ZE_GPU_ATI;
    if (std::strstr(vendor, "INTEL") != nullptr)
        return ZE_GPU_INTEL;
    return ZE_GPU_OTHER;
}

// A string the driver does not return leaves the member's earlier text, at first "undefined",
// while the vendor code is set in either case.
void zeGLManager::QueryGPUVendorString()
{
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    m_Vendor = VendorCode(vendor);
    if (vendor != nullptr)
        m_VendorString = vendor;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer != nullptr)
        m_RendererString = renderer;
}

// Fills in only the numbers that are still 0, so values GL already reported win. For "2.1.0", atoi
// stops at the first dot and gives major 2, and the single character after that dot gives minor 1.
// Only one digit of the minor number is read; a text without a dot leaves minor at 0.
void zeGLManager::ParseVersionText(const zeText0& version, int& major, int& minor)
{
    const char* text = version;
    const char* dot = std::strchr(text, '.');
    if (major == 0)
        major = std::atoi(text);
    if (minor == 0 && dot != nullptr)
    {
        const char digit[2] = {dot[1], 0};
        minor = std::atoi(digit);
    }
}

bool zeGLManager::Init()
{
    QueryGPUVendorString();

    m_CurrentFBO = 0;
    m_bFBOActive = false;
    m_pContext = nullptr;
    m_DisplayServer = nullptr;
    m_DisplayScreen = nullptr;
    m_DisplayWindow = nullptr;

    m_VersionString = "none";
    m_MajorVersion = 0;
    m_MinorVersion = 0;

    // Zeroed before each query because glGetIntegerv leaves the variable unchanged when it fails.
    // The buffers read here are what a later save and restore will return to if nothing else is
    // selected.
    GLint buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    m_CurrentDrawBuffer = buffer;
    buffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &buffer);
    m_CurrentReadBuffer = buffer;

    m_VersionString = GLString(GL_VERSION);

    // Contexts older than GL 3.0 do not know these two; they stay 0 then.
    GLint number = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &number);
    m_MajorVersion = number;
    number = 0;
    glGetIntegerv(GL_MINOR_VERSION, &number);
    m_MinorVersion = number;
    ParseVersionText(m_VersionString, m_MajorVersion, m_MinorVersion);

    if (ZEDebug2 != nullptr)
    {
        ZEDebug2->Message(zeText0("zeGLManager::Init > GL VERSION: ") + m_VersionString);
        ZEDebug2->Message(zeText0("zeGLManager::Init > GL_MAJOR_VERSION: ") +
                          IntToStr(m_MajorVersion));
        ZEDebug2->Message(zeText0("zeGLManager::Init > GL_MINOR_VERSION: ") +
                          IntToStr(m_MinorVersion));
        ZEDebug2->Message(zeText0("zeGLManager::Init > GPU VENDOR STRING is ") + m_VendorString);
        ZEDebug2->Message(zeText0("zeGLManager::Init > GPU RENDERER STRING is ") +
                          m_RendererString);
    }
    zeAbstract::m_bInitialized = true;
    return true;
}

bool zeGLManager::Finish()
{
    return true;
}

int zeGLManager::CheckErrors(zeText0 where)
{
    (void)where;
    return 0;
}

void zeGLManager::SetPerspectiveView(int w, int h, double fovy, double aspect, double znear,
                                     double zfar)
{
    glViewport(0, 0, w, h);
    m_Viewport = zeGLViewport(static_cast<float>(w), static_cast<float>(h));
    // An aspect of 0 asks for the proportion of the viewport just set, so m_Viewport must be
    // assigned before this test.
    if (aspect == 0.0)
        aspect = m_Viewport.GetProportion();
    m_ProjectionMatrix.MakePerspective(static_cast<float>(fovy), static_cast<float>(aspect),
                                       static_cast<float>(znear), static_cast<float>(zfar));
    // The matrix mode stays at projection on return and the modelview matrix is untouched, unlike
    // in SetOrthographicView.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glLoadMatrixf(m_ProjectionMatrix.GetPointer());
}

void zeGLManager::SetDefaultPerspectiveView(int w, int h)
{
    zeDisplay display(w, h);
    SetPerspectiveView(w, h, 60.0, display.Proportion(), static_cast<double>(0.01f), 1000.0);
}

void zeGLManager::SetOrthographicView(int w, int h, float left, float right, float bottom,
                                      float top, float znear, float zfar)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    m_ProjectionMatrix.MakeOrthographic(left, right, bottom, top, znear, zfar);

    int width = w;
    int height = h;
    // Only when both sizes are 0 is the render size used; a single 0 is passed on as it is. With a
    // render size of 1280 x 720, a call with 0, 0 sets a 1280 x 720 viewport. When there is no
    // render manager or either of its sizes is 0, the viewport becomes 1 x 1.
    if (w == 0 && h == 0)
    {
        width = 0;
        height = 0;
        if (!RenderSize(width, height) || width == 0 || height == 0)
        {
            width = 1;
            height = 1;
        }
    }
    glViewport(0, 0, width, height);
    m_Viewport = zeGLViewport(static_cast<float>(width), static_cast<float>(height));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_ProjectionMatrix.GetPointer());
    // Ends in modelview mode with an identity matrix, so a caller's earlier modelview transform is
    // lost unless it was saved.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void zeGLManager::SetDefaultOrthographicView(int w, int h)
{
    // The view is one unit wide and 1 / p high, centred on the origin: a proportion of 2 gives x
    // from -0.5 to 0.5 and y from -0.25 to 0.25.
    const float p = zeDisplay(w, h).Proportion();
    SetOrthographicView(w, h, -0.5f, 0.5f, -0.5f / p, 0.5f / p, -1.0f, 1.0f);
}

void zeGLManager::LookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                         float centerZ, float upX, float upY, float upZ)
{
    zeGLMatrixf view(false);
    view.MakeLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    // The camera goes into the projection matrix, not the modelview. Each call multiplies onto the
    // current matrix, so a second LookAt adds to the first unless a view setter rebuilds the
    // projection in between.
    m_ProjectionMatrix = view * m_ProjectionMatrix;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glLoadMatrixf(m_ProjectionMatrix.GetPointer());
}

int zeGLManager::GetRenderMode()
{
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode;
}

int zeGLManager::SetRenderMode(int mode)
{
    // glRenderMode returns data about the mode being left, such as the number of hit records after
    // GL_SELECT, not the previous mode.
    return glRenderMode(static_cast<GLenum>(mode));
}

void zeGLManager::SetZelvanGLState()
{
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a fragment at the same depth as the stored one pass, so something drawn later in
    // the same plane still shows.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Not a full inverse of SetZelvanGLState: the depth function and polygon mode stay as they are.
void zeGLManager::SetDefaultGLState()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// The PACK values govern reading pixels back, the UNPACK values uploading them. With an alignment
// of 4 each row starts at a multiple of 4 bytes: a row of 3 RGB byte pixels holds 9 bytes but
// takes 12.
void zeGLManager::SetDefaultPixelStorageModes()
{
    glPixelStorei(GL_PACK_SWAP_BYTES, 0);
    glPixelStorei(GL_PACK_LSB_FIRST, 0);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void zeGLManager::SaveGLState()
{
    SaveFramebuffer();
    // Pushed before the matrices because SaveGLMatrices changes the matrix mode, which is among
    // the attributes saved; RestoreGLState pops it last and so brings the caller's mode back.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    SaveGLMatrices();
}

void zeGLManager::RestoreGLState()
{
    // The framebuffer comes first because the draw buffer restored by glPopAttrib applies to
    // whichever framebuffer is bound at that moment.
    RestoreFramebuffer();
    RestoreGLMatrices();
    glPopAttrib();
}

// Leaves the matrix mode at GL_TEXTURE. The texture stack belongs to the active texture unit, so
// the same unit must be active at the restore. GL guarantees only two entries on the projection
// and texture stacks, which leaves room for one save; deeper nesting depends on the driver.
void zeGLManager::SaveGLMatrices()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
}

// Each mode has its own stack, so the order of the pops here need not mirror the pushes. The mode
// again ends at GL_TEXTURE.
void zeGLManager::RestoreGLMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
}

// Lighter than SaveGLState: the viewport bit covers the viewport and depth range but not the
// matrix mode, so after RestoreView the caller has to select the mode it needs. m_Viewport and
// m_ProjectionMatrix are not part of the save.
void zeGLManager::SaveView()
{
    glPushAttrib(GL_VIEWPORT_BIT);
    SaveGLMatrices();
}

void zeGLManager::RestoreView()
{
    RestoreGLMatrices();
    glPopAttrib();
}

// Uses slots separate from those of SaveFBOState, so one pair can be used inside the other without
// overwriting its values.
void zeGLManager::SaveFramebuffer()
{
    m_SavedFramebufferFBO = m_CurrentFBO;
    m_SavedFramebufferReadBuffer = m_CurrentReadBuffer;
    m_SavedFramebufferDrawBuffer = m_CurrentDrawBuffer;
}

void zeGLManager::RestoreFramebuffer()
{
    m_CurrentFBO = m_SavedFramebufferFBO;
    m_CurrentReadBuffer = m_SavedFramebufferReadBuffer;
    m_CurrentDrawBuffer = m_SavedFramebufferDrawBuffer;
    if (m_bFBOActive)
    {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_CurrentFBO);
        glReadBuffer(static_cast<GLenum>(m_CurrentReadBuffer));
        glDrawBuffer(static_cast<GLenum>(m_CurrentDrawBuffer));
    }
}

// While no FBO is active the name is only remembered, and GL keeps its present binding.
void zeGLManager::SetCurrentFBO(unsigned int fbo)
{
    m_CurrentFBO = fbo;
    if (m_bFBOActive)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
}

void zeGLManager::SetCurrentReadBuffer(int buffer)
{
    m_CurrentReadBuffer = buffer;
    if (m_bFBOActive)
        glReadBuffer(static_cast<GLenum>(buffer));
}

void zeGLManager::SetCurrentDrawBuffer(int buffer)
{
    m_CurrentDrawBuffer = buffer;
    if (m_bFBOActive)
        glDrawBuffer(static_cast<GLenum>(buffer));
}

void zeGLManager::SaveFBOState()
{
    m_SavedFBOStateFBO = m_CurrentFBO;
    m_SavedFBOStateReadBuffer = m_CurrentReadBuffer;
    m_SavedFBOStateDrawBuffer = m_CurrentDrawBuffer;
}

void zeGLManager::RestoreFBOState()
{
    // Binding precedes the buffer selection because GL keeps the read and draw buffers per
    // framebuffer object; in the other order they would be set on the one being left.
    SetCurrentFBO(m_SavedFBOStateFBO);
    SetCurrentReadBuffer(m_SavedFBOStateReadBuffer);
    SetCurrentDrawBuffer(m_SavedFBOStateDrawBuffer);
}

zeTexParam zeGLManager::BuildFPTexParam(unsigned int sixteenBits, unsigned short components)
{
    zeTexParam param = ZE_TEXPARAM_2D_DEFAULT;
    // Rectangle textures have no mipmaps and do not allow repeat wrapping, which the filters and
    // wrap modes below respect.
    param.target = GL_TEXTURE_RECTANGLE;
    param.minFilter = GL_NEAREST;
    param.magFilter = GL_NEAREST;
    param.wrapS = GL_CLAMP_TO_EDGE;
    param.wrapT = GL_CLAMP_TO_EDGE;
    const bool rgba = components == 4;
    const bool half = sixteenBits != 0;
    // The vendor picks the extension family, sixteenBits the precision, and components four
    // channels or one. With sixteenBits 1 and 4 components, NVIDIA gets GL_FLOAT_RGBA16_NV and the
    // others GL_RGBA16F_ARB. Any component count but 4 gives a one-channel format.
    if (m_Vendor == ZE_GPU_NVIDIA)
    {
        if (rgba)
            param.internalFormat = half ? GL_FLOAT_RGBA16_NV : GL_FLOAT_RGBA32_NV;
        else
            param.internalFormat = half ? GL_FLOAT_R16_NV : GL_FLOAT_R32_NV;
    }
    else
    {
        if (rgba)
            param.internalFormat = half ? GL_RGBA16F_ARB : GL_RGBA32F_ARB;
        else
            param.internalFormat = half ? GL_LUMINANCE16F_ARB : GL_LUMINANCE32F_ARB;
    }
    return param;
}

bool zeGLManager::RectTexture(unsigned int target) const
{
    return target == GL_TEXTURE_RECTANGLE;
}

// Covers the eight formats BuildFPTexParam can choose; a format added there needs a case here too.
bool zeGLManager::FPTexture(int format)
{
    switch (format)
    {
        case GL_FLOAT_RGBA16_NV:
        case GL_FLOAT_RGBA32_NV:
        case GL_FLOAT_R16_NV:
        case GL_FLOAT_R32_NV:
        case GL_RGBA16F_ARB:
        case GL_RGBA32F_ARB:
        case GL_LUMINANCE16F_ARB:
        case GL_LUMINANCE32F_ARB:
            return true;
        default:
            return false;
    }
}

// True for the four minification filters that sample mipmap levels; plain GL_NEAREST and GL_LINEAR
// give false.
bool zeGLManager::MipMapTexture(int filter)
{
    return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
           filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

bool zeGLManager::CreateContext(int width, int height)
{
    if (ZEDebug2 != nullptr)
        ZEDebug2->Message(zeText0("zeGLManager::CreateContext > p_width: ") + IntToStr(width) +
                          " p_height: " + IntToStr(height));
    return m_pContext == nullptr;
}
