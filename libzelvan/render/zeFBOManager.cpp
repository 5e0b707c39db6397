/*
 * Keeps a table of framebuffer objects and a small stack that lets nested binds return to what was
 * current before. A bind pushes the current index with the GL manager's draw and read buffers,
 * then switches; an unbind puts the top entry's state back. The buffer selectors act on the object
 * m_CurrentIndex names and do nothing while it is -1. Init needs a GL context and has to precede
 * the first bind, since binds are refused without the GL manager it looks up.
 */
#include "render/zeFBOManager.h"

#include <GL/glew.h>

#include "render/zeGLManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

zeFBManager::zeFBManager()
    : m_pGLManager(nullptr), m_CurrentIndex(-1),
      m_StackTop(-1), m_StackIndex{}, m_StackDrawBuffer{}, m_StackReadBuffer{}, m_StackScreen{},
      m_ScreenReadBuffer(0), m_ScreenDrawBuffer(0), m_DrawBuffers(ZE_FBO_MAX_SLOTS, 0u)
{
    SetResourceType(ZE_RESOURCE_FRAMEBUFFER);
    SetName("fbmanager");
    SetLabelName("fbmanager");
}

zeFBManager::~zeFBManager()
{
    // Finish moves the live objects into m_Retired, so the loop below deletes them together with
    // those retired by earlier Init or Finish calls.
    Finish();
    for (unsigned int i = 0; i < m_Retired.Count(); i++)
        delete m_Retired[static_cast<int>(i)];
    m_Retired.Empty();
}

bool zeFBManager::Init()
{
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    if (rm != nullptr)
        m_pGLManager = rm->GetGLMan();
    Finish();
    // The query reads whichever framebuffer GL has bound, so the window's must be bound when Init
    // runs.
    GetScreenBuffers();
    m_StackTop = -1;
    m_CurrentIndex = -1;
    zeAbstract::m_bInitialized = m_pGLManager != nullptr;
    return m_pGLManager != nullptr;
}

bool zeFBManager::Finish()
{
    for (unsigned int i = 0; i < m_FBOs.Count(); i++)
        if (m_FBOs[static_cast<int>(i)] != nullptr)
            m_Retired.Add(m_FBOs[static_cast<int>(i)]);
    m_FBOs.Empty();
    return true;
}

void zeFBManager::GetScreenBuffers()
{
    GLint buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    m_ScreenDrawBuffer = static_cast<uint32_t>(buffer);
    // A failed glGetIntegerv leaves its argument untouched; the reset makes that read as 0
    // (GL_NONE) and not as the draw buffer just fetched.
    buffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &buffer);
    m_ScreenReadBuffer = static_cast<uint32_t>(buffer);
}

// ---- Objects -------------------------------------------------------------------

unsigned int zeFBManager::CreateFBO()
{
    zeFBO* fbo = new zeFBO();
    fbo->Init(m_pGLManager);
    m_FBOs.Add(fbo);
    return m_FBOs.Count() - 1;
}

bool zeFBManager::DeleteFBO(unsigned int index)
{
    zeFBO* fbo = GetFBO(index);
    if (fbo == nullptr)
        return false;
    // Must come before the delete: textures are matched by this address, and a later object could
    // be allocated at the same one.
    ForgetTextures(fbo);
    delete fbo;
    m_FBOs.Set(static_cast<int>(index), nullptr);
    // The stack may hold the deleted index at any depth, so it is dropped whole; nested binds of
    // other objects end here too.
    UnbindAllFBO();
    return true;
}

void zeFBManager::ForgetTextures(zeFBO* fbo)
{
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    if (rm == nullptr)
        return;
    zeTextureManager* textures = rm->GetTextureMan();
    if (textures == nullptr)
        return;
    for (unsigned int i = 0; i < textures->GetTextureCount(); i++)
    {
        zeTexture* texture = textures->GetTexture(i);
        if (texture != nullptr && texture->GetFBO() == fbo)
        {
            texture->SetFBO(nullptr);
            texture->SetFBOAttachPoint(ZE_FBO_NONE);
        }
    }
}

zeFBO* zeFBManager::GetFBO(unsigned int index)
{
    if (index >= m_FBOs.Count())
        return nullptr;
    return m_FBOs[static_cast<int>(index)];
}

int zeFBManager::GetFBO(unsigned int target, unsigned int internalFormat, unsigned int width,
                        unsigned int height)
{
    // An object takes its target, format and size from its first texture, so one fresh from
    // CreateFBO has size 0 x 0 and does not match a real size.
    for (unsigned int i = 0; i < m_FBOs.Count(); i++)
    {
        const zeFBO* fbo = m_FBOs[static_cast<int>(i)];
        if (fbo != nullptr && fbo->GetTarget() == target &&
            fbo->GetInternalFormat() == internalFormat && fbo->GetWidth() == width &&
            fbo->GetHeight() == height)
            return static_cast<int>(i);
    }
    return -1;
}

bool zeFBManager::AddTexture(unsigned int index, zeTexture* texture, unsigned int& slot)
{
    zeFBO* fbo = GetFBO(index);
    if (fbo == nullptr || texture == nullptr)
        return false;
    // slot is written only when the framebuffer is complete, so a caller who must know presets it,
    // for instance to ZE_FBO_NONE.
    fbo->AddTexture(texture->GetWidth(), texture->GetHeight(), texture->GetTexParam(),
                    texture->GetGLId(), slot);
    return true;
}

bool zeFBManager::AttachTexture(unsigned int index, zeTexture* texture, unsigned int slot)
{
    zeFBO* fbo = GetFBO(index);
    if (fbo == nullptr || texture == nullptr)
        return false;
    // The attachment count does not grow here, so a slot at or beyond it still answers ZE_FBO_NONE
    // from GetColorAttachPoint.
    fbo->AttachTexture(texture->GetWidth(), texture->GetHeight(), texture->GetTexParam(),
                       texture->GetGLId(), slot);
    return true;
}

// ---- Binding -------------------------------------------------------------------

bool zeFBManager::Push(bool screen)
{
    // m_StackTop is the index of the top entry, -1 when empty. The tenth nested bind fills index
    // 9; the eleventh finds 9 + 1 >= 10 and is refused.
    if (m_StackTop + 1 >= ZE_FBO_STACK_SIZE)
    {
        zeLogError(zeText0("zeFBManager > more than ") + IntToStr(ZE_FBO_STACK_SIZE) +
                   " nested framebuffer binds; bind refused");
        return false;
    }
    m_StackTop++;
    // Callers have checked m_pGLManager and switch only afterwards, so this is the state to return
    // to. The window's index -1 is stored as 0xFFFFFFFF and turns back into -1 in UnbindFBO.
    m_StackIndex[m_StackTop] = static_cast<uint32_t>(m_CurrentIndex);
    m_StackDrawBuffer[m_StackTop] = static_cast<uint32_t>(m_pGLManager->GetCurrentDrawBuffer());
    m_StackReadBuffer[m_StackTop] = static_cast<uint32_t>(m_pGLManager->GetCurrentReadBuffer());
    m_StackScreen[m_StackTop] = screen;
    return true;
}

void zeFBManager::SelectScreen(unsigned int drawBuffer, unsigned int readBuffer)
{
    // The framebuffer goes first because GL keeps the draw and read buffer selection per
    // framebuffer.
    m_pGLManager->SetCurrentFBO(0);
    m_pGLManager->SetCurrentDrawBuffer(static_cast<int>(drawBuffer));
    m_pGLManager->SetCurrentReadBuffer(static_cast<int>(readBuffer));
    m_CurrentIndex = -1;
}

bool zeFBManager::BindFBO(unsigned int index)
{
    zeFBO* fbo = GetFBO(index);
    if (fbo == nullptr || m_pGLManager == nullptr)
        return false;
    // Binding the object that is already current pushes as well, so each successful bind needs its
    // own UnbindFBO.
    if (!Push(false))
        return false;
    fbo->Bind();
    m_CurrentIndex = static_cast<int32_t>(index);
    return true;
}

bool zeFBManager::BindFBO(unsigned int index, unsigned int slot)
{
    if (!BindFBO(index))
        return false;
    Current()->SetDrawTexture(slot);
    return true;
}

bool zeFBManager::BindFBO(unsigned int index, unsigned int count, unsigned int* slots)
{
    if (!BindFBO(index))
        return false;
    // A list refused there still leaves the object bound, so the caller owes an UnbindFBO either
    // way.
    SetDrawTextures(count, slots);
    return true;
}

void zeFBManager::UnbindFBO()
{
    if (m_pGLManager == nullptr)
        return;
    // Entry 0 is pushed with no managed object current, so popping it amounts to a full reset.
    // Example: BindFBO(2) stores -1 in entry 0, BindFBO(5) stores 2 in entry 1; the first
    // UnbindFBO rebinds object 2 and leaves the top at 0, the second comes here and selects the
    // window.
    if (m_StackTop < 1)
    {
        UnbindAllFBO();
        return;
    }
    const int top = m_StackTop;
    const int32_t saved = static_cast<int32_t>(m_StackIndex[top]);
    zeFBO* fbo = saved >= 0 ? GetFBO(static_cast<unsigned int>(saved)) : nullptr;
    if (fbo != nullptr)
    {
        fbo->Bind();
        m_CurrentIndex = saved;
    }
    else
    {
        // Reached, for example, when an object was bound on top of BindScreenFB: its entry holds
        // -1 above the bottom of the stack.
        m_pGLManager->SetCurrentFBO(0);
        m_CurrentIndex = -1;
    }
    m_pGLManager->SetCurrentDrawBuffer(static_cast<int>(m_StackDrawBuffer[top]));
    m_pGLManager->SetCurrentReadBuffer(static_cast<int>(m_StackReadBuffer[top]));
    m_StackTop--;
}

void zeFBManager::UnbindAllFBO()
{
    if (m_pGLManager != nullptr)
        SelectScreen(m_ScreenDrawBuffer, m_ScreenReadBuffer);
    m_StackTop = -1;
    m_CurrentIndex = -1;
}

bool zeFBManager::BindScreenFB()
{
    // Asks the GL manager and not m_CurrentIndex, so an object bound directly through zeFBO::Bind
    // counts as current too.
    if (m_pGLManager == nullptr || m_pGLManager->GetCurrentFBO() == 0)
        return false;
    if (!Push(true))
        return false;
    SelectScreen(m_ScreenDrawBuffer, m_ScreenReadBuffer);
    return true;
}

bool zeFBManager::UnbindScreenFB()
{
    if (m_pGLManager == nullptr || m_pGLManager->GetCurrentFBO() != 0)
        return false;
    // The flag keeps this from popping a BindFBO. After BindFBO(0) and BindScreenFB, entry 1 holds
    // index 0 with the flag set, so UnbindFBO goes back to object 0.
    if (m_StackTop < 0 || !m_StackScreen[m_StackTop])
        return false;
    UnbindFBO();
    return true;
}

// ---- Buffer selection ----------------------------------------------------------

zeFBO* zeFBManager::Current()
{
    if (m_CurrentIndex < 0)
        return nullptr;
    return GetFBO(static_cast<unsigned int>(m_CurrentIndex));
}

void zeFBManager::SetDrawTexture(unsigned int slot)
{
    if (zeFBO* fbo = Current())
        fbo->SetDrawTexture(slot);
}

void zeFBManager::SetReadTexture(unsigned int slot)
{
    if (zeFBO* fbo = Current())
        fbo->SetReadTexture(slot);
}

void zeFBManager::DrawList(unsigned int count)
{
    // glDrawBuffers is a pointer GLEW fills, null where the driver lacks it; the list is then
    // dropped. The call goes straight to GL, so the draw buffer the GL manager records, which Push
    // saves, does not follow it.
    if (glDrawBuffers != nullptr)
        glDrawBuffers(static_cast<GLsizei>(count), m_DrawBuffers.data());
}

void zeFBManager::DrawSlots(zeFBO* fbo, unsigned int count)
{
    for (unsigned int j = 0; j < count; j++)
        m_DrawBuffers[j] = fbo->GetColorAttachPoint(j);
    DrawList(count);
}

void zeFBManager::SetDrawTextures(unsigned int count, unsigned int* slots)
{
    zeFBO* fbo = Current();
    if (fbo == nullptr)
        return;
    // The limit is the size m_DrawBuffers got in the constructor. An empty list passes even with
    // null slots; glDrawBuffers then turns colour output off.
    if (count > ZE_FBO_MAX_SLOTS || (count > 0 && slots == nullptr))
    {
        zeLogError("zeFBManager::SetDrawTextures > invalid list of " + IntToStr(count) + " slots");
        return;
    }
    for (unsigned int i = 0; i < count; i++)
        m_DrawBuffers[i] = fbo->GetColorAttachPoint(slots[i]);
    DrawList(count);
}

void zeFBManager::SetDrawTextureByGLId(unsigned int glId, unsigned int width, unsigned int height,
                                       const zeTexParam& param, unsigned int slot)
{
    if (zeFBO* fbo = Current())
        fbo->SetDrawTexture(glId, width, height, param, slot);
}

void zeFBManager::SetReadTextureByGLId(unsigned int glId, unsigned int width, unsigned int height,
                                       const zeTexParam& param, unsigned int slot)
{
    if (zeFBO* fbo = Current())
        fbo->SetReadTexture(glId, width, height, param, slot);
}

void zeFBManager::SetDrawTexturesByGLId(unsigned int count, unsigned int* glIds, unsigned int width,
                                        unsigned int height, const zeTexParam& param)
{
    zeFBO* fbo = Current();
    if (fbo == nullptr)
        return;
    if (count > ZE_FBO_MAX_SLOTS || (count > 0 && glIds == nullptr))
    {
        zeLogError("zeFBManager::SetDrawTexturesByGLId > invalid list of " + IntToStr(count) +
                   " textures");
        return;
    }
    for (unsigned int i = 0; i < count; i++)
        fbo->SetDrawTexture(glIds[i], width, height, param, i);
    // Has to come last: each SetDrawTexture above selects a single draw buffer, and the list
    // replaces that selection.
    DrawSlots(fbo, count);
}

bool zeFBManager::SelectTexture(zeTexture* texture, unsigned int slot, bool draw)
{
    zeFBO* fbo = Current();
    if (fbo == nullptr || texture == nullptr)
        return false;
    if (texture->GetFBO() != nullptr)
    {
        // The recorded attach point counts in the other object's slots and could pick an unrelated
        // texture here.
        if (texture->GetFBO() != fbo)
            return false;
        if (texture->GetFBOAttachPoint() != ZE_FBO_NONE)
        {
            if (draw)
                fbo->SetDrawTexture(texture->GetFBOAttachPoint());
            else
                fbo->SetReadTexture(texture->GetFBOAttachPoint());
            return true;
        }
    }
    // Reached by a texture with no object, or one recorded on this object without a slot. The
    // texture's own record is not updated.
    if (draw)
        fbo->SetDrawTexture(texture->GetGLId(), texture->GetWidth(), texture->GetHeight(),
                            texture->GetTexParam(), slot);
    else
        fbo->SetReadTexture(texture->GetGLId(), texture->GetWidth(), texture->GetHeight(),
                            texture->GetTexParam(), slot);
    return true;
}

bool zeFBManager::SetDrawTexture(zeTexture* texture, unsigned int slot)
{
    return SelectTexture(texture, slot, true);
}

bool zeFBManager::SetReadTexture(zeTexture* texture, unsigned int slot)
{
    return SelectTexture(texture, slot, false);
}

bool zeFBManager::SetDrawTextures(zeTextureArray& textures)
{
    zeFBO* fbo = Current();
    if (fbo == nullptr)
        return true;
    const unsigned int count = textures.Count();
    if (count > ZE_FBO_MAX_SLOTS)
    {
        zeLogError("zeFBManager::SetDrawTextures > invalid list of " + IntToStr(count) +
                   " textures");
        return true;
    }
    for (unsigned int i = 0; i < count; i++)
    {
        zeTexture* texture = textures[static_cast<int>(i)];
        // A null entry keeps its place: if only entry 1 of three is null, the last texture still
        // goes to slot 2.
        if (texture != nullptr)
            fbo->SetDrawTexture(texture->GetGLId(), texture->GetWidth(), texture->GetHeight(),
                                texture->GetTexParam(), i);
    }
    DrawSlots(fbo, count);
    return true;
}
