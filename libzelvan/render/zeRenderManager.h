// zeRenderManager: the resource (type 12, "rendermanager") that owns the frame
// pipeline's fixed render targets.
//
// It knows the two sizes of the system, the screen size (the output window)
// and the render size (the size at which effects draw), and the render mode.
// At Init it initialises GLEW, logs the driver's capabilities and makes six
// predefined textures through the texture manager:
//
//   0 "render_texture"  render size        colour target of the render FBO
//   1 "screen_texture"  render size        captures of the frame (SaveScreen,
//                                          screenshots)
//   2 "effects_texture" render size        the frame after the effects
//   3 "final_texture"   render size        the frame after the post-effects,
//                                          drawn to the window at the end
//   4 "left_texture"    half render width  the left-eye pass in stereo
//   5 "right_texture"   half render width  the right-eye pass in stereo
//
// When the driver offers framebuffer objects it also makes one render
// framebuffer object with textures 0 to 3 attached and a depth-stencil
// buffer. Source numbers (drawing, RenderTexGLId) are 0 to 3, destination
// numbers (CopyRenderToTexture) 1 to 5.
//
// Frame copies write into the storage a texture was made with: the copied
// rectangle is the lower-left part of the frame that fits both the render
// size and the texture, so a texture's recorded size always matches its GL
// storage (a half-width stereo texture receives the left half of the frame).
//
// The brackets take the process-wide lock (zeLock) and save and restore the
// GL state around device updates, object updates and effect drawing, so the
// media, OSC and event-list threads stay out of their locked sections while
// they run. Effect brackets are strictly paired: each BeginDrawEffect is
// closed by exactly one EndDrawEffect, and an EndDrawEffect with no open
// effect bracket of the calling thread restores nothing and releases nothing
// (a warning is logged once).
//
// Screenshots and preview shots (zeScreenshot.cpp) write the frame to image
// files. Everything runs on the frame-loop thread with the GL context current.
#ifndef ZE_RENDER_ZERENDERMANAGER_H
#define ZE_RENDER_ZERENDERMANAGER_H

#include <cstdint>
#include <memory>
#include <thread>

#include "foundation/zeLock.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "render/zeDisplay.h"
#include "resources/zeResource.h"

class zeBucketsPool;
class zeCamera3D;
class zeDecoderManager;
class zeEffect;
class zeFBManager;
class zeFrameWriter;
class zeGLManager;
class zeObject3D;
class zeShaderManager;
class zeTexture;
class zeTextureManager;

enum zeRenderManagerMode : int32_t
{
    // Draw straight into the window's framebuffer.
    RENDERMANAGER_MODE_NORMAL = 0,
    // Draw into the render framebuffer object when the driver offers one.
    RENDERMANAGER_MODE_FRAMEBUFFER = 1,
    // Normal drawing; the decoder manager is taken as well.
    RENDERMANAGER_MODE_VDPAU = 2
};

// The predefined render textures by number.
enum zeRenderTexture : int32_t
{
    ZE_RENDER_TEXTURE = 0,
    ZE_SCREEN_TEXTURE = 1,
    ZE_EFFECTS_TEXTURE = 2,
    ZE_FINAL_TEXTURE = 3,
    ZE_LEFT_TEXTURE = 4,
    ZE_RIGHT_TEXTURE = 5
};

const int ZE_RENDER_TEXTURE_COUNT = 6;
// Textures 0 to 3 are attached to the render framebuffer object.
const int ZE_RENDER_FBO_TEXTURE_COUNT = 4;

class zeRenderManager : public zeResource
{
public:
    // Resource type 12, name and label "rendermanager"; no managers, texture
    // ids -1, sizes 0, output resolutions 0 x 0.
    zeRenderManager();
    // Releases what the manager owns; touches no other manager (call Finish
    // first to delete the render framebuffer object).
    ~zeRenderManager() override;

    zeRenderManager(const zeRenderManager&) = delete;
    zeRenderManager& operator=(const zeRenderManager&) = delete;

    using zeResource::Init;
    // Takes the GL, framebuffer, texture and shader managers of the resource
    // manager (false, nothing stored, when one is missing), stores the mode
    // and the sizes, initialises GLEW (false, logged, when it fails), logs the
    // capabilities, makes (or, on a later Init, rebuilds empty at the render
    // size) the six render textures, fills the output configuration's zero
    // resolutions, sets the system's GL state and a perspective view over the
    // screen, and makes the render framebuffer object when the driver offers
    // framebuffer objects. True on success.
    virtual bool Init(zeRenderManagerMode mode, int screenWidth, int screenHeight, int renderWidth,
                      int renderHeight);
    // Deletes the render framebuffer object (whatever the mode) and forgets
    // the managers; true.
    bool Finish() override;

    // ---- Lock and brackets -----------------------------------------------------
    void Lock();
    void Unlock();
    // Hooks around the console's update phases; nothing.
    void BeginUpdate() {}
    void EndUpdate() {}
    // Lock and save the GL state / restore it and unlock.
    void BeginUpdateDevice();
    void EndUpdateDevice();
    void BeginUpdateObject();
    void EndUpdateObject();
    // In framebuffer mode binds the render framebuffer object with the render
    // texture as draw and read buffer and returns true; otherwise false,
    // nothing bound.
    bool BeginDraw();
    // Nothing: the render framebuffer object stays bound until the
    // framebuffer manager unbinds it.
    void EndDraw() {}
    // Locks, saves the GL state, sets a perspective view over the render size
    // (60 degrees, aspect 1, 0.1 to 4000) and clears the screen-saved flag.
    void BeginDrawEffect();
    // Closes the calling thread's innermost effect bracket: restores the GL
    // state and unlocks. Without an open bracket it does nothing.
    void EndDrawEffect();
    // The number of effect brackets open now.
    int DrawEffectDepth() const { return m_DrawEffectDepth; }

    // ---- Frame copies and drawing ------------------------------------------------
    // which 0: texture n over the render size; 1: over the screen size; any
    // other value: false, nothing drawn.
    bool DrawTexture(int which, int n);
    // Texture n (0 to 3) as one quad over width x height, under the lock.
    // False for another number, without a GL manager or without the texture.
    bool DrawTexture(int width, int height, int n);
    // Copies the current frame (the render texture in framebuffer mode, the
    // window's read buffer otherwise) into texture n (1 to 5), into the
    // storage the texture has. False for another number or a missing texture.
    bool CopyRenderToTexture(int n);
    // Copies the frame into the screen texture once per effect bracket.
    void SaveScreen();
    bool IsScreenSaved() const { return m_bScreenSaved; }
    // The GL name of texture n (0 to 3); -1 for any other number.
    int RenderTexGLId(int n);
    bool ValidSourceTexNum(int n) const { return n >= 0 && n <= 3; }
    bool ValidDestTexNum(int n) const { return n >= 1 && n <= 5; }

    // ---- 3D objects ---------------------------------------------------------------
    // Draws the object's tree (children first, depth-first) with the camera
    // through the shader manager's built-in render shader. False, nothing
    // drawn, without the texture, GL or shader manager, for a null object or
    // camera, or while the render shader is not built. Call it inside a
    // drawing bracket.
    bool Render(zeObject3D* object, zeCamera3D* camera);

    // ---- Screenshots (zeScreenshot.cpp) --------------------------------------------
    // Captures the frame into the screen texture and writes it, fitted to the
    // screen size, in the given format (see zeTexture::CreateThumbnail) to
    // folder/name plus the format's extension. An empty folder means the
    // data folder's "zelvan_screenshots"; an empty name or exactly
    // ZE_SCREENSHOT_AUTONAME means "screen_" and the next value of the
    // process-wide screenshot counter (seven digits); any other name is used
    // as it is. The folder is created (one level) when missing. output
    // receives the file's name. True when the file was written, or when there
    // is no screen texture to capture (nothing done). False when the folder
    // cannot be created (output unchanged) or the image could not be written
    // (output empty); both are logged.
    bool Screenshot(zeText0 folder, zeText0& output, const zeText0& format, const zeText0& name);
    // As Screenshot, for the frames of a render: the frame is read back at
    // once and written on the frame writer's thread, every file after the
    // one handed over before it. output receives the name of the file that
    // is written. True also when the picture could not be prepared (logged).
    bool QueueScreenshot(zeText0 folder, zeText0& output, const zeText0& format,
                         const zeText0& name);
    // Returns once every frame that QueueScreenshot handed over is written.
    void FlushScreenshots();
    // Drives a series of four JPEG preview shots, "preview_shot_" and a
    // seven-digit number in the data folder's "previewshots", one per call
    // that comes more than 999 ms after the previous shot (or the start).
    // start begins a series when none runs. True.
    bool PreviewShot(bool start);
    // The value the screenshot counter will give next.
    static int32_t ScreenshotCounter();

    // ---- Sizes, views and modes ----------------------------------------------------
    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }
    int RenderWidth() const { return m_RenderWidth; }
    int RenderHeight() const { return m_RenderHeight; }
    int InterfaceWidth() const { return m_InterfaceWidth; }
    int InterfaceHeight() const { return m_InterfaceHeight; }
    // Height / width; 1 when either is 0.
    float ScreenProportion() const;
    float RenderProportion() const;
    bool RenderResEqualScreenRes() const;
    // The GL viewport and the screen size become width x height, with a
    // perspective view over it.
    void SetView(int width, int height);
    void SetInterfaceView(int width, int height);
    void SetRenderToTexMode(zeRenderManagerMode mode) { m_RenderMode = mode; }
    zeRenderManagerMode GetRenderToTexMode() const { return m_RenderMode; }
    // Framebuffer mode on a driver that offers framebuffer objects.
    bool IsRenderToFBOEnabled() const;
    void SetOutputConfiguration(const zeRenderOutputConfiguration& configuration);
    zeRenderOutputConfiguration& GetOutputConfiguration() { return m_OutputConfiguration; }
    // The pool of recorded frames, owned.
    zeBucketsPool* GetFramesPool() { return m_pFramesPool; }
    // Layers are not implemented: 0, nothing done.
    int CreateLayer(zeEffect* effect);
    void RenderLayer(int layer);

    // ---- Capabilities (GLEW's flags; all absent before Init) ------------------------
    bool MultiTextureSupported() const;
    bool FramebufferObjectSupported() const;
    bool ShadersSupported() const;
    bool IsTextureNonPowerOf2Disabled() const;

    // ---- What the manager holds ------------------------------------------------------
    zeGLManager* GetGLManager() const { return m_pGLManager; }
    zeFBManager* GetFBManager() const { return m_pFBManager; }
    zeTextureManager* GetTextureManager() const { return m_pTextureManager; }
    zeShaderManager* GetShaderManager() const { return m_pShaderManager; }
    zeDecoderManager* GetDecoderManager() const { return m_pDecoderManager; }
    // The texture manager's id of predefined texture n; -1 when not created
    // or n out of range.
    int GetRenderTextureId(int n) const;
    // The slot of texture n (0 to 3) in the render framebuffer object;
    // all bits set when it has none.
    unsigned int GetRenderFBOSlot(int n) const;
    // The framebuffer manager's index of the render framebuffer object; all
    // bits set when there is none.
    unsigned int GetRenderFBO() const { return m_RenderFBO; }

private:
    // The texture manager's texture n; null when there is none.
    zeTexture* RenderTexture(int n);
    // Steps 1 to 5 of a screenshot: the screen texture with the frame copied
    // into it, and the file's path without extension. Null when there is no
    // screen texture (ok true) or the folder cannot be created (ok false,
    // logged).
    zeTexture* CaptureScreenshot(zeText0 folder, const zeText0& name, zeText0& path, bool& ok);
    // Copies the lower-left part of the current read framebuffer that fits
    // both width x height and the texture into the texture's storage.
    void CopyFrameInto(zeTexture* texture, int width, int height);
    // Makes the render framebuffer object with textures 0 to 3.
    void CreateRenderFBO();

    zeTimerAbsolute m_PreviewTimer;
    int32_t m_PreviewShotCounter;
    zeLock m_Lock;
    bool m_bScreenSaved;
    zeTextureManager* m_pTextureManager;
    zeGLManager* m_pGLManager;
    zeFBManager* m_pFBManager;
    zeShaderManager* m_pShaderManager;
    zeDecoderManager* m_pDecoderManager;
    zeRenderOutputConfiguration m_OutputConfiguration;
    zeBucketsPool* m_pFramesPool;
    // Writes the queued screenshots; made with the first of them.
    std::unique_ptr<zeFrameWriter> m_pFrameWriter;
    zeRenderManagerMode m_RenderMode;
    int32_t m_ScreenWidth;
    int32_t m_ScreenHeight;
    int32_t m_RenderWidth;
    int32_t m_RenderHeight;
    int32_t m_InterfaceWidth;
    int32_t m_InterfaceHeight;
    int32_t m_TextureIds[ZE_RENDER_TEXTURE_COUNT];
    uint32_t m_FBOSlots[ZE_RENDER_FBO_TEXTURE_COUNT];
    uint32_t m_RenderFBO;
    // Open effect brackets and the thread that opened them (changed only
    // while the lock is held).
    int32_t m_DrawEffectDepth;
    std::thread::id m_DrawEffectThread;
    bool m_bUnpairedWarned;
};

// The screenshot name that asks for a counter name instead.
extern const char* const ZE_SCREENSHOT_AUTONAME;

#endif
