/*
 * Wraps one effect row in a panel and relays between it and the layers tree. Notices from above
 * are handed to the row, and their result is the row's, or an error when there is no row. The
 * row's requests come up through this window, which is its next handler, and go on from here.
 */
#include "zeItemLayerWindow.h"

#include "zeLayerEffectCtrl.h"

zeItemLayerWindow::zeItemLayerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), m_pLayerEffectCtrl(nullptr)
{
    // The window is the row's parent, so wxWidgets destroys the row together with it.
    m_pLayerEffectCtrl = new zeLayerEffectCtrl(this, wxID_ANY, wxPoint(20, 0), size);
    m_pLayerEffectCtrl->SetNextActionHandler(this);
    SetForegroundColour(wxColour(152, 0, 0));
    SetBackgroundColour(wxColour(0, 80, 0));
}

void zeItemLayerWindow::Init(zeZobDescriptor zob)
{
    m_ZobDescriptor = zob;
    if (m_pLayerEffectCtrl == nullptr)
        return;
    // The link has to stand before the row's Init, which already asks up the chain for the
    // object's parameters and their values.
    m_pLayerEffectCtrl->SetNextActionHandler(this);
    m_pLayerEffectCtrl->Init(zob);
}

void zeItemLayerWindow::Reset()
{
    m_ZobDescriptor = zeZobDescriptor();
    m_TreeItem = wxTreeMultiItem();
    if (m_pLayerEffectCtrl != nullptr)
        m_pLayerEffectCtrl->Reset();
}

int zeItemLayerWindow::SetZob(zeZobDescriptor zob)
{
    return zeItemLayerCtrl::SetZob(zob);
}

int zeItemLayerWindow::ZobUpdated(zeZobDescriptor zob)
{
    m_ZobDescriptor = zob;
    return m_pLayerEffectCtrl != nullptr ? m_pLayerEffectCtrl->ZobUpdated(zob)
                                         : ZE_CONDUCTOR_STATUS_ERROR;
}

int zeItemLayerWindow::ParameterUpdated(zeParameterDescriptor parameter)
{
    return m_pLayerEffectCtrl != nullptr ? m_pLayerEffectCtrl->ParameterUpdated(parameter)
                                         : ZE_CONDUCTOR_STATUS_ERROR;
}

int zeItemLayerWindow::ValueUpdated(zeValueDescriptor value)
{
    return m_pLayerEffectCtrl != nullptr ? m_pLayerEffectCtrl->ValueUpdated(value)
                                         : ZE_CONDUCTOR_STATUS_ERROR;
}

// clang-format off
wxBEGIN_EVENT_TABLE(zeItemLayerWindow, wxPanel)
wxEND_EVENT_TABLE()
