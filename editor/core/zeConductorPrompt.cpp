#include "zeConductorPrompt.h"

#include <algorithm>
#include <vector>

#include <dlfcn.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace
{
zeConductorPromptAnswerer& Answerer()
{
    static zeConductorPromptAnswerer answerer;
    return answerer;
}

bool s_AskingEnded = false;

// The modal boxes and dialogs up now, the last shown last; once asking has
// ended, none is shown.
class zeBoxes : public wxModalDialogHook
{
public:
    std::vector<wxDialog*> up;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (s_AskingEnded)
            return wxID_CANCEL;
        up.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        const auto at = std::find(up.begin(), up.end(), dialog);
        if (at != up.end())
            up.erase(at);
    }
};

// Kept to the program's end: the toolkit's list of hooks may go before any
// object of this file would.
zeBoxes& Boxes()
{
    static zeBoxes* boxes = new zeBoxes();
    return *boxes;
}

bool s_Following = false;

// Closes a box that is up as its Cancel (or its window's close button) does.
// The toolkit's message box runs a loop of the native toolkit's own, which
// only the native dialog's answer ends.
void CancelBox(wxDialog* dialog)
{
#ifdef __WXGTK__
    if (dynamic_cast<wxMessageDialog*>(dialog) != nullptr)
    {
        typedef void (*Respond)(void* dialog, int response);
        // GTK_RESPONSE_DELETE_EVENT: the box answers wxID_CANCEL.
        const int closed = -4;
        auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        if (respond != nullptr && dialog->GetHandle() != nullptr)
            respond(dialog->GetHandle(), closed);
        return;
    }
#endif
    if (dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
}
} // namespace

int zeConductorPrompt(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    if (s_AskingEnded)
        return (style & wxCANCEL) != 0 ? wxCANCEL : (style & wxYES_NO) != 0 ? wxNO : wxOK;
    if (Answerer())
        return Answerer()(text, caption, style);
    return wxMessageBox(text, caption, style, parent);
}

void zeSetConductorPromptAnswerer(zeConductorPromptAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

void zeConductorFollowBoxes()
{
    if (s_Following)
        return;
    s_Following = true;
    Boxes().Register();
}

int zeConductorBoxesUp()
{
    return static_cast<int>(Boxes().up.size());
}

void zeConductorEndAsking()
{
    s_AskingEnded = true;
    // The last shown first: the one under it may only end after it.
    const std::vector<wxDialog*> up = Boxes().up;
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        CancelBox(*it);
}

bool zeConductorAskingEnded()
{
    return s_AskingEnded;
}
