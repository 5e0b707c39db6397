// Where the console's output shows (the preview panel or the output
// window), the mirror of the output window into the preview, the output on
// the second display, and which inspector page shows a value.
#include "zeConductorFrame.h"

#include <GL/gl.h>

#include <algorithm>

#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/glcanvas.h>

#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"
#include "ze3dModelPanel.h"
#include "zeConductorConsole.h"
#include "zeConductorCore.h"
#include "zeConductorIODeviceManager.h"
#include "zeColorMotion.h"
#include "zeConductorText.h"
#include "zeFunctionPanel.h"
#include "zeGLCanvas.h"
#include "zeObjectMotion.h"
#include "zePanelTexture.h"
#include "zeScriptPanel.h"
#include "zeSoundPanel.h"
#include "zePreviewFrame.h"
#include "zePreviewWindow.h"
#include "zeShadersPanel.h"

// ---- Inspection ------------------------------------------------------------------------

void zeConductorFrame::Inspect(zeValueDescriptor value, bool select)
{
    // The page brought to the front; Font and Text have no Inspect.
    wxWindow* front = nullptr;
    // The parameter's type decides which page gets the value. The value is handed over whether or
    // not select is set; select only decides if that page also comes to the front. The function,
    // color, texture, sound and script panels must have been built before this is called.
    switch (value.m_ParameterDescriptor.m_ParamDefinition.GetType())
    {
        case ZE_PARAM_ALPHA:
        case ZE_PARAM_SYNC:
        case ZE_PARAM_PHASE:
        case ZE_PARAM_NUM:
        case ZE_PARAM_FUNCTION:
            m_pFunctionPanel->Inspect(value);
            front = m_pFunctionPanel;
            break;
        case ZE_PARAM_COLOR:
            m_pColorMotion->Inspect(value);
            front = m_pColorMotion;
            break;
        case ZE_PARAM_TEXT:
            // This page is taken by its position in the notebook. Index 9 exists only from ten
            // pages on, hence the test for more than 9; with fewer, front stays null and no tab is
            // selected.
            front = m_pInspectorNotebook != nullptr && m_pInspectorNotebook->GetPageCount() > 9
                        ? m_pInspectorNotebook->GetPage(9)
                        : nullptr;
            break;
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_VIDEO:
            m_pPanelTexture->Inspect(value);
            front = m_pPanelTexture;
            break;
        case ZE_PARAM_FONT:
            front = m_pInspectorNotebook != nullptr && m_pInspectorNotebook->GetPageCount() > 8
                        ? m_pInspectorNotebook->GetPage(8)
                        : nullptr;
            break;
        case ZE_PARAM_3DMODEL:
        case ZE_PARAM_OBJECT:
            if (m_p3dModelPanel != nullptr)
                m_p3dModelPanel->Inspect(value);
            front = m_p3dModelPanel;
            break;
        case ZE_PARAM_SOUND:
            m_pSoundPanel->Inspect(value);
            front = m_pSoundPanel;
            break;
        case ZE_PARAM_TRANSLATEX:
        case ZE_PARAM_TRANSLATEY:
        case ZE_PARAM_TRANSLATEZ:
        case ZE_PARAM_SCALEX:
        case ZE_PARAM_SCALEY:
        case ZE_PARAM_SCALEZ:
        case ZE_PARAM_ROTATEX:
        case ZE_PARAM_ROTATEY:
        case ZE_PARAM_ROTATEZ:
            if (m_pObjectMotion != nullptr)
                m_pObjectMotion->Inspect(value);
            front = m_pObjectMotion;
            break;
        case ZE_PARAM_SCRIPT:
            m_pScriptPanel->Inspect(value);
            front = m_pScriptPanel;
            break;
        case ZE_PARAM_FILTER:
            if (m_pShadersPanel != nullptr)
                m_pShadersPanel->Inspect(value);
            front = m_pShadersPanel;
            break;
        // Other types have no page: front stays null and the inspector does not change.
        default:
            break;
    }
    // Pages are found where they are now (the user may have moved tabs).
    if (select && front != nullptr && m_pInspectorNotebook != nullptr)
    {
        const int index = m_pInspectorNotebook->GetPageIndex(front);
        if (index != wxNOT_FOUND)
            m_pInspectorNotebook->SetSelection(static_cast<size_t>(index));
    }
}

// Makes the panels let go of their values. CloseProject calls it once the core has closed the
// project those values came from. Panels that were not built are passed over.
void zeConductorFrame::ForgetInspectedValues()
{
    if (m_pFunctionPanel != nullptr)
        m_pFunctionPanel->Forget();
    if (m_pColorMotion != nullptr)
        m_pColorMotion->Forget();
    if (m_pPanelTexture != nullptr)
        m_pPanelTexture->Forget();
    if (m_pSoundPanel != nullptr)
        m_pSoundPanel->Forget();
    if (m_pScriptPanel != nullptr)
        m_pScriptPanel->Forget();
    if (m_pObjectMotion != nullptr)
        m_pObjectMotion->Forget();
    if (m_pShadersPanel != nullptr)
        m_pShadersPanel->Forget();
}

void zeConductorFrame::InspectZob(zeZobDescriptor zob)
{
    zeParameterDescriptors parameters = GetParameterDescriptors(zob);
    for (int i = 0; i < static_cast<int>(parameters.Count()); i++)
    {
        const zeParameterDescriptor& parameter = parameters[i];
        // Names the value by the parameter's own index and the value index it holds now; GetValue
        // then fetches the value itself. If an object has two number parameters, the function
        // panel is given both, one after the other.
        zeValueDescriptor value(parameter, parameter.m_ParamDefinition.GetIndex(),
                                parameter.m_ValueIndex);
        // False leaves the front tab alone; otherwise the inspector would jump from page to page
        // as the loop runs.
        Inspect(GetValue(value), false);
    }
}

// ---- Output ----------------------------------------------------------------------------

void zeConductorFrame::InitGLCanvases()
{
    if (m_pPreviewFrame != nullptr && m_pPreviewFrame->m_pGLCanvas != nullptr)
        m_pPreviewFrame->m_pGLCanvas->Init(this);
    if (m_pPreviewWindow != nullptr && m_pPreviewWindow->m_pGLCanvas != nullptr)
        m_pPreviewWindow->m_pGLCanvas->Init(this);
}

int zeConductorFrame::ResetCurrentGLCanvas()
{
    // With no current canvas, ExternalOutput and ViewSwapBuffers do nothing and GetHandle gives
    // null. ExternalOutput does not leave this state by itself, so a canvas has to be set
    // elsewhere first.
    m_pCurrentGLCanvas = nullptr;
    return ZE_CONDUCTOR_STATUS_OK;
}

void zeConductorFrame::CopyCurrentGLContext()
{
    // Without a current canvas the context held so far is kept, not cleared.
    if (m_pCurrentGLCanvas != nullptr)
        m_pGLContext = m_pCurrentGLCanvas->GetContext();
}

// Switches the output between the preview panel and the output window; which way depends on the
// current canvas. Callers that want a certain side must check first where the output is.
int zeConductorFrame::ExternalOutput()
{
    // Counts calls, including those that return below without switching.
    m_OutputSwitches++;
    if (m_pPreviewWindow == nullptr || m_pCurrentGLCanvas == nullptr)
        return ZE_CONDUCTOR_STATUS_OK;
    zeGLCanvas* preview = m_pPreviewWindow->m_pGLCanvas;
    if (m_pCurrentGLCanvas == preview)
    {
        // The window is built the first time the output moves out. Later it is only hidden and
        // shown, so this block runs once.
        if (m_pPreviewFrame == nullptr)
        {
            m_pPreviewFrame = new zePreviewFrame(this, -1);
            // The one context of the editor: the output window's canvas
            // draws with it too, so textures are common to both.
            m_pGLContext = preview->GetContext();
            m_pPreviewFrame->Init(this, m_pGLContext);
        }
        // Needed at each switch, not just the first, because the way back finalizes this window's
        // canvas.
        m_pPreviewFrame->Init(this, m_pGLContext);
        m_pPreviewFrame->Show(true);
        // Comes after Show, since a context can be made current only on a window that is shown.
        if (m_pPreviewFrame->m_pGLCanvas != nullptr)
            m_pPreviewFrame->m_pGLCanvas->MakeCurrent();
        m_pPreviewFrame->SetFocus();
        m_pCurrentGLCanvas = m_pPreviewFrame->m_pGLCanvas;
    }
    else
    {
        // Cleared while both canvases are taken down and set up again. A swap or a request for the
        // handle that came in between would then find no canvas instead of a half-finished one.
        m_pCurrentGLCanvas = nullptr;
        if (m_pPreviewFrame != nullptr)
        {
            if (m_pPreviewFrame->m_pGLCanvas != nullptr)
                m_pPreviewFrame->m_pGLCanvas->Finalize();
            m_pPreviewFrame->Hide();
        }
        // The preview's canvas is finalized too and then set up anew with the shared context, so
        // that it takes up drawing from a fresh state.
        if (preview != nullptr)
            preview->Finalize();
        m_pPreviewWindow->Init(this, m_pGLContext);
        if (preview != nullptr)
            preview->MakeCurrent();
        m_pPreviewWindow->Refresh(true);
        // Set last: from here on frames are swapped on the preview.
        m_pCurrentGLCanvas = preview;
    }
    return ZE_CONDUCTOR_STATUS_OK;
}

// The console's own resource manager comes first, and the core's is used while the console has
// none. Either may be uninitialised or null, so callers test for both.
zeResourceManager* zeConductorFrame::ResourceManager() const
{
    if (m_pConductorCore == nullptr)
        return nullptr;
    zeConductorConsole* console = m_pConductorCore->GetConductorConsole();
    if (console != nullptr && console->GetResourceMan() != nullptr)
        return console->GetResourceMan();
    return m_pConductorCore->GetResourceManager();
}

double zeConductorFrame::OutputProportion() const
{
    zeResourceManager* resources = ResourceManager();
    zeRenderManager* render =
        resources != nullptr && resources->Initialized() ? resources->GetRenderMan() : nullptr;
    if (render == nullptr)
        return 4.0 / 3.0;
    const zeResolution& output = render->GetOutputConfiguration().m_OutputResolution;
    if (output.Width() <= 0 || output.Height() <= 0)
        return 4.0 / 3.0;
    // One side is made a double before dividing. For 1920 by 1080 this gives about 1.78, where
    // whole numbers would give 1. The test above keeps a height of zero out; sizes that are not
    // positive count as 4 to 3.
    return static_cast<double>(output.Width()) / output.Height();
}

unsigned int zeConductorFrame::PreviewTextureGLId() const
{
    zeResourceManager* resources = ResourceManager();
    zeTextureManager* textures =
        resources != nullptr && resources->Initialized() ? resources->GetTextureMan() : nullptr;
    // A negative id means that no preview texture is set. It has to be caught here, before the
    // cast to unsigned turns it into a large valid-looking number. The answer 0 stands for "no
    // texture".
    if (textures == nullptr || textures->m_PreviewTextureId < 0)
        return 0;
    zeTexture* texture =
        textures->GetTexture(static_cast<unsigned int>(textures->m_PreviewTextureId));
    return texture != nullptr ? texture->GetGLId() : 0;
}

// Ends a frame. If the output is in the preview panel, its canvas is simply swapped. If it is in
// the output window, the frame has to reach two windows: by ShowMirror if that works, otherwise by
// way of the preview texture.
void zeConductorFrame::ViewSwapBuffers()
{
    if (m_pCurrentGLCanvas == nullptr)
        return;
    const unsigned int previewTexture = PreviewTextureGLId();
    zeGLCanvas* preview = m_pPreviewWindow != nullptr ? m_pPreviewWindow->m_pGLCanvas : nullptr;
    if (m_pPreviewFrame != nullptr && m_pCurrentGLCanvas == m_pPreviewFrame->m_pGLCanvas &&
        preview != nullptr)
    {
        // The output window's frame, scaled down, with a context of the
        // preview's own (the usual way); a canvas that was never painted or
        // is finalized shows nothing.
        if (!m_pCurrentGLCanvas->IsInitialised() || m_pCurrentGLCanvas->IsFinalized())
        {
            m_pCurrentGLCanvas->CopyFrameAndSwap(static_cast<int>(previewTexture));
            return;
        }
        // True means that the frame is dealt with; no further swap of the output window follows
        // here.
        if (m_pPreviewWindow->ShowMirror(m_pCurrentGLCanvas, previewTexture))
            return;
        // Otherwise the output window's frame goes into the preview texture
        // first, while the context is still on the output window: once it
        // has been made current on another window, the back buffer's frame
        // may be gone.
        m_pCurrentGLCanvas->CopyFrameAndSwap(static_cast<int>(previewTexture));
        // The texture, in the output window's shape, as large as the
        // preview holds it; black around it.
        if (preview->MakeCurrent())
        {
            const wxSize size = preview->GetClientSize();
            // At least one pixel each way, so a collapsed preview does not give the projection
            // below a range of zero.
            const int width = std::max(size.x, 1);
            const int height = std::max(size.y, 1);
            const wxSize frameSize = m_pCurrentGLCanvas->GetClientSize();
            // Keeps the output window's proportion: a frame of 1920 by 1080 in a preview of 400 by
            // 300 is shown 400 wide and 225 high, and the rest stays black.
            const wxRect shown = zeGLCanvas::FitFrame(frameSize.x, frameSize.y, width, height);
            // The preview is drawn with the output's context, so the changes below would show in
            // the next output frame if they were not put back. The transform bit also keeps the
            // matrix mode.
            glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT |
                         GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
            // The scissor limits glClear as well. Left on, it could keep old pixels around the
            // picture.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // The attribute stack does not hold the matrices themselves, so both are pushed on
            // their own stacks and popped below.
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            zeResourceManager* resources = ResourceManager();
            zeGLManager* gl =
                resources != nullptr && resources->Initialized() ? resources->GetGLMan() : nullptr;
            // Both branches set up the same view: one unit is one pixel, with x from 0 to width
            // and y from 0 at the bottom to height. The second does it by hand while no GL manager
            // is available.
            if (gl != nullptr)
                gl->SetOrthographicView(width, height, 0.0f, static_cast<float>(width), 0.0f,
                                        static_cast<float>(height), -1.0f, 1.0f);
            else
            {
                glViewport(0, 0, width, height);
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
            }
            // Depth, blending and lighting left on by the output's drawing could hide or tint the
            // picture. White as the current color leaves the texture's own colors unchanged.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_LIGHTING);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, previewTexture);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            zeGLCanvas::DrawTexturedRect(shown);
            // Undone by hand, because the texture binding is not among the attributes pushed above
            // and glPopAttrib would not restore it.
            glBindTexture(GL_TEXTURE_2D, 0);
            // Each pop works on the stack of the mode set just before it, so the pairs must stay
            // together. The mode from before comes back with glPopAttrib.
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            glPopAttrib();
            preview->SwapBuffers();
        }
        // The context goes back to the output window for the next frame.
        m_pCurrentGLCanvas->MakeCurrent();
        return;
    }
    // A canvas that is not on screen shows nothing: its swap is skipped.
    if (m_pCurrentGLCanvas->IsShownOnScreen())
        m_pCurrentGLCanvas->SwapBuffers();
}

// More than a getter: it also makes the canvas's context current on the calling thread. Null means
// that there is no canvas to draw on.
zeWindowHandle zeConductorFrame::GetHandle()
{
    if (m_pCurrentGLCanvas == nullptr)
        return nullptr;
    // The console initialises its project on the current canvas.
    m_pCurrentGLCanvas->MakeCurrent();
    return m_pCurrentGLCanvas->GetHandle();
}

// The argument is not used. What happens depends on the output window: not built yet, on show, or
// hidden. In the first and last case the output is moved there before the window is asked to go
// full screen.
int zeConductorFrame::FullScreen(bool)
{
    if (m_pPreviewFrame == nullptr)
    {
        ExternalOutput();
        // Tested again because ExternalOutput builds no window when there is no current canvas or
        // no preview.
        if (m_pPreviewFrame != nullptr)
            m_pPreviewFrame->FullScreen(false);
    }
    else if (m_pPreviewFrame->IsShown())
        m_pPreviewFrame->FullScreen(false);
    else
    {
        ExternalOutput();
        m_pPreviewFrame->FullScreen(true);
    }
    if (m_pPreviewFrame != nullptr)
        m_pPreviewFrame->SetFocus();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::FocusOutput()
{
    Log("FocusOutput");
    // A width of 0 serves as the sign that no second display was found.
    wxRect target(0, 0, 0, 0);
    const unsigned int displays = wxDisplay::GetCount();
    // Looks at two displays at most and logs them, but only the second becomes the target. If
    // display 0 is 1920 by 1080 and display 1 starts at 1920,0 with 1280 by 720, the output goes
    // to 1920,0 at 1280 by 720.
    for (unsigned int i = 0; i < 2 && i < displays; i++)
    {
        // Only displays that exist are asked for.
        const wxDisplay display(i);
        const wxRect area = display.GetGeometry();
        Log(zeFromWx(display.GetName() + wxString::Format(wxGetTranslation(" area: %d,%d,%d,%d"),
                                                          area.x, area.y, area.width,
                                                          area.height)));
        if (i == 1)
            target = area;
    }
    if (target.width == 0)
    {
        // With a single display the output goes to the top left corner in the project's output
        // size. Without a render manager the size stays 0 by 0.
        target = wxRect(0, 0, 0, 0);
        zeResourceManager* resources = ResourceManager();
        zeRenderManager* render =
            resources != nullptr && resources->Initialized() ? resources->GetRenderMan() : nullptr;
        if (render != nullptr)
        {
            const zeResolution& output = render->GetOutputConfiguration().m_OutputResolution;
            // Each side is held between 0 and 6144: 8000 becomes 6144, and a negative width
            // becomes 0.
            target.width = std::clamp(output.Width(), 0, 6144);
            target.height = std::clamp(output.Height(), 0, 6144);
        }
    }
    if (m_pCurrentGLCanvas == nullptr)
        return ZE_CONDUCTOR_STATUS_OK;
    // Only called while the output window is not on show, since the switch would otherwise bring
    // the output back to the preview.
    if (m_pPreviewFrame == nullptr || !m_pPreviewFrame->IsShown())
        ExternalOutput();
    if (m_pPreviewFrame != nullptr)
    {
        m_OutputWidth = target.width;
        m_OutputHeight = target.height;
        // Size and position come before FullScreen, so the window already stands on the chosen
        // display when it is asked to fill it.
        m_pPreviewFrame->SetClientSize(target.width, target.height);
        m_pPreviewFrame->Move(target.x, target.y);
        Log(zeText0("FocusOutput: Moved to: left: ") + IntToStr(target.x) +
            " top:" + IntToStr(target.y));
        m_pPreviewFrame->FullScreen(true);
    }
    // Read again here because ExternalOutput may have changed the current canvas. Without a core
    // the canvas is activated with a null device manager.
    if (m_pCurrentGLCanvas != nullptr)
        m_pCurrentGLCanvas->Activate(
            m_pConductorCore != nullptr ? m_pConductorCore->GetIODeviceManager() : nullptr);
    return ZE_CONDUCTOR_STATUS_OK;
}
