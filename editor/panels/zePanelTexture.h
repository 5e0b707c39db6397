// The inspector page of texture and video values: the texture's name in an
// editable field, a preview and details of the texture the value was resolved
// to, the import of image and video files into the project folder, and the
// filter control for the filter the same value carries.
#ifndef ZE_EDITOR_ZEPANELTEXTURE_H
#define ZE_EDITOR_ZEPANELTEXTURE_H

#include <wx/image.h>

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;
class wxTreeMultiCtrl;
class zeShaderCtrl;
class zeTexture;
class wxZeColourPanel;

class zePanelTexture : public zeScrolledPage, public zeIConductorActions
{
public:
    // Only the parent is used: identifier, position and size are the page's
    // own.
    zePanelTexture(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    virtual ~zePanelTexture();

    // Keeps and shows a TEXTURE or VIDEO value with at least one sub-value;
    // ignores anything else.
    void Inspect(zeValueDescriptor value);
    // The project of the value shown has closed: the page lets go of it and
    // takes no edit until a value is inspected again.
    void Forget();
    // Shows the details text and the preview of the texture the kept value
    // carried when it was inspected.
    void UpdateDetails();
    // Sends a value; an edit of the page's value (its filter control's) is
    // kept as the page's copy too, so that a name typed next keeps it.
    int SetValue(zeValueDescriptor value) override;
    // What the import button does once a file was chosen.
    void ImportPath(const wxString& path);

    // The details text of a texture.
    static zeText0 Details(zeTexture& texture);
    // The texture's picture, at most ThumbnailSide pixels on its longer
    // side, drawn and read back on the current GL context (the whole
    // texture is never read). Invalid without a context or a size.
    static wxImage Thumbnail(zeTexture& texture);
    static constexpr int ThumbnailSide = 256;

    const zeValueDescriptor& GetValueDescriptor() const { return m_ValueDescriptor; }
    // The picture the preview shows (invalid while it shows its colour).
    const wxImage& GetPreviewImage() const { return m_Preview; }

    wxPanel* m_pImportPanel;
    wxTextCtrl* m_pTextCtrlMedia;
    wxButton* m_pButtonImport;
    wxZeColourPanel* m_pImagePanel;
    wxTreeMultiCtrl* m_pTreeMultiCtrl;
    wxStaticText* m_pDetailsText;
    zeShaderCtrl* m_pShaderCtrl;

    static const long ID_TEXTCTRLMEDIA;
    static const long ID_BUTTONIMPORT;
    static const long ID_IMPORTPANEL;
    static const long ID_IMAGEPANEL;
    static const long ID_SHADERCTRL;

protected:
    zeValueDescriptor m_ValueDescriptor;
    // What the inspected value's texture gave (empty name: no texture).
    zeText0 m_TextureName;
    zeText0 m_Details;
    wxImage m_Thumbnail;
    wxImage m_Preview;

private:
    void OnTextCtrlMediaText(wxCommandEvent& event);
    void OnButtonImportClick(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
