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
// answers wxOK, wxYES, wxNO or wxCANCEL as the message box does. Once asking
// has ended, nothing is shown: the answer is Cancel, No for a box without
// Cancel, OK for a box with OK alone.
int zeConductorPrompt(const wxString& text, const wxString& caption, long style,
                      wxWindow* parent = nullptr);

// Replaces the message box (tests); an empty function brings it back.
typedef std::function<int(const wxString& text, const wxString& caption, long style)>
    zeConductorPromptAnswerer;
void zeSetConductorPromptAnswerer(zeConductorPromptAnswerer answerer);

// From the call on, the modal boxes and dialogs the toolkit shows (the
// message boxes, the file chooser, the editor's own dialogs) are followed:
// the program calls it before its first window.
void zeConductorFollowBoxes();
// How many of them are up now.
int zeConductorBoxesUp();
// The program ends without the user (an end signal): from now on nothing is
// asked, every modal box or dialog answering Cancel without being shown,
// and those up now close as by their Cancel. Their callers go on as after a
// Cancel, back to the main loop.
void zeConductorEndAsking();
bool zeConductorAskingEnded();

#endif
