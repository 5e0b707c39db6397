// Every modal box of the editor goes through zeConductorPrompt: the toolkit's
// message box, or the answerer a test has set. The console's timer keeps
// running its loop steps while a box is up, except under a box raised from
// inside a loop step, which no other step may enter.
#ifndef ZE_EDITOR_ZECONDUCTORPROMPT_H
#define ZE_EDITOR_ZECONDUCTORPROMPT_H

#include <functional>

#include <wx/string.h>

class wxWindow;

// Text, caption and the box's style flags (wxOK, wxYES_NO, wxCANCEL, icons);
// answers wxOK, wxYES, wxNO or wxCANCEL as the message box does.
int zeConductorPrompt(const wxString& text, const wxString& caption, long style,
                      wxWindow* parent = nullptr);

// Replaces the message box (tests); an empty function brings it back.
typedef std::function<int(const wxString& text, const wxString& caption, long style)>
    zeConductorPromptAnswerer;
void zeSetConductorPromptAnswerer(zeConductorPromptAnswerer answerer);

#endif
