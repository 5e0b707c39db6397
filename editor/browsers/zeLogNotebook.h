// The log pane: a notebook of three coloured text pages, "Log" (messages in
// green, warnings in amber, errors in red), "Errors" (warnings and errors) and
// "Standard Output". A line longer than the page is wrapped at word
// boundaries (a word longer than the page is broken), its continuation rows
// indented, so that it reads whole without scrolling sideways; tabs that do
// not fit are reached by the arrows.
#ifndef ZE_EDITOR_ZELOGNOTEBOOK_H
#define ZE_EDITOR_ZELOGNOTEBOOK_H

#include <wx/aui/auibook.h>
#include <wx/textctrl.h>

#include "zeIConductorActions.h"

// A page of the log: appends each text as one line in its colour and keeps
// the newest ZE_LOG_MAX_LINES lines, the oldest going as new ones come. A
// line keeps its first ZE_LOG_MAX_LINE_LENGTH characters and says how many
// more it had, so that the page's memory stays bound.
class zeLogTextCtrl : public wxTextCtrl, public zeIConductorActions
{
public:
    static const int ZE_LOG_MAX_LINES = 5000;
    static const int ZE_LOG_MAX_LINE_LENGTH = 2000;
    // How far the continuation rows of a wrapped line stand in, in pixels.
    static const int ZE_LOG_CONTINUATION_INDENT = 16;

    zeLogTextCtrl(wxWindow* parent, wxWindowID id);

    // The control's text (not the action interface's value request).
    using wxTextCtrl::GetValue;

    void Log(zeText0 text) override;
    void LogError(const zeText0& text) override;
    void LogWarning(const zeText0& text) override;

private:
    void AppendLine(const zeText0& text, const wxColour& colour);
};

class zeLogNotebook : public wxAuiNotebook, public zeIConductorActions
{
public:
    zeLogNotebook(wxWindow* parent, wxWindowID id);

    void Log(zeText0 text) override;
    // Errors and warnings go to the "Log" and the "Errors" page.
    void LogError(const zeText0& text) override;
    void LogWarning(const zeText0& text) override;

    zeLogTextCtrl* GetLogCtrl() const { return m_pLogCtrl; }
    zeLogTextCtrl* GetErrorsCtrl() const { return m_pErrorsCtrl; }
    zeLogTextCtrl* GetStdOutCtrl() const { return m_pStdOutCtrl; }

private:
    zeLogTextCtrl* m_pLogCtrl;
    zeLogTextCtrl* m_pErrorsCtrl;
    zeLogTextCtrl* m_pStdOutCtrl;
};

#endif
