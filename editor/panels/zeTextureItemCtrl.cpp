/*
 * Builds a list row from native child controls and passes its clicks upward. The constructor lays
 * out a picture panel and two labels with placeholder content, which SetTexture later overwrites
 * in place. Mouse events from the row itself and left presses from the picture panel meet in one
 * handler, which runs the parent's handlers synchronously before default processing. Selection is
 * a stored flag that the mouse handler leaves alone.
 */
#include "zeTextureItemCtrl.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "zeConductorText.h"
#include "zePagePicture.h"

// Drawn once during static initialisation, so every row shares these ids: they tell controls apart
// within a row, not one row from another.
const long zeTextureItemCtrl::ID_PANELITEM = wxNewId();
const long zeTextureItemCtrl::ID_STATICBITMAPTHUMB = wxNewId();
const long zeTextureItemCtrl::ID_STATICTEXTNAME = wxNewId();
const long zeTextureItemCtrl::ID_STATICTEXTSIZE = wxNewId();

wxBEGIN_EVENT_TABLE(zeTextureItemCtrl, wxPanel) EVT_MOUSE_EVENTS(zeTextureItemCtrl::OnMouseEvent)
    wxEND_EVENT_TABLE()

        namespace
{
    const wxColour kYellow(255, 255, 0);

    // The picture of a texture without a thumbnail (an empty bitmap of that size
    // when the file cannot be read).
    wxBitmap EmptyThumbnail()
    {
        const wxBitmap picture =
            zeLoadPagePicture("../../data/icons/imageempty.png", wxSize(64, 44));
        return picture.IsOk() ? picture : wxBitmap(64, 44);
    }

    // x = 72 leaves an 8-pixel gap after the 64-pixel picture panel.
    wxStaticText* Label(wxWindow * parent, long id, const wxString& text, int y, const char* name)
    {
        wxStaticText* label =
            new wxStaticText(parent, id, text, wxPoint(72, y), wxDefaultSize, 0, name);
        label->SetForegroundColour(kYellow);
        label->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                              "Arial", wxFONTENCODING_DEFAULT));
        return label;
    }
} // namespace

zeTextureItemCtrl::zeTextureItemCtrl(wxWindow* parent, wxWindowID id) : m_bSelected(false)
{
    // Must precede EmptyThumbnail(), whose PNG cannot be decoded without a handler; the lookup
    // avoids registering the handlers again for each row.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxInitAllImageHandlers();
    Create(parent, id, wxPoint(0, 0), wxSize(386, 64), wxTAB_TRAVERSAL, "id");
    SetForegroundColour(kYellow);
    SetBackgroundColour(*wxBLACK);
    m_pPanelItem = new wxPanel(this, ID_PANELITEM, wxPoint(0, 0), wxSize(64, 64), wxTAB_TRAVERSAL,
                               "ID_PANELITEM");
    m_pPanelItem->SetBackgroundColour(*wxBLACK);
    m_pStaticBitmapThumb =
        new wxStaticBitmap(m_pPanelItem, ID_STATICBITMAPTHUMB, EmptyThumbnail(), wxPoint(0, 0),
                           wxSize(64, 44), 0, "ID_STATICBITMAPTHUMB");
    m_pStaticTextName = Label(this, ID_STATICTEXTNAME, _("Name:"), 0, "ID_STATICTEXTNAME");
    m_pStaticTextSize = Label(this, ID_STATICTEXTSIZE, _("Size:"), 16, "ID_STATICTEXTSIZE");

    // wxWidgets does not propagate mouse events to parent windows, so the event table misses
    // presses on this child panel.
    m_pPanelItem->Bind(wxEVT_LEFT_DOWN, &zeTextureItemCtrl::OnMouseEvent, this);
    Bind(wxEVT_KILL_FOCUS, &zeTextureItemCtrl::OnKillFocus, this);
}

zeTextureItemCtrl::~zeTextureItemCtrl() = default;

void zeTextureItemCtrl::SetTexture(const zeTextureDescriptor& texture, const wxBitmap& thumbnail)
{
    m_pStaticBitmapThumb->SetBitmap(thumbnail);
    // Set after the bitmap, because SetBitmap may resize the control to the picture.
    m_pStaticBitmapThumb->SetSize(0, 0, 64, 64);
    m_pStaticTextName->SetLabel("Name: " + zeToWx(texture.m_ResourceDefinition.m_Name));
    // A 512 by 256 texture reads "Size: 512 X 256"; GetSizeText returns that whole string, prefix
    // included.
    m_pStaticTextSize->SetLabel("Size: " + zeToWx(IntToStr(texture.GetWidth())) + " X " +
                                zeToWx(IntToStr(texture.GetHeight())));
}

void zeTextureItemCtrl::Select(bool selected)
{
    m_bSelected = selected;
    Refresh();
}

wxString zeTextureItemCtrl::GetNameText() const
{
    return m_pStaticTextName->GetLabel();
}

wxString zeTextureItemCtrl::GetSizeText() const
{
    return m_pStaticTextSize->GetLabel();
}

void zeTextureItemCtrl::OnMouseEvent(wxMouseEvent& event)
{
    // Presses of any button and every left-button event are the holder's.
    wxWindow* holder = GetParent();
    // ButtonDown(wxMOUSE_BTN_ANY) already covers left presses; left releases and double clicks
    // need their own tests. The holder gets the same event object, so coordinates stay relative to
    // the window that was clicked.
    if (holder != nullptr && (event.LeftDown() || event.LeftUp() || event.LeftDClick() ||
                              event.ButtonDown(wxMOUSE_BTN_ANY)))
        holder->GetEventHandler()->ProcessEvent(event);
    event.Skip();
}

void zeTextureItemCtrl::OnKillFocus(wxFocusEvent& event)
{
    // A note for whoever follows the focus, never a box in the user's way.
    wxLogVerbose("Killed focus on:%s", m_pStaticTextName->GetLabel());
    // Focus events need Skip() so that wxWidgets completes its own focus handling.
    event.Skip();
}
