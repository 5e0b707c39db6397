// The toolkit of the editor's benchmarks: started once for the program, with
// a shown window on the X display that holds the windows being measured (run
// the program under xvfb-run).
#pragma once

#include <wx/app.h>
#include <wx/frame.h>

namespace zebench
{

struct Toolkit
{
    Toolkit(const char* title, const wxSize& size)
    {
        static int argc = 1;
        static char name[] = "zelvan_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        ok = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        if (!ok)
            return;
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), size);
        frame->Show();
        wxTheApp->ProcessPendingEvents();
    }
    bool ok = false;
    wxFrame* frame = nullptr;
};

} // namespace zebench
