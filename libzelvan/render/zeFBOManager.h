// zeFBManager: the resource (type 14, "fbmanager") that creates, holds and
// deletes the system's framebuffer objects and switches drawing between them
// and the window's own framebuffer.
//
// Framebuffer objects are addressed by their index in the manager. Indices are
// stable: deleting an object leaves its index empty (GetFBO answers null, binds
// are refused) and no later object moves, so indices held elsewhere keep
// naming the object they named; textures that were attached to a deleted
// object forget it.
//
// A stack of ZE_FBO_STACK_SIZE bindings lets a nested bind be undone to the
// previous framebuffer with its draw and read buffers; a bind beyond that
// depth is refused (false, logged) and changes nothing. At the bottom of the
// stack an unbind returns to the window framebuffer with the window's own
// draw and read buffers, read at Init.
//
// All switching goes through the GL manager's recorded framebuffer and
// buffers; until framebuffer objects are declared active there, they are only
// recorded. Frame thread only; no lock.
#ifndef ZE_RENDER_ZEFBOMANAGER_H
#define ZE_RENDER_ZEFBOMANAGER_H

#include <cstdint>
#include <vector>

#include "foundation/zeArrays.h"
#include "render/zeFBO.h"
#include "render/zeTexParam.h"
#include "resources/zeResource.h"

class zeGLManager;
class zeTexture;

// How many nested binds the manager can undo.
const int ZE_FBO_STACK_SIZE = 10;

class zeFBManager : public zeResource
{
public:
    // Resource type 14, name and label "fbmanager", no GL manager, no object.
    zeFBManager();
    // Finish, then deletes every object the manager created.
    ~zeFBManager() override;

    // Takes the GL manager from the resource manager, forgets every object,
    // reads the window's draw and read buffers and empties the stack; true
    // when a GL manager was found.
    bool Init() override;
    using zeResource::Init;
    // Forgets every object without deleting it (holders may still use them;
    // they are deleted with the manager); true.
    bool Finish() override;
    // Reads the window framebuffer's draw and read buffers.
    void GetScreenBuffers();

    zeGLManager* GetGLManager() const { return m_pGLManager; }

    // ---- Objects ---------------------------------------------------------------
    // A new object with the GL manager; its index.
    unsigned int CreateFBO();
    // Deletes the object (its framebuffer and depth-stencil texture with it),
    // leaves its index empty, makes the textures attached to it forget it and
    // unbinds everything. False for an invalid or empty index.
    bool DeleteFBO(unsigned int index);
    // Null for an invalid or empty index.
    zeFBO* GetFBO(unsigned int index);
    // The index of the first object of that target, internal format and
    // size; -1 when none.
    int GetFBO(unsigned int target, unsigned int internalFormat, unsigned int width,
               unsigned int height);
    unsigned int GetFBOCount() const { return m_FBOs.Count(); }
    // Attach a texture to the object at the index, in its next slot or at the
    // given slot. True for a valid index whatever the object answered (the
    // object logs refusals).
    bool AddTexture(unsigned int index, zeTexture* texture, unsigned int& slot);
    bool AttachTexture(unsigned int index, zeTexture* texture, unsigned int slot);

    // ---- Binding ---------------------------------------------------------------
    // Pushes the current state and binds the object; false (nothing changes)
    // for an invalid or empty index and when the stack is full.
    bool BindFBO(unsigned int index);
    // The same, then selects a slot, or several slots, as draw buffers.
    bool BindFBO(unsigned int index, unsigned int slot);
    bool BindFBO(unsigned int index, unsigned int count, unsigned int* slots);
    // Undoes the last bind.
    void UnbindFBO();
    // Selects the window framebuffer with its own buffers and empties the
    // stack.
    void UnbindAllFBO();
    // While an object is current: pushes the state and selects the window
    // framebuffer; true. False, nothing pushed, when the window is already
    // current or the stack is full.
    bool BindScreenFB();
    // Undoes a BindScreenFB: true. False, nothing popped, while an object is
    // current or when the last push was not BindScreenFB's.
    bool UnbindScreenFB();

    // Current index; -1 for the window framebuffer.
    int GetCurrentIndex() const { return m_CurrentIndex; }
    // The number of binds on the stack.
    int GetStackDepth() const { return m_StackTop + 1; }
    unsigned int GetScreenDrawBuffer() const { return m_ScreenDrawBuffer; }
    unsigned int GetScreenReadBuffer() const { return m_ScreenReadBuffer; }

    // ---- Buffer selection on the current object (nothing without one) --------
    void SetDrawTexture(unsigned int slot);
    void SetReadTexture(unsigned int slot);
    // glDrawBuffers with the attachment points of the given slots, in order.
    void SetDrawTextures(unsigned int count, unsigned int* slots);
    void SetDrawTextureByGLId(unsigned int glId, unsigned int width, unsigned int height,
                              const zeTexParam& param, unsigned int slot);
    void SetReadTextureByGLId(unsigned int glId, unsigned int width, unsigned int height,
                              const zeTexParam& param, unsigned int slot);
    // Texture i at slot i (attached when needed), then glDrawBuffers with
    // slots 0 to count - 1.
    void SetDrawTexturesByGLId(unsigned int count, unsigned int* glIds, unsigned int width,
                               unsigned int height, const zeTexParam& param);
    // A texture recorded on another object is refused (false); one recorded
    // with a slot is selected by that slot; any other by its GL name at the
    // given slot.
    bool SetDrawTexture(zeTexture* texture, unsigned int slot);
    bool SetReadTexture(zeTexture* texture, unsigned int slot);
    // Each texture of the array at its position's slot, then glDrawBuffers
    // with slots 0 to count - 1. True.
    bool SetDrawTextures(zeTextureArray& textures);

private:
    zeFBO* Current();
    // Pushes the current index and the GL manager's buffers; false when full.
    bool Push(bool screen);
    // Selects the window framebuffer with the given buffers.
    void SelectScreen(unsigned int drawBuffer, unsigned int readBuffer);
    // glDrawBuffers with the attachment points of slots 0 to count - 1.
    void DrawSlots(zeFBO* fbo, unsigned int count);
    void DrawList(unsigned int count);
    // Makes every texture of the texture manager attached to fbo forget it.
    void ForgetTextures(zeFBO* fbo);
    bool SelectTexture(zeTexture* texture, unsigned int slot, bool draw);

    zeGLManager* m_pGLManager;
    zeFBOArray m_FBOs;
    // Objects forgotten by Finish, deleted with the manager.
    zeFBOArray m_Retired;
    int32_t m_CurrentIndex;
    int32_t m_StackTop;
    uint32_t m_StackIndex[ZE_FBO_STACK_SIZE];
    uint32_t m_StackDrawBuffer[ZE_FBO_STACK_SIZE];
    uint32_t m_StackReadBuffer[ZE_FBO_STACK_SIZE];
    // Whether the entry was pushed by BindScreenFB.
    bool m_StackScreen[ZE_FBO_STACK_SIZE];
    uint32_t m_ScreenReadBuffer;
    uint32_t m_ScreenDrawBuffer;
    std::vector<uint32_t> m_DrawBuffers;
};

#endif
