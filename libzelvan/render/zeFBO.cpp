/*
 * Manages a framebuffer object that draws into textures supplied by the caller. While no texture
 * has been counted, the one being attached sets the target, format and size; after that, others
 * must match. Binding goes through the GL manager, which saves the framebuffer state before and
 * restores it after each change. Init must come first, and a texture must be attached before
 * AddDepthStencilBuffer, which takes its size from it. Finish deletes the framebuffer and the
 * depth-stencil texture, but not the caller's colour textures.
 */
#include "render/zeFBO.h"

#include <GL/glew.h>

#include "render/zeGLManager.h"

zeFBO::zeFBO()
    : m_pGLManager(nullptr), m_FBO(0), m_Target(0), m_InternalFormat(0), m_Width(0), m_Height(0),
      m_bHasDepthBuffer(false), m_bHasStencilBuffer(false), m_DepthStencilTexture(0),
      m_AttachmentCount(0), m_ColorTextures(ZE_FBO_MAX_SLOTS, 0u),
      m_AttachPoints(ZE_FBO_MAX_SLOTS, 0u)
{
}

zeFBO::~zeFBO()
{
    Finish();
}

bool zeFBO::Init(zeGLManager* glManager)
{
    m_pGLManager = glManager;
    // GLEW entry points are null until loaded, and calling one would crash. Without them the
    // constructor's m_FBO of 0 remains, which Attach and AddDepthStencilBuffer check for.
    if (glGenFramebuffersEXT != nullptr)
        glGenFramebuffersEXT(1, &m_FBO);
    else
        zeLogError("zeFBO::Init > framebuffer objects are not available (GLEW not initialised)");
    m_bHasDepthBuffer = false;
    m_bHasStencilBuffer = false;
    m_Width = 0;
    m_Height = 0;
    m_AttachmentCount = 0;
    // The attachment constants are consecutive, so slot 2 maps to GL_COLOR_ATTACHMENT2_EXT.
    for (unsigned int i = 0; i < ZE_FBO_MAX_SLOTS; i++)
        m_AttachPoints[i] = GL_COLOR_ATTACHMENT0_EXT + i;
    if (glManager == nullptr)
        return false;
    zeAbstract::Init();
    return true;
}

// Can run more than once, as the destructor calls it again after an explicit Finish: cleared names
// and flags make the second pass skip the deletions. The deletions need the GL context to be
// current.
bool zeFBO::Finish()
{
    // Both flags are set together by AddDepthStencilBuffer, since one texture holds both.
    if (m_bHasDepthBuffer && m_bHasStencilBuffer)
    {
        glDeleteTextures(1, &m_DepthStencilTexture);
        m_DepthStencilTexture = 0;
        m_bHasDepthBuffer = false;
        m_bHasStencilBuffer = false;
    }
    if (m_FBO != 0)
    {
        glDeleteFramebuffersEXT(1, &m_FBO);
        m_FBO = 0;
    }
    zeAbstract::Finish();
    return true;
}

// Pair each call with Unbind, which brings back the state saved here. Without a manager both do
// nothing.
void zeFBO::Bind()
{
    if (m_pGLManager == nullptr)
        return;
    m_pGLManager->SaveFBOState();
    m_pGLManager->SetCurrentFBO(m_FBO);
}

void zeFBO::Unbind()
{
    if (m_pGLManager != nullptr)
        m_pGLManager->RestoreFBOState();
}

bool zeFBO::IsValidTexture(unsigned int width, unsigned int height, const zeTexParam& param) const
{
    // With nothing counted yet there is no format or size to compare with, so any texture fits.
    if (m_AttachmentCount == 0)
        return true;
    return param.target == m_Target && param.internalFormat == m_InternalFormat &&
           width == m_Width && height == m_Height;
}

// Shared by AddTexture and AttachTexture; count tells whether the slot adds to m_AttachmentCount.
// Returns 1 for a texture that does not match, otherwise a framebuffer status, so callers must
// compare with GL_FRAMEBUFFER_COMPLETE_EXT rather than test for non-zero.
unsigned int zeFBO::Attach(unsigned int width, unsigned int height, const zeTexParam& param,
                           unsigned int glId, unsigned int slot, bool count)
{
    if (m_AttachmentCount == 0)
    {
        m_Target = param.target;
        m_InternalFormat = param.internalFormat;
        m_Width = width;
        m_Height = height;
    }
    else if (!IsValidTexture(width, height, param))
        return 1;

    if (m_FBO == 0)
    {
        zeLogError("zeFBO::AddTexture > no framebuffer object to attach to");
        return GL_FRAMEBUFFER_UNSUPPORTED_EXT;
    }

    // The attach call and the status check both act on the currently bound framebuffer, so both
    // must stay between Bind and Unbind.
    Bind();
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, m_AttachPoints[slot], m_Target, glId, 0);
    unsigned int status = CheckStatus();
    Unbind();

    if (status == GL_FRAMEBUFFER_COMPLETE_EXT)
    {
        // The slot's texture is recorded only once the framebuffer is complete.
        m_ColorTextures[slot] = glId;
        if (count)
            m_AttachmentCount++;
    }
    return status;
}

// Fills slots in order from 0. Returns 0 when all are taken, and slot is written only on success.
unsigned int zeFBO::AddTexture(unsigned int width, unsigned int height, const zeTexParam& param,
                               unsigned int glId, unsigned int& slot)
{
    if (m_AttachmentCount >= ZE_FBO_MAX_SLOTS)
        return 0;
    // Read before Attach, which raises the count on success.
    const unsigned int next = m_AttachmentCount;
    unsigned int status = Attach(width, height, param, glId, next, true);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT)
        slot = next;
    return status;
}

// Puts a texture into a chosen slot without raising the count. Returns 0 for a slot out of range.
unsigned int zeFBO::AttachTexture(unsigned int width, unsigned int height, const zeTexParam& param,
                                  unsigned int glId, unsigned int slot)
{
    if (slot >= ZE_FBO_MAX_SLOTS)
        return 0;
    return Attach(width, height, param, glId, slot, false);
}

void zeFBO::SetDrawTexture(unsigned int slot)
{
    // Slots at or above the count are ignored, leaving the draw buffer as it is. The framebuffer
    // is not bound here.
    if (slot < m_AttachmentCount && m_pGLManager != nullptr)
        m_pGLManager->SetCurrentDrawBuffer(static_cast<int>(m_AttachPoints[slot]));
}

void zeFBO::SetReadTexture(unsigned int slot)
{
    if (slot < m_AttachmentCount && m_pGLManager != nullptr)
        m_pGLManager->SetCurrentReadBuffer(static_cast<int>(m_AttachPoints[slot]));
}

void zeFBO::SetDrawTexture(unsigned int glId, unsigned int width, unsigned int height,
                           const zeTexParam& param, unsigned int slot)
{
    // A texture that is already attached is used where it is, and slot is then ignored. Otherwise
    // the texture is attached to slot first.
    unsigned int found = GetColorAttachPointIndex(glId);
    if (found == ZE_FBO_NONE)
    {
        AttachTexture(width, height, param, glId, slot);
        found = slot;
    }
    SetDrawTexture(found);
}

void zeFBO::SetReadTexture(unsigned int glId, unsigned int width, unsigned int height,
                           const zeTexParam& param, unsigned int slot)
{
    unsigned int found = GetColorAttachPointIndex(glId);
    if (found == ZE_FBO_NONE)
    {
        AttachTexture(width, height, param, glId, slot);
        found = slot;
    }
    SetReadTexture(found);
}

unsigned int zeFBO::GetColorAttachPoint(unsigned int slot) const
{
    return slot < m_AttachmentCount ? m_AttachPoints[slot] : ZE_FBO_NONE;
}

unsigned int zeFBO::GetTextureGLId(unsigned int slot) const
{
    return slot < m_AttachmentCount ? m_ColorTextures[slot] : ZE_FBO_NONE;
}

// Searches the counted slots only; if a texture is recorded twice, the lowest slot wins.
unsigned int zeFBO::GetColorAttachPointIndex(unsigned int glId) const
{
    for (unsigned int i = 0; i < m_AttachmentCount; i++)
        if (m_ColorTextures[i] == glId)
            return i;
    return ZE_FBO_NONE;
}

void zeFBO::ClearAttachements()
{
    if (m_AttachmentCount == 0)
        return;
    Bind();
    // Attaching texture name 0 detaches whatever the attachment point holds.
    for (unsigned int i = 0; i < m_AttachmentCount; i++)
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, m_AttachPoints[i], m_Target, 0, 0);
    Unbind();
}

bool zeFBO::AddDepthStencilBuffer()
{
    // Refuses a second buffer, and also a call before any attach, when width and height are still
    // 0.
    if (m_bHasDepthBuffer || m_bHasStencilBuffer || m_Width == 0 || m_Height == 0 || m_FBO == 0)
        return false;
    glGenTextures(1, &m_DepthStencilTexture);
    glBindTexture(GL_TEXTURE_2D, m_DepthStencilTexture);
    // The default minifying filter expects mipmaps; with only level 0 defined, the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The null data pointer reserves storage without filling it, in a packed format of 24 depth
    // bits and 8 stencil bits.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8_EXT, static_cast<GLsizei>(m_Width),
                 static_cast<GLsizei>(m_Height), 0, GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT,
                 nullptr);
    Bind();
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                              m_DepthStencilTexture, 0);
    Unbind();
    m_bHasDepthBuffer = true;
    m_bHasStencilBuffer = true;
    return true;
}

// Reports on whichever framebuffer is bound, not on m_FBO as such, so the caller binds first. The
// status is returned with or without a log; the log only adds its name.
unsigned int zeFBO::CheckStatus() const
{
    zeDebug* log = zeAbstract::ZEDebug2;
    if (log != nullptr)
        log->Log("zeFBO::CheckStatus > Framebuffer status: ");
    if (glCheckFramebufferStatusEXT == nullptr)
    {
        if (log != nullptr)
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_UNSUPPORTED_EXT");
        return GL_FRAMEBUFFER_UNSUPPORTED_EXT;
    }
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (log == nullptr)
        return status;
    switch (status)
    {
        case GL_FRAMEBUFFER_COMPLETE_EXT:
            log->Log("zeFBO::CheckStatus > GL_FRAMEBUFFER_COMPLETE_EXT");
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT");
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT");
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT");
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT");
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT");
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT");
            break;
        case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
            log->Error("zeFBO::CheckStatus > GL_FRAMEBUFFER_UNSUPPORTED_EXT");
            break;
        default:
            log->Error("zeFBO::CheckStatus > Unknown error");
            break;
    }
    return status;
}
