// The log pane: a notebook of three coloured text pages, "Log" (messages in
// green, errors in red), "Errors" (errors in red) and "Standard Output".
#ifndef ZE_EDITOR_ZELOGNOTEBOOK_H
#define ZE_EDITOR_ZELOGNOTEBOOK_H

#include <wx/aui/auibook.h>
#include <wx/textctrl.h>

#include "zeIConductorActions.h"

// A page of the log: appends each text as one line in its colour; emptied
// when it holds more than ZE_LOG_MAX_LINES lines as a new one arrives.
class zeLogTextCtrl : public wxTextCtrl, public zeIConductorActions
{
public:
    static const int ZE_LOG_MAX_LINES = 10000;

    zeLogTextCtrl(wxWindow* parent, wxWindowID id);

    // The control's text (not the action interface's value request).
    using wxTextCtrl::GetValue;

    void Log(zeText0 text) override;
    void LogError(const zeText0& text) override;

private:
    void AppendLine(const zeText0& text, const wxColour& colour);
};

class zeLogNotebook : public wxAuiNotebook, public zeIConductorActions
{
public:
    zeLogNotebook(wxWindow* parent, wxWindowID id);

    void Log(zeText0 text) override;
    void LogError(const zeText0& text) override;

    zeLogTextCtrl* GetLogCtrl() const { return m_pLogCtrl; }
    zeLogTextCtrl* GetErrorsCtrl() const { return m_pErrorsCtrl; }
    zeLogTextCtrl* GetStdOutCtrl() const { return m_pStdOutCtrl; }

private:
    zeLogTextCtrl* m_pLogCtrl;
    zeLogTextCtrl* m_pErrorsCtrl;
    zeLogTextCtrl* m_pStdOutCtrl;
};

#endif
