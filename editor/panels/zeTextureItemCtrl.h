// One texture as a list item: a thumbnail with the texture's name and size
// beside it, yellow on black. Button presses on the item (and left presses
// on its picture) are handed to the window that holds it, which decides what
// a click means; every mouse event then goes on to its default handling.
#ifndef ZE_EDITOR_ZETEXTUREITEMCTRL_H
#define ZE_EDITOR_ZETEXTUREITEMCTRL_H

#include <wx/panel.h>

#include "zeDescriptors.h"

class wxStaticBitmap;
class wxStaticText;

class zeTextureItemCtrl : public wxPanel
{
public:
    zeTextureItemCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);
    virtual ~zeTextureItemCtrl();

    // Shows the texture's name and size and the thumbnail.
    void SetTexture(const zeTextureDescriptor& texture, const wxBitmap& thumbnail);
    // Keeps the flag; a selected item looks as any other.
    void Select(bool selected);
    bool IsSelected() const { return m_bSelected; }

    void OnMouseEvent(wxMouseEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    wxStaticBitmap* GetThumbnail() const { return m_pStaticBitmapThumb; }
    wxString GetNameText() const;
    wxString GetSizeText() const;

    static const long ID_PANELITEM;
    static const long ID_STATICBITMAPTHUMB;
    static const long ID_STATICTEXTNAME;
    static const long ID_STATICTEXTSIZE;

private:
    wxPanel* m_pPanelItem;
    wxStaticBitmap* m_pStaticBitmapThumb;
    wxStaticText* m_pStaticTextName;
    wxStaticText* m_pStaticTextSize;
    bool m_bSelected;

    wxDECLARE_EVENT_TABLE();
};

#endif
