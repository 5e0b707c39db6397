// zeFBO: one GL framebuffer object (GL_EXT_framebuffer_object through GLEW)
// with the textures attached to it as colour buffers and an optional combined
// depth-stencil texture.
//
// A slot is the index of a colour attachment: slot i always uses the
// attachment point GL_COLOR_ATTACHMENT0_EXT + i. All colour textures of one
// object share one target, one internal format and one size; the first
// texture attached fixes them, and a texture that differs is refused (result
// 1, no GL call). The slot tables hold ZE_FBO_MAX_SLOTS entries; how many
// attachments the driver really takes is the driver's limit, reported as an
// incomplete status.
//
// Binding goes through the GL manager, which records the current framebuffer
// and buffers and keeps one saved copy of them: Bind saves and binds, Unbind
// restores what the most recent Bind of any object saved. Nested binds are
// undone level by level by the framebuffer manager's stack, not by this pair.
//
// The attached colour textures belong to their owners; Finish (and the
// destructor) delete only the framebuffer and the depth-stencil texture.
// GLEW must be initialised before Init; without framebuffer-object entry
// points the object gets no framebuffer and refuses every attachment.
//
// The header includes no GL header, so it may come before or after any.
#ifndef ZE_RENDER_ZEFBO_H
#define ZE_RENDER_ZEFBO_H

#include <cstdint>
#include <vector>

#include "foundation/zeAbstract.h"
#include "render/zeTexParam.h"

class zeGLManager;

// The numeric value of GL_MAX_COLOR_ATTACHMENTS_EXT, taken as the capacity of
// the slot tables: slots 0 to ZE_FBO_MAX_SLOTS - 1 are addressable.
const unsigned int ZE_FBO_MAX_SLOTS = 36063u;
// What the slot lookups answer for "none" (all bits set, -1).
const unsigned int ZE_FBO_NONE = 0xFFFFFFFFu;

class zeFBO : public zeAbstract
{
public:
    // No GL manager, no framebuffer, size 0 x 0, no depth or stencil, no
    // attachment.
    zeFBO();
    // Finish.
    ~zeFBO() override;

    zeFBO(const zeFBO&) = delete;
    zeFBO& operator=(const zeFBO&) = delete;

    using zeAbstract::Init;
    // Deletes the depth-stencil texture and the framebuffer; true.
    bool Finish() override;
    // Stores the GL manager, generates the framebuffer and fills the attach
    // points; true when a GL manager was given.
    virtual bool Init(zeGLManager* glManager);

    // Saves the GL manager's framebuffer state and makes this one current.
    void Bind();
    // Restores the state the most recent Bind saved.
    void Unbind();

    // Attaches a texture in the next free slot. 0 when every slot is taken,
    // 1 when the texture does not match the object's target, internal format
    // or size, otherwise the framebuffer status; on
    // GL_FRAMEBUFFER_COMPLETE_EXT slot receives the new slot and the slot is
    // counted.
    unsigned int AddTexture(unsigned int width, unsigned int height, const zeTexParam& param,
                            unsigned int glId, unsigned int& slot);
    // Attaches a texture at the given slot; the same results (0 for a slot
    // beyond the tables). Never changes the attachment count, so while the
    // count is 0 every call fixes the object's kind anew.
    unsigned int AttachTexture(unsigned int width, unsigned int height, const zeTexParam& param,
                               unsigned int glId, unsigned int slot);

    // Selects a counted slot as the GL manager's draw or read buffer;
    // nothing for a slot at or beyond the attachment count.
    void SetDrawTexture(unsigned int slot);
    void SetReadTexture(unsigned int slot);
    // The slot that holds the GL texture (attaching it at slot when no
    // counted slot does), then selected as above.
    void SetDrawTexture(unsigned int glId, unsigned int width, unsigned int height,
                        const zeTexParam& param, unsigned int slot);
    void SetReadTexture(unsigned int glId, unsigned int width, unsigned int height,
                        const zeTexParam& param, unsigned int slot);

    // ZE_FBO_NONE for slots at or beyond the attachment count.
    unsigned int GetColorAttachPoint(unsigned int slot) const;
    unsigned int GetTextureGLId(unsigned int slot) const;
    // The first counted slot holding the GL texture; ZE_FBO_NONE when none.
    unsigned int GetColorAttachPointIndex(unsigned int glId) const;

    unsigned int GetTarget() const { return m_Target; }
    unsigned int GetInternalFormat() const { return m_InternalFormat; }
    unsigned int GetWidth() const { return m_Width; }
    unsigned int GetHeight() const { return m_Height; }
    // The GL framebuffer name; 0 when there is none.
    unsigned int GetGLId() const { return m_FBO; }
    unsigned int GetAttachmentCount() const { return m_AttachmentCount; }
    bool HasDepthBuffer() const { return m_bHasDepthBuffer; }
    bool HasStencilBuffer() const { return m_bHasStencilBuffer; }

    // True while nothing is attached, or when target, internal format and
    // size equal the object's.
    bool IsValidTexture(unsigned int width, unsigned int height, const zeTexParam& param) const;

    // Detaches every counted slot in GL; the tables and the count stay.
    void ClearAttachements();
    // One depth-stencil texture of the colour textures' size, attached at the
    // depth attachment point. False when there is one already or no colour
    // texture yet.
    bool AddDepthStencilBuffer();

    // Logs and returns the status of the framebuffer bound in GL.
    unsigned int CheckStatus() const;

private:
    // Steps shared by AddTexture and AttachTexture from the kind check on.
    unsigned int Attach(unsigned int width, unsigned int height, const zeTexParam& param,
                        unsigned int glId, unsigned int slot, bool count);

    zeGLManager* m_pGLManager;
    uint32_t m_FBO;
    uint32_t m_Target;
    uint32_t m_InternalFormat;
    uint32_t m_Width;
    uint32_t m_Height;
    bool m_bHasDepthBuffer;
    bool m_bHasStencilBuffer;
    uint32_t m_DepthStencilTexture;
    uint32_t m_AttachmentCount;
    std::vector<uint32_t> m_ColorTextures;
    std::vector<uint32_t> m_AttachPoints;
};

#endif
