// Attaching a texture to a framebuffer object.
#include "render/zeFBO.h"
#include "render/zeTexture.h"

unsigned int zeTexture::SetFBOandAttachPoint(zeFBO* fbo)
{
    m_pFBO = fbo;
    // The object reports a slot only when the attachment succeeded; a
    // refused texture keeps "none".
    unsigned int slot = ZE_FBO_NONE;
    if (fbo != nullptr)
        fbo->AddTexture(m_Width, m_Height, m_Param, m_glid, slot);
    m_FBOAttachPoint = slot;
    return slot;
}
