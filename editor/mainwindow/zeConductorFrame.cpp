// The main window: the preview canvas the console draws into, and the log.
#include "zeConductorFrame.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "zeConductorCore.h"
#include "zeConductorIODeviceManager.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"

// The preview canvas: tells the console its size on its first paint and on
// every resize, and hands key and mouse events to the input handler once
// FocusOutput has activated it.
class zeConductorGLCanvas : public wxGLCanvas
{
public:
    zeConductorGLCanvas(wxWindow* parent, const wxGLAttributes& attributes)
        : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxSize(400, 300)),
          m_pActions(nullptr), m_pInput(nullptr), m_bSized(false)
    {
        Bind(wxEVT_PAINT, &zeConductorGLCanvas::OnPaint, this);
        Bind(wxEVT_SIZE, &zeConductorGLCanvas::OnSize, this);
        Bind(wxEVT_KEY_DOWN, &zeConductorGLCanvas::OnInput<wxKeyEvent>, this);
        Bind(wxEVT_KEY_UP, &zeConductorGLCanvas::OnInput<wxKeyEvent>, this);
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,
              wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK,
              wxEVT_RIGHT_DCLICK, wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW, wxEVT_MOUSEWHEEL})
            Bind(type, &zeConductorGLCanvas::OnInput<wxMouseEvent>, this);
    }

    void SetActions(zeIConductorActions* actions) { m_pActions = actions; }
    // Tells the console the canvas's size (its output follows it).
    void SendView()
    {
        const wxSize size = GetClientSize();
        if (m_pActions == nullptr || size.x <= 0 || size.y <= 0)
            return;
        m_bSized = true;
        m_pActions->GetHandle();
        m_pActions->SetView(0, 0, size.x, size.y);
    }
    void Activate(wxEvtHandler* input) { m_pInput = input; }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        if (!m_bSized)
            SendView();
    }
    void OnSize(wxSizeEvent& event)
    {
        if (IsShownOnScreen())
            SendView();
        event.Skip();
    }
    template <typename Event>
    void OnInput(Event& event)
    {
        if (m_pInput != nullptr)
            m_pInput->ProcessEvent(event);
        event.Skip();
    }

    zeIConductorActions* m_pActions;
    wxEvtHandler* m_pInput;
    bool m_bSized;
};

zeConductorFrame::zeConductorFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600)), m_pCore(nullptr),
      m_pCanvas(nullptr), m_pContext(nullptr), m_pLog(nullptr), m_ProjectUpdates(0),
      m_ValueUpdates(0), m_OutputSwitches(0)
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    if (!wxGLCanvas::IsDisplaySupported(attributes))
    {
        attributes.Reset();
        attributes.PlatformDefaults().RGBA().DoubleBuffer().EndList();
    }
    m_pCanvas = new zeConductorGLCanvas(this, attributes);
    m_pContext = new wxGLContext(m_pCanvas);
    if (!m_pContext->IsOK())
    {
        delete m_pContext;
        m_pContext = nullptr;
    }
    m_pLog = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 160),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    m_pLog->SetBackgroundColour(*wxBLACK);
    m_pLog->SetForegroundColour(*wxWHITE);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCanvas, 1, wxEXPAND);
    sizer->Add(m_pLog, 0, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &zeConductorFrame::OnClose, this);
    Show(true);
}

zeConductorFrame::~zeConductorFrame()
{
    delete m_pContext;
}

wxGLCanvas* zeConductorFrame::GetCanvas() const
{
    return m_pCanvas;
}

void zeConductorFrame::SetConductorCore(zeConductorCore* core)
{
    m_pCore = core;
    SetNextActionHandler(core);
}

void zeConductorFrame::InitGLCanvases()
{
    m_pCanvas->SetActions(this);
}

void zeConductorFrame::AddStartPage()
{
    Log("zeConductorFrame::AddStartPage > Zelvan Conductor");
}

void zeConductorFrame::MakeCurrent()
{
    if (m_pContext != nullptr && m_pCanvas->IsShownOnScreen())
        m_pCanvas->SetCurrent(*m_pContext);
}

void zeConductorFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && zeConductorPrompt("Really close Zelvan Conductor?", "Please confirm",
                                             wxYES_NO | wxICON_QUESTION, this) != wxYES)
    {
        event.Veto();
        return;
    }
    if (CloseProject() == ZE_CONDUCTOR_STATUS_OK && CloseApp() == ZE_CONDUCTOR_STATUS_OK)
    {
        SetNextActionHandler(nullptr);
        Destroy();
        return;
    }
    if (event.CanVeto())
        event.Veto();
    else
        Destroy();
}

// ---- Display ---------------------------------------------------------------------------

int zeConductorFrame::FullScreen(bool on)
{
    return ShowFullScreen(on) ? ZE_CONDUCTOR_STATUS_OK : ZE_CONDUCTOR_STATUS_ERROR;
}

void zeConductorFrame::ViewSwapBuffers()
{
    if (m_pContext != nullptr && m_pCanvas->IsShownOnScreen())
        m_pCanvas->SwapBuffers();
}

zeWindowHandle zeConductorFrame::GetHandle()
{
    MakeCurrent();
    return reinterpret_cast<zeWindowHandle>(m_pCanvas->GetHandle());
}

int zeConductorFrame::FocusOutput()
{
    m_pCanvas->Activate(m_pCore != nullptr ? m_pCore->GetIODeviceManager() : nullptr);
    m_pCanvas->SetFocus();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::ExternalOutput()
{
    // The separate output window comes with the full main window; the
    // preview stays the output here.
    m_OutputSwitches++;
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::CloseAll()
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::SaveAll()
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::CloseProject()
{
    return m_pNextActionHandler != nullptr ? m_pNextActionHandler->CloseProject()
                                           : ZE_CONDUCTOR_STATUS_OK;
}

// ---- Notifications ---------------------------------------------------------------------

int zeConductorFrame::ProjectUpdated(const zeProjectDescriptor& project)
{
    m_ShownProject = project;
    m_ProjectUpdates++;
    // A project just opened draws at the preview's size.
    if (project.m_State == ZE_PROJECT_OPEN)
        CallAfter([this]() { m_pCanvas->SendView(); });
    SetTitle(wxTheApp != nullptr
                 ? wxTheApp->GetAppDisplayName() + " - " + zeToWx(project.m_FullPath)
                 : zeToWx(project.m_FullPath));
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::CloseZob(zeZobDescriptor zob)
{
    // This window shows no object pages: whatever the core answers, no page
    // shows the object.
    if (m_pNextActionHandler != nullptr)
        m_pNextActionHandler->CloseZob(zob);
    return ZE_CONDUCTOR_STATUS_NOT_FOUND;
}

int zeConductorFrame::EditZob(zeZobDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::ZobUpdated(zeZobDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::EditParameter(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_NOT_FOUND;
}

int zeConductorFrame::ParameterUpdated(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorFrame::EditValue(zeValueDescriptor)
{
    return ZE_CONDUCTOR_STATUS_NOT_FOUND;
}

int zeConductorFrame::ValueUpdated(zeValueDescriptor)
{
    m_ValueUpdates++;
    return ZE_CONDUCTOR_STATUS_OK;
}

// ---- Log -------------------------------------------------------------------------------

void zeConductorFrame::Log(zeText0 text)
{
    m_pLog->SetDefaultStyle(wxTextAttr(*wxGREEN));
    m_pLog->AppendText(zeToWx(text) + "\n");
}

void zeConductorFrame::LogError(const zeText0& text)
{
    LogErrorMessage(text);
}

void zeConductorFrame::LogErrorMessage(const zeText0& text)
{
    m_pLog->SetDefaultStyle(wxTextAttr(*wxRED));
    m_pLog->AppendText(zeToWx(text) + "\n");
    m_Errors += zeToWx(text) + "\n";
}

wxString zeConductorFrame::GetLogText() const
{
    return m_pLog->GetValue();
}

wxString zeConductorFrame::GetErrorText() const
{
    return m_Errors;
}
