#include "zePreviewFrame.h"

#include "zeGLCanvas.h"

// clang-format off
wxBEGIN_EVENT_TABLE(zePreviewFrame, wxFrame)
    EVT_SIZE(zePreviewFrame::OnSize)
    EVT_KEY_UP(zePreviewFrame::OnKeyUp)
wxEND_EVENT_TABLE()
    // clang-format on

    zePreviewFrame::zePreviewFrame(wxWindow* parent, wxWindowID, const wxPoint& pos,
                                   const wxSize& size)
    : wxFrame(parent, -1, wxGetTranslation("Zelvan output"), pos, size, wxDEFAULT_FRAME_STYLE,
              "wxID_ANY"),
      m_pGLCanvas(nullptr)
{
    SetClientSize(400, 300);
    SetForegroundColour(wxColour(255, 255, 255));
    SetBackgroundColour(wxColour(0, 0, 0));
    Bind(wxEVT_CLOSE_WINDOW, &zePreviewFrame::OnClose, this, wxID_ANY);
}

void zePreviewFrame::Init(zeIConductorActions* next, wxGLContext* context)
{
    SetNextActionHandler(next);
    InitGLCanvas(context);
    Log("zePreviewFrame::Init > Preview frame initialized");
}

void zePreviewFrame::InitGLCanvas(wxGLContext* context)
{
    if (m_pGLCanvas != nullptr)
    {
        m_pGLCanvas->Destroy();
        m_pGLCanvas = nullptr;
    }
    // The canvas covers the client area: a canvas of the whole window's
    // size reaches under the borders, and the frame drawn there is cut.
    const wxSize size = GetClientSize();
    m_pGLCanvas = new zeGLCanvas(this, context, -1, zeGLCanvas::Attributes(), wxPoint(0, 0), size,
                                 0, "zeGLCanvas");
    Log(zeText0("zePreviewFrame::Init > Created m_pGLCanvas > ") + IntToStr(size.x) + "X" +
        IntToStr(size.y));
    m_pGLCanvas->Init(this);
}

int zePreviewFrame::FullScreen(bool force)
{
    if (!IsFullScreen() || force)
    {
        Log("zePreviewFrame going fullscreen.");
        ShowFullScreen(true, wxFULLSCREEN_ALL);
    }
    else
    {
        Log("zePreviewFrame restoring.");
        ShowFullScreen(false);
    }
    return 1;
}

void zePreviewFrame::OnKeyUp(wxKeyEvent& event)
{
    Log(zeText0("zePreviewFrame::OnKeyUp > keycode up: ") + IntToStr(event.GetKeyCode()));
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        Log("zePreviewFrame::OnKeyUp > Off fullscreen");
        ShowFullScreen(false);
    }
}

void zePreviewFrame::OnSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    const wxPoint position = GetPosition();
    Log(zeText0("zePreviewFrame::OnSize > Frame On Size : ") + IntToStr(size.x) + "X" +
        IntToStr(size.y) + " Position:" + IntToStr(position.x) + "X" + IntToStr(position.y));
    if (m_pGLCanvas != nullptr)
    {
        const wxSize client = GetClientSize();
        m_pGLCanvas->SetSize(0, 0, client.x, client.y);
        m_pGLCanvas->Reset();
        // The canvas may have been painted before the reset: without a paint
        // after it, it would neither set its view again nor show frames.
        m_pGLCanvas->Refresh(false);
    }
    Refresh(true);
}

void zePreviewFrame::OnClose(wxCloseEvent&)
{
    ExternalOutput();
}
