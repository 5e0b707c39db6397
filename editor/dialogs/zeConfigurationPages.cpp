/*
 * Builds two notebook pages and a separate window out of controls placed at fixed pixel positions,
 * then corrects those positions where the real controls turn out larger. The Output page widens
 * its controls first, then runs FitToControls, which measures them, and last binds its button. A
 * click on that button opens the advanced window, where a sizer arranges four panels and fixed
 * positions hold only inside each panel. Control ids come from three blocks reserved at program
 * start, one block per class.
 */
#include "zeConfigurationPages.h"

#include <algorithm>
#include <utility>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/windowid.h>

namespace
{
// A page's control ids, reserved once at start and named by their window
// names.
struct zeIds
{
    // ReserveId returns the first id of an unbroken run, so operator[] can simply add the index.
    // Nothing checks the index: it must stay below the count given here, as 0 to 14 do for
    // kAdvancedIds.
    explicit zeIds(int count) : first(wxIdManager::ReserveId(count)) {}
    wxWindowID operator[](int i) const { return first + i; }
    wxWindowID first;
};
const zeIds kGeneralIds(4);
const zeIds kOutputIds(9);
const zeIds kAdvancedIds(15);

// Takes the base class that wxChoice and wxComboBox share, so one helper serves both. Entries are
// translated as they are appended, and their order gives the indexes that the callers select.
void Fill(wxItemContainer* control, std::initializer_list<const char*> items)
{
    for (const char* item : items)
        control->Append(wxGetTranslation(item));
}
} // namespace

// The position and size arguments are not used; the panel starts at 247 by 190. The loop at the
// end needs the captions' real heights, so it runs after all controls exist. A caption 20 high at
// y 24 has its bottom at 43, which moves its field from 40 to 46; one 13 high gives 39, and the
// field stays at 40.
zeConfigurationGeneral::zeConfigurationGeneral(wxWindow* parent, wxWindowID id, const wxPoint&,
                                               const wxSize&)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(247, 190), wxTAB_TRAVERSAL, "id")
{
    m_pOptionCaption = new wxStaticText(this, kGeneralIds[0], _("Option 1"), wxPoint(24, 24),
                                        wxDefaultSize, 0, "ID_STATICTEXT1");
    m_pFirstText = new wxTextCtrl(this, kGeneralIds[1], _("Text"), wxPoint(24, 40), wxDefaultSize,
                                  0, wxDefaultValidator, "ID_TEXTCTRL1");
    m_pLabelCaption = new wxStaticText(this, kGeneralIds[2], _("Label"), wxPoint(152, 24),
                                       wxDefaultSize, 0, "ID_STATICTEXT2");
    m_pSecondText = new wxTextCtrl(this, kGeneralIds[3], _("Text"), wxPoint(152, 40), wxDefaultSize,
                                   0, wxDefaultValidator, "ID_TEXTCTRL2");
    // Fields go below their captions where the captions are taller than the
    // room left for them.
    for (auto [caption, field] : {std::pair<wxWindow*, wxWindow*>(m_pOptionCaption, m_pFirstText),
                                  std::pair<wxWindow*, wxWindow*>(m_pLabelCaption, m_pSecondText)})
        field->Move(field->GetPosition().x,
                    std::max(field->GetPosition().y, caption->GetRect().GetBottom() + 3));
}

// Only the parent is used of the arguments. The size of 432 by 114 is just a start: the boxes
// reach down to 248, and FitToControls sets the minimum size that holds them.
zeConfigurationOutput::zeConfigurationOutput(wxWindow* parent, wxWindowID, const wxPoint&,
                                             const wxSize&)
    : wxPanel(parent, -1, wxDefaultPosition, wxSize(432, 114), wxTAB_TRAVERSAL, "wxID_ANY"),
      m_pAdvancedOutput(nullptr)
{
    // The boxes are siblings of the controls they frame, not their parents. All positions are
    // therefore in page coordinates, and moving a box does not move its contents.
    m_pResolutionBox = new wxStaticBox(this, kOutputIds[0], _("Render resolution"), wxPoint(16, 16),
                                       wxSize(416, 128), 0, "ID_STATICBOX1");
    m_pWidthCaption = new wxStaticText(this, kOutputIds[1], _("Width"), wxPoint(40, 40),
                                       wxDefaultSize, 0, "ID_STATICTEXT1");
    m_pHeightCaption = new wxStaticText(this, kOutputIds[2], _("Height"), wxPoint(40, 72),
                                        wxDefaultSize, 0, "ID_STATICTEXT2");
    m_pScreenBox = new wxStaticBox(this, kOutputIds[3], _("Output screen"), wxPoint(16, 152),
                                   wxSize(416, 96), 0, "ID_STATICBOX2");
    m_pWidth = new wxSpinCtrl(this, kOutputIds[4], "0", wxPoint(80, 40), wxSize(72, -1), 0, 0, 100,
                              0, "ID_SPINCTRL1");
    m_pWidth->SetValue("0");
    m_pHeight = new wxSpinCtrl(this, kOutputIds[5], "0", wxPoint(80, 72), wxSize(72, -1), 0, 0, 100,
                               0, "ID_SPINCTRL2");
    m_pHeight->SetValue("0");
    // Room for the number beside the toolkit's own arrow buttons.
    for (wxSpinCtrl* spin : {m_pWidth, m_pHeight})
        spin->SetSize(std::max(72, spin->GetBestSize().GetWidth()), -1);
    m_pResolution =
        new wxComboBox(this, kOutputIds[6], wxEmptyString, wxPoint(224, 40), wxDefaultSize, 0,
                       nullptr, 0, wxDefaultValidator, "ID_COMBOBOX1");
    Fill(m_pResolution,
         {"Choose standard resolution", "640x480", "800x600", "1024x768", "1280x800"});
    // Entry 0 is the prompt, so the real resolutions start at index 1.
    m_pResolution->SetSelection(0);
    m_pScreen = new wxComboBox(this, kOutputIds[7], wxEmptyString, wxPoint(40, 176), wxSize(96, 21),
                               0, nullptr, 0, wxDefaultValidator, "ID_COMBOBOX2");
    Fill(m_pScreen, {"Display 1", "Display 2", "Display 3"});
    m_pScreen->SetSelection(0);
    m_pAdvancedButton = new wxButton(this, kOutputIds[8], _("Advanced Ouput"), wxPoint(40, 216),
                                     wxSize(112, 23), 0, wxDefaultValidator, "ID_BUTTON1");
    // Lists and the button grow to show their texts whole on a toolkit with
    // roomier controls.
    for (wxWindow* control :
         {static_cast<wxWindow*>(m_pResolution), static_cast<wxWindow*>(m_pScreen),
          static_cast<wxWindow*>(m_pAdvancedButton)})
        control->SetSize(std::max(control->GetSize().GetWidth(), control->GetBestSize().GetWidth()),
                         control->GetSize().GetHeight());
    // Must come after the widening above, because it reads the controls' actual sizes and places
    // their neighbours by them.
    FitToControls();
    Bind(wxEVT_BUTTON, &zeConfigurationOutput::OnAdvancedOutputClick, this, kOutputIds[8]);
}

// Works from top to bottom, each step measuring what the step before has moved: number fields,
// captions, resolution list, first box, then the second box with its contents. It starts from
// constants and not from the present positions, so a second run gives the same layout.
void zeConfigurationOutput::FitToControls()
{
    // The rows and boxes keep their places where the controls fit them; on a
    // toolkit with taller number fields or wider captions they move apart, so
    // that no control covers another and both boxes frame what they hold.
    const int gap = 4;
    const int spinHeight =
        std::max(m_pWidth->GetSize().GetHeight(), m_pHeight->GetSize().GetHeight());
    const int captionRight =
        std::max(m_pWidthCaption->GetRect().GetRight(), m_pHeightCaption->GetRect().GetRight());
    // Captions start at x 40. One 50 wide has its right edge at 89, so the fields go to 89 + 1 + 8
    // = 98; one 30 wide gives 78, and the fields keep 80.
    const int spinX = std::max(80, captionRight + 1 + 2 * gap);
    const int widthY = 40;
    // The rows lie 32 apart unless the fields need more: a height of 24 leaves the second row at
    // 72, a height of 34 puts it at 40 + 38 = 78.
    const int heightY = widthY + std::max(32, spinHeight + gap);
    m_pWidth->Move(spinX, widthY);
    m_pHeight->Move(spinX, heightY);
    // Captions sit level with their fields.
    auto level = [](wxWindow* caption, wxWindow* field)
    {
        // Adds half the height difference to the field's top: a caption 17 high beside a field 34
        // high at y 40 goes to 48. A caption taller than its field gets a negative offset and
        // still sits centred.
        caption->Move(caption->GetPosition().x,
                      field->GetPosition().y +
                          (field->GetSize().GetHeight() - caption->GetSize().GetHeight()) / 2);
    };
    level(m_pWidthCaption, m_pWidth);
    level(m_pHeightCaption, m_pHeight);
    const int spinRight = std::max(m_pWidth->GetRect().GetRight(), m_pHeight->GetRect().GetRight());
    // With fields at x 98 and 130 wide, the right edge is 227 and the list moves to 227 + 1 + 16 =
    // 244; it never goes left of 224.
    m_pResolution->Move(std::max(224, spinRight + 1 + 4 * gap), widthY);

    const int boxX = 16;
    const int inner = 24; // from a box's frame to its controls
    // GetBottom is the last pixel row inside a control; adding 1 gives the first free row below
    // it.
    const int resolutionBottom =
        std::max(m_pHeight->GetRect().GetBottom(), m_pResolution->GetRect().GetBottom()) + 1;
    // Subtracting 16, the box's own top, turns a page position into a height. The box grows once
    // the controls end below 136.
    const int resolutionHeight = std::max(128, resolutionBottom + 2 * gap - 16);
    // With the box at its usual height this is 16 + 128 + 8 = 152, the place used in the
    // constructor, and shift becomes 0. A box 140 high gives 164 and a shift of 12.
    const int screenY = 16 + resolutionHeight + 8;
    // The screen box's controls keep their distances to the box's top.
    const int shift = screenY - 152;
    m_pScreen->Move(40, 176 + shift);
    // The button follows the box, but drops further when a tall list would reach into it.
    m_pAdvancedButton->Move(40,
                            std::max(216 + shift, m_pScreen->GetRect().GetBottom() + 1 + 2 * gap));
    // A button 23 high at y 216 needs 238 + 1 + 8 - 152 = 95, so the usual 96 just holds it.
    const int screenHeight =
        std::max(96, m_pAdvancedButton->GetRect().GetBottom() + 1 + 2 * gap - screenY);
    const int right =
        std::max({m_pResolution->GetRect().GetRight(), m_pScreen->GetRect().GetRight(),
                  m_pAdvancedButton->GetRect().GetRight()}) +
        1 + inner;
    const int boxWidth = std::max(416, right - boxX);
    // The boxes are sized last, when the extent of their contents is known. Both share one width
    // so that their right edges line up. If nothing has grown, the page asks for 448 by 264.
    m_pResolutionBox->SetSize(boxX, 16, boxWidth, resolutionHeight);
    m_pScreenBox->SetSize(boxX, screenY, boxWidth, screenHeight);
    // The page asks for room for both boxes and a margin like the one on
    // their left and top.
    SetMinSize(wxSize(boxX + boxWidth + 16, screenY + screenHeight + 16));
}

// The window is modeless: Show returns at once and the page stays usable. As a child of the page
// it is destroyed with the page at the latest.
void zeConfigurationOutput::OnAdvancedOutputClick(wxCommandEvent&)
{
    m_pAdvancedOutput = new zeConfigurationAdvancedOutput(this, -1);
    m_pAdvancedOutput->Show();
}

// Uses the parent only. The grid is filled row by row, so the order of the panel calls decides the
// cells: clip bar and second top panel above, clips and displays below. Column 0 and row 1 may
// grow, which gives spare room to the clips panel.
zeConfigurationAdvancedOutput::zeConfigurationAdvancedOutput(wxWindow* parent, wxWindowID,
                                                             const wxPoint&, const wxSize&)
    : wxFrame(parent, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "wxID_ANY")
{
    SetClientSize(wxSize(606, 373));
    wxFlexGridSizer* sizer = new wxFlexGridSizer(2, 2, 0, 0);
    sizer->AddGrowableCol(0);
    sizer->AddGrowableRow(1);
    // Each panel fills its cell (which also centres it).
    const int flags = wxEXPAND;
    auto panel = [&](int id, const char* name, wxSize size)
    {
        // The id is an index into kAdvancedIds, not a window id.
        wxPanel* p =
            new wxPanel(this, kAdvancedIds[id], wxDefaultPosition, size, wxTAB_TRAVERSAL, name);
        sizer->Add(p, 1, flags, 0);
        return p;
    };
    m_pClipBar = panel(0, "ID_PANEL1", wxSize(490, 33));
    m_pTopPanel2 = panel(1, "ID_PANEL2", wxSize(173, 32));
    m_pClips = panel(2, "ID_PANEL3", wxSize(488, 338));
    m_pDisplays = panel(3, "ID_PANEL4", wxSize(194, 107));

    m_pAddClip = new wxButton(m_pClipBar, kAdvancedIds[4], _("Add Clip"), wxPoint(8, 8),
                              wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON_ADDCLIP");
    m_pDeleteClip = new wxButton(m_pClipBar, kAdvancedIds[5], _("Delete Clip"), wxPoint(88, 8),
                                 wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON_DELETECLIP");
    m_pClipResolution = new wxChoice(m_pClipBar, kAdvancedIds[6], wxPoint(176, 8), wxDefaultSize, 0,
                                     nullptr, 0, wxDefaultValidator, "ID_CHOICE5");
    Fill(m_pClipResolution, {"Choose resolution", "640x480", "800x600", "1024x768"});
    m_pClipResolution->SetSelection(0);

    // Makes a list on m_pDisplays, so that panel must exist first and positions count from its
    // corner. A negative selection leaves the list with nothing chosen, as for the fourth display.
    auto choice = [&](int id, const char* name, wxPoint pos, wxSize size,
                      std::initializer_list<const char*> items, int selection)
    {
        wxChoice* c = new wxChoice(m_pDisplays, kAdvancedIds[id], pos, size, 0, nullptr, 0,
                                   wxDefaultValidator, name);
        Fill(c, items);
        if (selection >= 0)
            c->SetSelection(selection);
        return c;
    };
    auto caption = [&](int id, const char* name, const char* text, wxPoint pos)
    {
        return new wxStaticText(m_pDisplays, kAdvancedIds[id], wxGetTranslation(text), pos,
                                wxDefaultSize, 0, name);
    };
    // This list has an extra first entry, so an index means different clips here and below: 1 is
    // "clip 1" in this list and "clip 2" in the other three.
    m_pDisplay1 = choice(7, "ID_CHOICE1", wxPoint(64, 8), wxDefaultSize,
                         {"clip full", "clip 1", "clip 2", "clip 3"}, 0);
    m_pDisplay1Caption = caption(8, "ID_STATICTEXT2", "Display 1", wxPoint(8, 8));
    m_pDisplay2Caption = caption(9, "ID_STATICTEXT3", "Display 2", wxPoint(8, 40));
    m_pDisplay3Caption = caption(10, "ID_STATICTEXT4", "Display 3", wxPoint(8, 72));
    m_pDisplay4Caption = caption(11, "ID_STATICTEXT1", "Display 4", wxPoint(8, 104));
    m_pDisplay2 = choice(12, "ID_CHOICE2", wxPoint(64, 40), wxSize(130, 21),
                         {"clip 1", "clip 2", "clip 3", "clip 4"}, 0);
    m_pDisplay3 = choice(13, "ID_CHOICE4", wxPoint(64, 72), wxDefaultSize,
                         {"clip 1", "clip 2", "clip 3", "clip 4"}, 0);
    m_pDisplay4 = choice(14, "ID_CHOICE3", wxPoint(64, 104), wxDefaultSize,
                         {"clip 1", "clip 2", "clip 3", "clip 4"}, -1);

    SetSizer(sizer);
    Layout();
    // Setting the sizer does not fit the window to its panels; the client area is held at 606 by
    // 373.
    SetClientSize(wxSize(606, 373));
    // Paint events do not travel up to a parent window, so the handlers are bound on the panels
    // themselves and not on the frame.
    m_pClipBar->Bind(wxEVT_PAINT, &zeConfigurationAdvancedOutput::OnPanel1Paint, this);
    m_pTopPanel2->Bind(wxEVT_PAINT, &zeConfigurationAdvancedOutput::OnPanel2Paint, this);
}

// Nothing is drawn, but the toolkit requires a wxPaintDC in every paint handler. Without it the
// area can stay marked as unpainted and the event may come again and again.
void zeConfigurationAdvancedOutput::OnPanel1Paint(wxPaintEvent&)
{
    wxPaintDC dc(m_pClipBar);
}

void zeConfigurationAdvancedOutput::OnPanel2Paint(wxPaintEvent&)
{
    // The context must be made for the panel whose event is being handled.
    wxPaintDC dc(m_pTopPanel2);
}
