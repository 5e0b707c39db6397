// The inspector notebook's eight pages, each showing one kind of value: here
// in their plain form, a page that lists the value it was last given (its
// parameter, value code name and contents). The full editors of colours,
// functions, motion, textures, 3D models, scripts, shaders and sounds take
// their places with the same constructor and Inspect.
#ifndef ZE_EDITOR_ZEINSPECTORPAGES_H
#define ZE_EDITOR_ZEINSPECTORPAGES_H

#include <wx/panel.h>

#include "zeIConductorActions.h"

class wxStaticText;

class zeInspectorPage : public wxPanel, public zeIConductorActions
{
public:
    zeInspectorPage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Shows the value.
    void Inspect(zeValueDescriptor value);
    // The value last shown (a default descriptor before any).
    const zeValueDescriptor& GetInspected() const { return m_Inspected; }
    int GetInspectCount() const { return m_InspectCount; }

private:
    zeValueDescriptor m_Inspected;
    int m_InspectCount;
    wxStaticText* m_pText;
};

#define ZE_INSPECTOR_PAGE(name)                                                                    \
    class name : public zeInspectorPage                                                            \
    {                                                                                              \
    public:                                                                                        \
        name(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,              \
             const wxSize& size = wxDefaultSize)                                                   \
            : zeInspectorPage(parent, id, pos, size)                                               \
        {                                                                                          \
        }                                                                                          \
    }

ZE_INSPECTOR_PAGE(zePanelTexture);
ZE_INSPECTOR_PAGE(zeObjectMotion);
ZE_INSPECTOR_PAGE(zeColorMotion);
ZE_INSPECTOR_PAGE(zeFunctionPanel);
ZE_INSPECTOR_PAGE(ze3dModelPanel);
ZE_INSPECTOR_PAGE(zeScriptPanel);
ZE_INSPECTOR_PAGE(zeSoundPanel);

#undef ZE_INSPECTOR_PAGE

#endif
