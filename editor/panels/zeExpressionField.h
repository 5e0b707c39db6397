// How the inspector's expression fields take what is typed. A text that
// builds a function is written at once, so that the show follows the typing;
// one that does not (a half-typed "0.5+" or "sin(t") is not written: the
// field turns red and the page tells the parser's words in a status line.
// Enter writes the text as it stands, so that the object refuses it and the
// log tells why; only such a write reaches the log.
#ifndef ZE_EDITOR_ZEEXPRESSIONFIELD_H
#define ZE_EDITOR_ZEEXPRESSIONFIELD_H

#include <wx/string.h>

#include <wx/gdicmn.h>

#include "zeDescriptors.h"

class wxStaticText;
class wxTextCtrl;
class wxWindow;

// Whether the text builds a function as the object would build it; when it
// does not, message takes why (empty for an empty text).
bool zeExpressionBuilds(const wxString& text, wxString* message);

// Shows the field as refused (red, its tooltip telling why when why is
// given, for a status line scrolled out of view) or as usual.
void zeMarkExpressionField(wxTextCtrl* field, bool refused, const wxString& why = wxString());
bool zeExpressionFieldMarked(const wxTextCtrl* field);

// Whether both name the same value of the same object: a page shown that
// value anew keeps a text the user has not written yet while the value's
// own text is still the one the field showed.
bool zeSameValue(const zeValueDescriptor& a, const zeValueDescriptor& b);

// A page's status line for the fields' messages: red on the page's black,
// in a smaller font, empty until a field is refused; a message wider than
// the line wraps within its height.
wxStaticText* zeNewExpressionStatus(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                                    const char* name);
// Puts the message (empty: none) in the status line, wrapped to its width.
void zeShowExpressionStatus(wxStaticText* status, const wxString& message);
// Shows the first of count refusals that is not empty (none: an empty line).
void zeShowFirstRefusal(wxStaticText* status, const wxString* refused, size_t count);
// The message shown, without the wrapping's line breaks.
wxString zeExpressionStatusText(const wxStaticText* status);

#endif
