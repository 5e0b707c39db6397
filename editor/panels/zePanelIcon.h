// The pictures of the inspector pages' buttons and icons, read relative to
// the working folder; a missing or unreadable file gives an empty bitmap (the
// button or icon then shows no picture) and no message.
#ifndef ZE_EDITOR_ZEPANELICON_H
#define ZE_EDITOR_ZEPANELICON_H

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>

inline wxBitmap zeLoadPanelIcon(const wxString& path)
{
    wxLogNull quiet;
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxInitAllImageHandlers();
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return wxBitmap();
    return wxBitmap(image);
}

#endif
