// zeGLManager: the resource through which the system deals with the current
// OpenGL context. It learns the GPU's vendor and the GL version at start-up,
// sets the standard perspective, orthographic and look-at views and keeps the
// viewport and matrices they produce, sets the system's GL state, saves and
// restores GL attributes, matrix stacks and framebuffer bindings around
// foreign drawing, tracks which framebuffer object and read/draw buffers are
// current, and answers questions about float and rectangle textures. It owns
// no GL object and creates no context.
//
// Every operation that calls GL needs a context current on the calling thread
// (the frame loop's). Framebuffer bindings are only recorded until framebuffer
// objects are declared active (SetFrameBufferObjectActive(true), which the
// render manager does at start-up when the driver offers them); from then on
// they are also made in GL.
//
// The header includes no GL header, so it may come before or after any.
#ifndef ZE_RENDER_ZEGLMANAGER_H
#define ZE_RENDER_ZEGLMANAGER_H

#include "foundation/zeText0.h"
#include "render/zeGLMatrix.h"
#include "render/zePlatform.h"
#include "render/zeTexParam.h"
#include "resources/zeResource.h"

// The GPU makers the system tells apart (zeGLManager::GetVendor).
enum zeGPUVendor
{
    ZE_GPU_NVIDIA = 0,
    ZE_GPU_ATI = 1,
    ZE_GPU_INTEL = 2,
    ZE_GPU_OTHER = 3
};

class zeGLManager : public zeResource
{
public:
    // Resource type 13, name and label "glmanager"; texts "undefined",
    // matrices zero, vendor code 0, viewport 1 x 1, framebuffer objects not
    // active.
    zeGLManager();
    ~zeGLManager() override;

    // Queries the GPU and the GL version and logs them; forgets the context
    // and display handles; always true.
    bool Init() override;
    using zeResource::Init;
    // Nothing to release; true.
    bool Finish() override;

    // Vendor code, vendor and renderer texts from GL_VENDOR and GL_RENDERER.
    void QueryGPUVendorString();
    // The vendor code of a GL_VENDOR string: case-sensitive substring tests,
    // "NVIDIA", then "ATI", then "INTEL"; 3 for anything else or null.
    static int VendorCode(const char* vendor);
    // Fills a major or minor version left at 0 from a version text such as
    // "2.1.2 Mesa": the number before the first "." and the one character
    // after it.
    static void ParseVersionText(const zeText0& version, int& major, int& minor);

    int GetVendor() const { return m_Vendor; }
    const zeText0& GetVendorString() const { return m_VendorString; }
    const zeText0& GetRendererString() const { return m_RendererString; }
    const zeText0& GetVersionString() const { return m_VersionString; }
    int GetGLMajorVersion() const { return m_MajorVersion; }
    int GetGLMinorVersion() const { return m_MinorVersion; }

    // A hook for callers after drawing or building; checks nothing, 0.
    int CheckErrors(zeText0 where);

    // Views. The perspective views leave the matrix mode at GL_PROJECTION and
    // do not touch the model-view matrix; the orthographic views leave it at
    // GL_MODELVIEW with an identity model-view matrix.
    // An aspect of 0 means the viewport's own proportion.
    void SetPerspectiveView(int w, int h, double fovy, double aspect, double znear, double zfar);
    // 60 degrees, the window's proportion, 0.01 to 1000.
    void SetDefaultPerspectiveView(int w, int h);
    // A size of 0 x 0 means the render manager's render size, reached
    // through the resource manager (1 x 1 without one).
    void SetOrthographicView(int w, int h, float left, float right, float bottom, float top,
                             float znear, float zfar);
    // One unit wide, centred on the origin, as high as the window's shape
    // gives, -1 to 1 deep.
    void SetDefaultOrthographicView(int w, int h);
    // Multiplies a look-at view onto the stored projection (the view acts
    // first) and loads the result; each call multiplies again.
    void LookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                float upX, float upY, float upZ);

    zeGLMatrixf& GetModelMatrix() { return m_ModelMatrix; }
    zeGLMatrixf& GetProjectionMatrix() { return m_ProjectionMatrix; }
    void SetModelMatrix(const zeGLMatrixf& m) { m_ModelMatrix = m; }
    void SetProjectionMatrix(const zeGLMatrixf& m) { m_ProjectionMatrix = m; }
    const zeGLViewport& GetViewport() const { return m_Viewport; }

    int GetRenderMode();
    int SetRenderMode(int mode);

    // Depth test (GL_LEQUAL), blending and 2D texturing on, polygons filled.
    void SetZelvanGLState();
    // Depth test, blending and 2D texturing off.
    void SetDefaultGLState();
    // GL's initial pixel storage modes (alignments 4, everything else 0).
    void SetDefaultPixelStorageModes();

    // Save and restore pairs; they nest with GL's own stacks and must be
    // balanced by the caller.
    void SaveGLState();
    void RestoreGLState();
    // Push / pop the model-view, projection and texture matrices; both leave
    // the matrix mode at GL_TEXTURE.
    void SaveGLMatrices();
    void RestoreGLMatrices();
    // The viewport and the matrices.
    void SaveView();
    void RestoreView();
    // One level: the current framebuffer, read and draw buffers.
    void SaveFramebuffer();
    void RestoreFramebuffer();

    // Framebuffer tracking.
    void SetFrameBufferObjectActive(bool active) { m_bFBOActive = active; }
    bool IsFrameBufferObjectActive() const { return m_bFBOActive; }
    void SetCurrentFBO(unsigned int fbo);
    unsigned int GetCurrentFBO() const { return m_CurrentFBO; }
    void SetCurrentReadBuffer(int buffer);
    int GetCurrentReadBuffer() const { return m_CurrentReadBuffer; }
    void SetCurrentDrawBuffer(int buffer);
    int GetCurrentDrawBuffer() const { return m_CurrentDrawBuffer; }
    // One level, independent of SaveFramebuffer's; framebuffer objects'
    // Bind and Unbind use it.
    void SaveFBOState();
    void RestoreFBOState();

    // Float and rectangle textures.
    zeTexParam BuildFPTexParam(unsigned int sixteenBits, unsigned short components);
    bool RectTexture(unsigned int target) const;
    bool FPTexture(int format);
    bool MipMapTexture(int filter);

    // Logs the requested size; creates nothing. True when no context is set.
    bool CreateContext(int width, int height);
    zeContextHandle GetContext() const { return m_pContext; }
    void SetContext(zeContextHandle context) { m_pContext = context; }
    zeDisplayHandle GetDisplayServer() const { return m_DisplayServer; }
    zeDisplayHandle GetDisplayScreen() const { return m_DisplayScreen; }
    zeWindowHandle GetDisplayWindow() const { return m_DisplayWindow; }

private:
    // The render manager's render size; false when there is none.
    bool RenderSize(int& width, int& height);

    zeContextHandle m_pContext;
    zeDisplayHandle m_DisplayServer;
    zeDisplayHandle m_DisplayScreen;
    zeWindowHandle m_DisplayWindow;
    int m_Vendor;
    zeText0 m_VendorString;
    zeText0 m_RendererString;
    zeText0 m_VersionString;
    int m_MajorVersion;
    int m_MinorVersion;
    unsigned int m_CurrentFBO;
    int m_CurrentReadBuffer;
    int m_CurrentDrawBuffer;
    unsigned int m_SavedFBOStateFBO;
    int m_SavedFBOStateReadBuffer;
    int m_SavedFBOStateDrawBuffer;
    unsigned int m_SavedFramebufferFBO;
    int m_SavedFramebufferReadBuffer;
    int m_SavedFramebufferDrawBuffer;
    zeGLViewport m_Viewport;
    zeGLMatrixf m_ModelMatrix;
    zeGLMatrixf m_ProjectionMatrix;
    bool m_bFBOActive;
};

#endif
