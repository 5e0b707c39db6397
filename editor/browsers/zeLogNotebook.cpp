/*
 * Writes coloured lines to text pages and trims the oldest. A message given to zeLogNotebook goes
 * on to one or two zeLogTextCtrl pages; each page picks the colour and ends in AppendLine, where
 * cutting, indenting, appending and trimming happen in that order. The notebook's Log, LogError
 * and LogWarning leave the Standard Output page alone.
 */
#include "zeLogNotebook.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include "wxZeAuiTabArt.h"
#include "zeConductorText.h"

namespace
{
const wxColour kMessageColour(50, 255, 50, 255);
const wxColour kErrorColour(255, 0, 0, 255);
const wxColour kWarningColour(255, 190, 0, 255);
const wxColour kBackground(0, 0, 0, 255);
} // namespace

zeLogTextCtrl::zeLogTextCtrl(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxEmptyString, wxPoint(0, 0), wxSize(500, 90),
                 wxTE_MULTILINE | wxTE_RICH | wxTE_BESTWRAP | wxNO_BORDER, wxDefaultValidator,
                 "text")
{
}

void zeLogTextCtrl::Log(zeText0 text)
{
    AppendLine(text, kMessageColour);
}

void zeLogTextCtrl::LogError(const zeText0& text)
{
    AppendLine(text, kErrorColour);
}

void zeLogTextCtrl::LogWarning(const zeText0& text)
{
    AppendLine(text, kWarningColour);
}

// Splits at line feeds so that the length limit counts per line, not per text; the '\0' escape
// leaves backslashes as they are. A line of 2100 characters keeps 2000 and ends in " ... (100 more
// characters)". An empty text still adds an empty line.
void zeLogTextCtrl::AppendLine(const zeText0& text, const wxColour& colour)
{
    // Each line of the text is kept to its first ZE_LOG_MAX_LINE_LENGTH
    // characters.
    const wxArrayString parts = wxSplit(zeToWx(text), '\n', '\0');
    wxString line;
    for (size_t i = 0; i < parts.size(); i++)
    {
        const wxString& part = parts[i];
        if (i > 0)
            line += "\n";
        if (part.length() <= static_cast<size_t>(ZE_LOG_MAX_LINE_LENGTH))
            line += part;
        else
            line += part.Left(ZE_LOG_MAX_LINE_LENGTH) +
                    wxString::Format(" ... (%u more characters)",
                                     static_cast<unsigned>(part.length() - ZE_LOG_MAX_LINE_LENGTH));
    }
    // The indent is given in tenths of a millimetre: the continuation rows
    // of a wrapped line stand in by ZE_LOG_CONTINUATION_INDENT pixels.
    wxTextAttr style(colour);
    const int ppi = std::max(1, wxGetDisplayPPI().GetWidth());
    // At 96 pixels per inch this gives 16 * 254 / 96 = 42, that is 4.2 mm; the first row stays at
    // 0.
    style.SetLeftIndent(0, ZE_LOG_CONTINUATION_INDENT * 254 / ppi);
    // The default style applies to text added after it, so it is set before AppendText, and
    // earlier lines keep their colour.
    SetDefaultStyle(style);
    AppendText(line + "\n");
    // Every line ends with a line feed: the control counts the empty line
    // after the last one too.
    const int excess = GetNumberOfLines() - 1 - ZE_LOG_MAX_LINES;
    // With 5003 counted lines excess is 2, and the text up to the start of the third line goes.
    if (excess > 0)
        Remove(0, XYToPosition(0, excess));
    ShowPosition(GetLastPosition());
}

zeLogNotebook::zeLogNotebook(wxWindow* parent, wxWindowID id)
    : wxAuiNotebook(parent, id, wxPoint(0, 0), wxSize(100, 100),
                    wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS | wxNO_BORDER),
      m_pLogCtrl(nullptr), m_pErrorsCtrl(nullptr), m_pStdOutCtrl(nullptr)
{
    SetArtProvider(new wxZeAuiTabArt());
    zeLogTextCtrl** members[] = {&m_pLogCtrl, &m_pErrorsCtrl, &m_pStdOutCtrl};
    const char* captions[] = {"Log", "Errors", "Standard Output"};
    // The two arrays run in parallel, so a new page needs an entry in both and a higher count
    // here.
    for (int i = 0; i < 3; ++i)
    {
        zeLogTextCtrl* ctrl = new zeLogTextCtrl(this, wxID_ANY);
        ctrl->SetNextActionHandler(this);
        ctrl->SetBackgroundColour(kBackground);
        AddPage(ctrl, wxGetTranslation(captions[i]), false);
        *members[i] = ctrl;
    }
}

void zeLogNotebook::Log(zeText0 text)
{
    if (m_pLogCtrl)
        m_pLogCtrl->Log(text);
}

void zeLogNotebook::LogError(const zeText0& text)
{
    if (m_pLogCtrl)
        m_pLogCtrl->LogError(text);
    if (m_pErrorsCtrl)
        m_pErrorsCtrl->LogError(text);
}

void zeLogNotebook::LogWarning(const zeText0& text)
{
    if (m_pLogCtrl)
        m_pLogCtrl->LogWarning(text);
    if (m_pErrorsCtrl)
        m_pErrorsCtrl->LogWarning(text);
}
