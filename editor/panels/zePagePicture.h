// The pictures of the editor's pages, buttons and icons, read relative to the
// working folder. A missing or unreadable file gives an empty bitmap and no
// message: the button or page then works without its picture.
#ifndef ZE_EDITOR_ZEPAGEPICTURE_H
#define ZE_EDITOR_ZEPAGEPICTURE_H

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>

// The picture, scaled to `size` unless that is wxDefaultSize.
inline wxBitmap zeLoadPagePicture(const wxString& path, const wxSize& size = wxDefaultSize)
{
    wxLogNull quiet;
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxInitAllImageHandlers();
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return wxBitmap();
    if (size != wxDefaultSize)
        image.Rescale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

#endif
