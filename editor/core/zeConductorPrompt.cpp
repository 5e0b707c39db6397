#include "zeConductorPrompt.h"

#include <wx/msgdlg.h>

namespace
{
zeConductorPromptAnswerer& Answerer()
{
    static zeConductorPromptAnswerer answerer;
    return answerer;
}
int s_Running = 0;
} // namespace

int zeConductorPrompt(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    s_Running++;
    int answer;
    if (Answerer())
        answer = Answerer()(text, caption, style);
    else
        answer = wxMessageBox(text, caption, style, parent);
    s_Running--;
    return answer;
}

void zeSetConductorPromptAnswerer(zeConductorPromptAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

bool zeConductorPromptRunning()
{
    return s_Running > 0;
}
