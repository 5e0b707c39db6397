#include "zeConductorPrompt.h"

#include <wx/msgdlg.h>

namespace
{
zeConductorPromptAnswerer& Answerer()
{
    static zeConductorPromptAnswerer answerer;
    return answerer;
}
} // namespace

int zeConductorPrompt(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    if (Answerer())
        return Answerer()(text, caption, style);
    return wxMessageBox(text, caption, style, parent);
}

void zeSetConductorPromptAnswerer(zeConductorPromptAnswerer answerer)
{
    Answerer() = std::move(answerer);
}
