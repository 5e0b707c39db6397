// Texts between the toolkit's strings and the core's 8-bit texts. Both ways
// are UTF-8, so names and paths with characters above 127 arrive unchanged; a
// core text that is not valid UTF-8 is widened byte by byte instead.
#ifndef ZE_EDITOR_ZECONDUCTORTEXT_H
#define ZE_EDITOR_ZECONDUCTORTEXT_H

#include <wx/string.h>

#include "foundation/zeText0.h"

inline zeText0 zeFromWx(const wxString& text)
{
    return zeText0(text.utf8_str().data());
}

inline wxString zeToWx(const zeText0& text)
{
    const char* bytes = static_cast<const char*>(text);
    wxString wide = wxString::FromUTF8(bytes, text.Length());
    if (wide.empty() && text.Length() > 0)
        wide = wxString(bytes, wxConvISO8859_1, text.Length());
    return wide;
}

#endif
