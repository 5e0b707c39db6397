// The media pages of the inspector: the texture page's details and preview
// of a generated PNG, the script page editing a UTF-8 script
// that a running object draws with ("Compile & Run >" changes the frame,
// pixels read back), the sound page's details of a generated stereo WAV, and
// the imports of both media pages into the project folder (inside, outside,
// never over an existing file, never out of the folder).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "media/zeGsGraph.h"
#include "media/zeVideoManager.h"
#include "zeColorMotion.h"
#include "zeFilesbook.h"
#include "zeFunctionPanel.h"
#include "zeGLCanvas.h"
#include "zePanelTexture.h"
#include "zeScriptPanel.h"
#include "zeShaderCtrl.h"
#include "wxZeColourPanel.h"
#include "zeSoundPanel.h"
#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
#include "ze_editor_pixels.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{

// The echo link above a page: it records the values too.
class Recorder : public Upstream
{
public:
    int SetValue(zeValueDescriptor value) override
    {
        values.push_back(static_cast<const char*>(value.m_Value.GetSubValue(0).Text()));
        last = value;
        return 1;
    }
    std::vector<std::string> values;
    zeValueDescriptor last;
};

// A value of a parameter of that type, in a project folder, with one
// sub-value per text.
zeValueDescriptor Value(zeParamType type, const std::string& folder,
                        const std::vector<std::string>& texts)
{
    zeParamDefinition definition;
    definition.SetName("p");
    definition.SetType(type);
    zeZobDescriptor zob = Zob(ZE_ZOB_EFFECT, 5, -1, "fx", "consoletesteffect");
    zob.m_ProjectDescriptor = ShowProject(folder + "/");
    zeValueDescriptor value(zeParameterDescriptor(zob, definition, 0), 0, 0);
    value.m_Value = zeValue();
    for (const std::string& t : texts)
        value.m_Value.AddSubValue(zeText0(t.c_str()), zeText0("TXT"));
    return value;
}

std::string Text(wxWindow* control)
{
    if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(control))
        return text->GetValue().utf8_str().data();
    return control->GetLabel().utf8_str().data();
}

// A generated media file: gst-launch-1.0 with the pipeline, into path.
bool Generate(const std::string& pipeline, const std::string& path)
{
    const std::string command =
        "gst-launch-1.0 -q " + pipeline + " ! filesink location=\"" + path + "\" >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && fs::exists(path);
}

const char* const kScript = "-- el fondo: rojo → verde, ñandú\n"
                            "function this:Init() painter = zeLuaP5() return 0 end\n"
                            "function this:Run() painter:background(255, 0, 0) end\n";

} // namespace

// ---- On the running editor ---------------------------------------------------------------

class MediaPages : public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override
    {
        zeGsGraph::SetAudioSinkName("fakesink");
        WriteObject("zelvanapioscin");
        WriteObject("zelvanapioscout");
    }

    // The value of an object's parameter as the console holds it.
    zeValueDescriptor Inspected(const std::string& label, const std::string& name)
    {
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        {
            if (label != static_cast<const char*>(zobs[i].m_ZobDefinition.GetLabelName()))
                continue;
            zeParameterDescriptors params = frame->GetParameterDescriptors(zobs[i]);
            for (int j = 0; j < static_cast<int>(params.Count()); j++)
                if (name == static_cast<const char*>(params[j].m_ParamDefinition.GetName()))
                    return frame->GetValue(zeValueDescriptor(params[j], j, 0));
        }
        ADD_FAILURE() << "no parameter " << label << "." << name;
        return zeValueDescriptor();
    }

    // Waits until the canvas shows the colour (the windows raised, since
    // test programs beside this one may cover them).
    bool Shows(uint32_t colour)
    {
        return Pump(
            [&]()
            {
                frame->Raise();
                return ShownColour(frame->GetCanvas()) == colour;
            });
    }

    template <typename T>
    T* Page(const char* caption)
    {
        wxAuiNotebook* book = frame->GetInspectorNotebook();
        for (size_t i = 0; i < book->GetPageCount(); i++)
            if (book->GetPageText(i) == caption)
                return dynamic_cast<T*>(book->GetPage(i));
        return nullptr;
    }
};

TEST_F(MediaPages, CompileAndRunMakesTheObjectDrawTheEditedScript)
{
    WriteFile(data + "/paint.lua", kScript);
    WriteObject("painter", Param("script", "SCRIPT", Val({"paint.lua"})));
    lists["effect"] = {{"consoletesteffect", "painter", "painter", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());

    zeScriptPanel* page = Page<zeScriptPanel>("Script");
    ASSERT_NE(page, nullptr);
    frame->Inspect(Inspected("painter", "script"), true);
    EXPECT_EQ(frame->GetInspectorNotebook()->GetCurrentPage(), page);
    EXPECT_EQ(Text(page->m_pFileTextCtrl), "paint.lua");
    EXPECT_EQ(Text(page->m_pScriptTextCtrl), kScript);
    ASSERT_TRUE(Shows(0xff0000)) << std::hex << ShownColour(frame->GetCanvas());

    // The same name, a new text: the object reads its script again.
    wxString text = page->m_pScriptTextCtrl->GetValue();
    text.Replace("background(255, 0, 0)", "background(0, 255, 0)");
    text.Replace(wxString::FromUTF8("rojo → verde"), wxString::FromUTF8("verde ✓"));
    page->m_pScriptTextCtrl->SetValue(text);
    Click(page->m_pCompileButton);
    EXPECT_EQ(ReadFile(data + "/paint.lua"), std::string(text.utf8_str().data()));
    EXPECT_TRUE(Shows(0x00ff00)) << std::hex << ShownColour(frame->GetCanvas());
    EXPECT_STREQ(Inspected("painter", "script").m_Value.GetSubValue(0).Text(), "paint.lua");
}

TEST_F(MediaPages, CompileAndRunWithTheObjectPageOpenKeepsTheScriptsName)
{
    WriteFile(data + "/paint.lua", kScript);
    WriteObject("painter", Param("script", "SCRIPT", Val({"paint.lua"})));
    lists["effect"] = {{"consoletesteffect", "painter", "painter", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    // The object's page is open: every value set comes back to the
    // inspector through its row.
    zeValueDescriptor script = Inspected("painter", "script");
    frame->OpenZob(script.m_ParameterDescriptor.m_ZobDescriptor);
    ASSERT_EQ(frame->GetFilesbook()->GetPageCount(), 1u);
    zeScriptPanel* page = Page<zeScriptPanel>("Script");
    ASSERT_NE(page, nullptr);
    frame->Inspect(script, true);
    ASSERT_EQ(Text(page->m_pFileTextCtrl), "paint.lua");

    wxString text = page->m_pScriptTextCtrl->GetValue();
    text.Replace("background(255, 0, 0)", "background(0, 0, 255)");
    page->m_pScriptTextCtrl->SetValue(text);
    const size_t errors = Errors().size();
    Click(page->m_pCompileButton);
    EXPECT_STREQ(Inspected("painter", "script").m_Value.GetSubValue(0).Text(), "paint.lua");
    EXPECT_EQ(Text(page->m_pFileTextCtrl), "paint.lua");
    EXPECT_EQ(Text(page->m_pScriptTextCtrl), std::string(text.utf8_str().data()));
    EXPECT_EQ(Errors().find("__compiling__", errors), std::string::npos) << Errors();
    EXPECT_TRUE(Shows(0x0000ff)) << std::hex << ShownColour(frame->GetCanvas());
}

TEST_F(MediaPages, SoundDetailsOfAStereoWav)
{
    ASSERT_TRUE(Generate("audiotestsrc num-buffers=10 samplesperbuffer=4410 ! "
                         "audio/x-raw,format=S16LE,channels=2,rate=44100 ! wavenc",
                         data + "/tone.wav"));
    WriteObject("player", Param("sound", "SOUND", Val({"tone.wav"})));
    lists["effect"] = {{"consoletesteffect", "player", "player", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());

    zeSoundPanel* page = Page<zeSoundPanel>("Sound");
    ASSERT_NE(page, nullptr);
    frame->Inspect(Inspected("player", "sound"), true);
    EXPECT_EQ(frame->GetInspectorNotebook()->GetCurrentPage(), page);
    EXPECT_EQ(Text(page->m_pSoundTextCtrl), "tone.wav");
    EXPECT_EQ(Text(page->m_pDetailsText),
              "Name: tone.wav\nChannels: 2 Rate: 44100\nDuration: " +
                  std::string(zeVideoManager::NanosecondsToTimecode(1000000000ULL)));
    EXPECT_NE(LogText().find("tone.wav"), std::string::npos);
}

TEST_F(MediaPages, TextureDetailsAndAPreviewOfThumbnailSize)
{
    // 640 x 480, the upper half red, the lower half blue.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(640, 480);
    picture.SetRGB(wxRect(0, 0, 640, 240), 255, 0, 0);
    picture.SetRGB(wxRect(0, 240, 640, 240), 0, 0, 255);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(data + "/pic.png"), wxBITMAP_TYPE_PNG));
    WriteObject("viewer", Param("texture", "TEXTURE", Val({"pic.png"})));
    lists["effect"] = {{"consoletesteffect", "viewer", "viewer", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());

    zePanelTexture* page = Page<zePanelTexture>("Texture");
    ASSERT_NE(page, nullptr);
    frame->Inspect(Inspected("viewer", "texture"), true);
    EXPECT_EQ(frame->GetInspectorNotebook()->GetCurrentPage(), page);
    EXPECT_EQ(Text(page->m_pTextCtrlMedia), "pic.png");
    EXPECT_EQ(Text(page->m_pDetailsText),
              "Name: pic.png\nWidth: 640 Height: 480 Proportion: 1.333333\nType: texture");
    const wxImage preview = page->GetPreviewImage();
    ASSERT_TRUE(preview.IsOk());
    EXPECT_EQ(preview.GetWidth(), zePanelTexture::ThumbnailSide);
    EXPECT_EQ(preview.GetHeight(), 192);
    auto rgb = [&](int x, int y) {
        return (preview.GetRed(x, y) << 16) | (preview.GetGreen(x, y) << 8) | preview.GetBlue(x, y);
    };
    EXPECT_EQ(rgb(10, 10), 0xff0000) << std::hex << rgb(10, 10);
    EXPECT_EQ(rgb(245, 181), 0x0000ff) << std::hex << rgb(245, 181);
    // The preview shows it fitted: red above, blue below.
    const wxImage shown = page->m_pImagePanel->GetFittedBitmap().ConvertToImage();
    ASSERT_TRUE(shown.IsOk());
    const int x = shown.GetWidth() / 2;
    EXPECT_EQ(shown.GetRed(x, 1), 255);
    EXPECT_EQ(shown.GetBlue(x, 1), 0);
    EXPECT_EQ(shown.GetRed(x, shown.GetHeight() - 2), 0);
    EXPECT_EQ(shown.GetBlue(x, shown.GetHeight() - 2), 255);

    // Typing sends each name; the picture shown is the one already read.
    page->m_pTextCtrlMedia->SetValue("pic");
    EXPECT_STREQ(Inspected("viewer", "texture").m_Value.GetSubValue(0).Text(), "pic");
    EXPECT_TRUE(page->GetPreviewImage().IsSameAs(preview));
    EXPECT_EQ(Text(page->m_pDetailsText),
              "Name: pic.png\nWidth: 640 Height: 480 Proportion: 1.333333\nType: texture");

    // An image from outside is copied in and named by its bare name.
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(dir.str() + "/other.png"), wxBITMAP_TYPE_PNG));
    page->ImportPath(wxString::FromUTF8(dir.str() + "/other.png"));
    EXPECT_TRUE(fs::exists(data + "/other.png"));
    EXPECT_STREQ(Inspected("viewer", "texture").m_Value.GetSubValue(0).Text(), "other.png");
    page->ImportPath(wxString::FromUTF8(dir.str() + "/other.png"));
    EXPECT_NE(prompts.asked.end(), std::find(prompts.asked.begin(), prompts.asked.end(),
                                             "Error!: Copy error: File exists"));
}

TEST_F(MediaPages, ClosingTheProjectLeavesNoPageEditingItsValues)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(wxImage(8, 8).SaveFile(wxString::FromUTF8(data + "/pic.png"), wxBITMAP_TYPE_PNG));
    WriteFile(data + "/paint.lua", kScript);
    WriteObject("fx", Param("texture", "TEXTURE", Val({"pic.png"})) +
                          Param("script", "SCRIPT", Val({"paint.lua"})) +
                          Param("tint", "COLOR",
                                "<VAL>" + D("0.1", "FUNCTION") + D("0.2", "FUNCTION") +
                                    D("0.3", "FUNCTION") + D("1", "FUNCTION") + "</VAL>"));
    lists["effect"] = {{"consoletesteffect", "fx", "fx", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    for (const char* name : {"texture", "script", "tint", "alpha"})
        frame->Inspect(Inspected("fx", name), true);
    zePanelTexture* texture = Page<zePanelTexture>("Texture");
    zeScriptPanel* script = Page<zeScriptPanel>("Script");
    zeColorMotion* colour = Page<zeColorMotion>("Color");
    zeFunctionPanel* function = Page<zeFunctionPanel>("Function");
    ASSERT_TRUE(texture && script && colour && function);
    ASSERT_EQ(Text(texture->m_pTextCtrlMedia), "pic.png");
    ASSERT_NE(Text(texture->m_pDetailsText->GetLabel()), "");
    ASSERT_TRUE(texture->GetPreviewImage().IsOk());

    // The script's edits not yet saved are offered for saving as it closes.
    script->m_pScriptTextCtrl->SetValue("-- edited");
    prompts.answers = {wxYES};
    ASSERT_EQ(frame->CloseProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"Please confirm: Save the changes to the "
                                                       "script \"" +
                                                       data + "/paint.lua\"?"}));
    EXPECT_EQ(ReadFile(data + "/paint.lua"), "-- edited");
    EXPECT_EQ(Text(script->m_pScriptTextCtrl), "");
    // Nor does the texture page keep the closed project's texture on show.
    EXPECT_EQ(Text(texture->m_pTextCtrlMedia), "");
    EXPECT_EQ(Text(texture->m_pDetailsText->GetLabel()), "");
    EXPECT_FALSE(texture->GetPreviewImage().IsOk());
    // Its preview shows what a page shows before its first texture.
    auto preview = [](wxWindow* page)
    { return dynamic_cast<wxZeColourPanel*>(wxWindow::FindWindowByName("ID_IMAGEPANEL", page)); };
    zePanelTexture* fresh = new zePanelTexture(frame, wxID_ANY);
    ASSERT_TRUE(preview(texture) && preview(fresh));
    EXPECT_EQ(preview(texture)->GetColour(), preview(fresh)->GetColour());
    fresh->Destroy();
    for (wxWindow* page : std::vector<wxWindow*>{texture, script, colour, function})
        EXPECT_FALSE(page->IsEnabled()) << page->GetName();
    // The same project opened again: what is typed into the pages (as a
    // program can still do) reaches none of its objects, which no copy of
    // the closed project's values overwrites.
    ASSERT_TRUE(Open());
    texture->m_pTextCtrlMedia->SetValue("typed.png");
    script->m_pFileTextCtrl->SetValue("typed.lua");
    colour->m_pTextRed->SetValue("0.9");
    function->m_pFunctionText->SetValue("0.75");
    EXPECT_STREQ(Inspected("fx", "texture").m_Value.GetSubValue(0).Text(), "pic.png");
    EXPECT_STREQ(Inspected("fx", "script").m_Value.GetSubValue(0).Text(), "paint.lua");
    EXPECT_STREQ(Inspected("fx", "tint").m_Value.GetSubValue(0).Text(), "0.1");
    EXPECT_STREQ(Inspected("fx", "alpha").m_Value.GetSubValue(0).Text(), "1");

    // Inspected anew, a page edits again.
    frame->Inspect(Inspected("fx", "texture"), true);
    EXPECT_TRUE(texture->IsEnabled());
    texture->m_pTextCtrlMedia->SetValue("pic.png ");
    EXPECT_STREQ(Inspected("fx", "texture").m_Value.GetSubValue(0).Text(), "pic.png ");
}

// ---- Against the echo link ---------------------------------------------------------------

class MediaPagesAlone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = new wxFrame(nullptr, wxID_ANY, "pages");
        folder = dir.str() + "/show";
        fs::create_directories(folder + "/sounds");
    }
    void TearDown() override { window->Destroy(); }

    TempDir dir;
    std::string folder;
    wxFrame* window;
    Recorder up;
};

TEST_F(MediaPagesAlone, ScriptPageReportsWhatItCannotReadOrWrite)
{
    zeScriptPanel* page = new zeScriptPanel(window, wxID_ANY);
    page->SetNextActionHandler(&up);
    EXPECT_EQ(Text(page->m_pFileTextCtrl), "file...");
    EXPECT_EQ(page->m_pFileTextCtrl->GetName(), "ID_FILETEXTCTRL");
    // Before any value, no file of the working folder is written over.
    const fs::path stray = fs::current_path() / "zelvan-stray.lua";
    ASSERT_FALSE(fs::exists(stray));
    WriteFile(stray.string(), "-- kept");
    page->m_pFileTextCtrl->ChangeValue("zelvan-stray.lua");
    Click(page->m_pSaveButton);
    const std::string kept = ReadFile(stray.string());
    fs::remove(stray);
    EXPECT_EQ(kept, "-- kept");
    EXPECT_EQ(up.messages,
              (std::vector<std::string>{"zelvan-stray.lua is not inside the project folder"}));
    up.messages.clear();
    up.errors.clear();
    page->m_pFileTextCtrl->ChangeValue("file...");

    // No sub-value, or two: the controls keep what they show.
    page->Inspect(Value(ZE_PARAM_SCRIPT, folder, {}));
    page->Inspect(Value(ZE_PARAM_SCRIPT, folder, {"a.lua", "b"}));
    EXPECT_EQ(Text(page->m_pFileTextCtrl), "file...");

    page->Inspect(Value(ZE_PARAM_SCRIPT, folder, {""}));
    EXPECT_EQ(up.logs, (std::vector<std::string>{"script filename is empty"}));
    page->Inspect(Value(ZE_PARAM_SCRIPT, folder + "/sounds/..", {"scripts/a.lua"}));
    EXPECT_EQ(Text(page->m_pFileTextCtrl), "scripts/a.lua");
    ASSERT_EQ(up.errors.size(), 1u);
    EXPECT_EQ(up.errors[0], folder + "/scripts/a.lua doesn't exists");
    EXPECT_TRUE(up.values.empty());

    // Nothing is written where no script is, nor outside the project.
    page->m_pScriptTextCtrl->SetValue("-- new");
    Click(page->m_pCompileButton);
    EXPECT_FALSE(fs::exists(folder + "/scripts/a.lua"));
    WriteFile(dir.str() + "/outside.lua", "-- kept");
    page->m_pFileTextCtrl->SetValue("../outside.lua");
    Click(page->m_pCompileButton);
    EXPECT_EQ(ReadFile(dir.str() + "/outside.lua"), "-- kept");
    page->m_pFileTextCtrl->SetValue("");
    Click(page->m_pCompileButton);
    EXPECT_EQ(up.messages,
              (std::vector<std::string>{folder + "/scripts/a.lua doesn't exists",
                                        "../outside.lua is not inside the project folder",
                                        "no filename is defined"}));
    // Typing sends the name at once; the refused presses sent nothing more.
    EXPECT_EQ(up.values, (std::vector<std::string>{"../outside.lua", ""}));

    // Save writes the editor's text over the script, sending nothing.
    WriteFile(folder + "/a.lua", "-- old");
    page->m_pFileTextCtrl->ChangeValue("a.lua");
    Click(page->m_pSaveButton);
    EXPECT_EQ(ReadFile(folder + "/a.lua"), "-- new");
    EXPECT_EQ(up.values.size(), 2u);

    // "..." picks a script of the project: the name is sent, the text shown.
    WriteFile(folder + "/sounds/b.lua", "-- b");
    wxTEST_DIALOG(Click(page->m_pBrowseButton),
                  wxExpectModal<wxFileDialog>(wxString::FromUTF8(folder + "/sounds/b.lua")));
    EXPECT_EQ(Text(page->m_pFileTextCtrl), "sounds/b.lua");
    EXPECT_EQ(Text(page->m_pScriptTextCtrl), "-- b");
    EXPECT_EQ(up.values.back(), "sounds/b.lua");
}

TEST_F(MediaPagesAlone, AnObjectWithoutAScriptEmptiesTheEditor)
{
    zeScriptPanel* page = new zeScriptPanel(window, wxID_ANY);
    page->SetNextActionHandler(&up);
    WriteFile(folder + "/a.lua", "-- the first object's script");
    page->Inspect(Value(ZE_PARAM_SCRIPT, folder, {"a.lua"}));
    ASSERT_EQ(Text(page->m_pScriptTextCtrl), "-- the first object's script");

    page->Inspect(Value(ZE_PARAM_SCRIPT, folder, {""}));
    EXPECT_EQ(Text(page->m_pFileTextCtrl), "");
    EXPECT_EQ(Text(page->m_pScriptTextCtrl), "");
    EXPECT_TRUE(up.values.empty());
    // Nothing of the first script can be written anywhere from here.
    Click(page->m_pCompileButton);
    EXPECT_EQ(ReadFile(folder + "/a.lua"), "-- the first object's script");
    EXPECT_TRUE(up.values.empty());
}

TEST_F(MediaPagesAlone, UnsavedScriptEditsAreKeptOrSavedBeforeAnotherScriptShows)
{
    Prompts prompts;
    zeScriptPanel* page = new zeScriptPanel(window, wxID_ANY);
    page->SetNextActionHandler(&up);
    WriteFile(folder + "/a.lua", "-- a");
    WriteFile(folder + "/b.lua", "-- b");
    const zeValueDescriptor a = Value(ZE_PARAM_SCRIPT, folder, {"a.lua"});
    const zeValueDescriptor b = Value(ZE_PARAM_SCRIPT, folder, {"b.lua"});
    page->Inspect(a);
    page->m_pScriptTextCtrl->SetValue("-- a edited");
    // The same script again (its value's echo, the object's page reopened):
    // the edits stay, nothing is asked.
    page->Inspect(a);
    EXPECT_EQ(Text(page->m_pScriptTextCtrl), "-- a edited");
    EXPECT_TRUE(prompts.asked.empty());

    // Another object's script: saved when the user says so, else dropped.
    const std::string askA =
        "Please confirm: Save the changes to the script \"" + folder + "/a.lua\"?";
    prompts.answers = {wxYES};
    page->Inspect(b);
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{askA}));
    EXPECT_EQ(ReadFile(folder + "/a.lua"), "-- a edited");
    EXPECT_EQ(Text(page->m_pScriptTextCtrl), "-- b");
    page->m_pScriptTextCtrl->SetValue("-- b edited");
    prompts.answers = {wxNO};
    page->Inspect(a);
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(ReadFile(folder + "/b.lua"), "-- b");
    EXPECT_EQ(Text(page->m_pScriptTextCtrl), "-- a edited");
    // Unchanged text, or text just saved, is replaced without a question.
    page->Inspect(b);
    page->m_pScriptTextCtrl->SetValue("-- b saved");
    Click(page->m_pSaveButton);
    page->Inspect(Value(ZE_PARAM_SCRIPT, folder, {""}));
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(ReadFile(folder + "/b.lua"), "-- b saved");
    EXPECT_TRUE(up.values.empty());
}

TEST_F(MediaPagesAlone, TexturePageTakesTextureAndVideoValuesOnly)
{
    zePanelTexture* page = new zePanelTexture(window, wxID_ANY);
    page->SetNextActionHandler(&up);
    EXPECT_FALSE(page->m_pShaderCtrl->IsEnabled());
    EXPECT_EQ(Text(page->m_pDetailsText), "-");
    // Typing before any value reaches nothing; an import copies nothing
    // into the working folder.
    page->m_pTextCtrlMedia->SetValue("typed.png");
    EXPECT_TRUE(up.values.empty());
    const fs::path stray = fs::current_path() / "zelvan-stray.png";
    ASSERT_FALSE(fs::exists(stray));
    WriteFile(dir.str() + "/zelvan-stray.png", "stray");
    page->ImportPath(wxString::FromUTF8(dir.str() + "/zelvan-stray.png"));
    const bool copied = fs::exists(stray);
    if (copied)
        fs::remove(stray);
    EXPECT_FALSE(copied);
    EXPECT_EQ(up.messages, (std::vector<std::string>{"Error: no project to import into"}));
    EXPECT_TRUE(up.values.empty());
    page->Inspect(Value(ZE_PARAM_SOUND, folder, {"a.wav"}));
    page->Inspect(Value(ZE_PARAM_TEXTURE, folder, {}));
    EXPECT_FALSE(page->m_pShaderCtrl->IsEnabled());

    // An empty name is reported; a name without a resolved texture keeps
    // the details.
    page->Inspect(Value(ZE_PARAM_VIDEO, folder, {""}));
    EXPECT_TRUE(page->m_pShaderCtrl->IsEnabled());
    EXPECT_EQ(up.errors, (std::vector<std::string>{"PanelTexture::Empty string"}));
    page->Inspect(Value(ZE_PARAM_TEXTURE, folder, {"pic.png"}));
    EXPECT_EQ(Text(page->m_pTextCtrlMedia), "pic.png");
    EXPECT_EQ(Text(page->m_pDetailsText), "-");
    EXPECT_TRUE(up.values.empty());
    page->m_pTextCtrlMedia->SetValue("pic2.png");
    EXPECT_EQ(up.values, (std::vector<std::string>{"pic2.png"}));
    EXPECT_STREQ(page->GetValueDescriptor().m_Value.GetSubValue(0).Text(), "pic2.png");
    // A filter set in the page's filter control stays when the name is
    // typed next (no echo brings the value back here).
    page->m_pShaderCtrl->GetShaderCfgCtrl()->SetValue("blur.cfg");
    ASSERT_EQ(up.last.m_Value.GetSubValueCount(), 4);
    const int level = page->m_pShaderCtrl->GetAlphaLevel();
    const size_t errors = up.errors.size();
    page->m_pTextCtrlMedia->SetValue("pic3.png");
    ASSERT_EQ(up.last.m_Value.GetSubValueCount(), 4);
    EXPECT_STREQ(up.last.m_Value.GetSubValue(0).Text(), "pic3.png");
    EXPECT_STREQ(up.last.m_Value.GetSubValue(1).Text(), "blur.cfg");
    EXPECT_EQ(page->m_pShaderCtrl->GetAlphaLevel(), level);
    EXPECT_EQ(up.errors.size(), errors) << up.errors.back();
}

TEST_F(MediaPagesAlone, ImportsStayInTheProjectFolderAndNeverOverwrite)
{
    zeSoundPanel* page = new zeSoundPanel(window, wxID_ANY);
    page->SetNextActionHandler(&up);
    // Another type, or no sub-value: not kept.
    page->Inspect(Value(ZE_PARAM_TEXTURE, folder, {"x.png"}));
    page->Inspect(Value(ZE_PARAM_SOUND, folder, {}));
    EXPECT_EQ(Text(page->m_pSoundTextCtrl), "");
    page->Inspect(Value(ZE_PARAM_SOUND, folder, {"old.wav"}));
    EXPECT_EQ(Text(page->m_pSoundTextCtrl), "old.wav");
    // Inspected without a resolved sound: the details stay.
    EXPECT_EQ(Text(page->m_pDetailsText), "Details:");
    EXPECT_TRUE(up.values.empty());

    WriteFile(folder + "/in.wav", "in");
    WriteFile(folder + "/sounds/kick.wav", "kick");
    WriteFile(dir.str() + "/out.wav", "outside");
    fs::create_directories(dir.str() + "/other");
    WriteFile(dir.str() + "/other/in.wav", "other");
    const struct
    {
        std::string chosen;
        std::string field;
        std::vector<std::string> messages;
    } cases[] = {
        {folder + "/in.wav", "in.wav", {}},
        {folder + "/sounds/../sounds/kick.wav", "sounds/kick.wav", {}},
        {dir.str() + "/out.wav", "out.wav", {}},
        // Copied once: the second time the name is taken.
        {dir.str() + "/out.wav", "out.wav", {"Error: Copy error: File exists"}},
        {dir.str() + "/other/in.wav", "out.wav", {"Error: Copy error: File exists"}},
    };
    for (const auto& c : cases)
    {
        up.messages.clear();
        page->ImportPath(c.chosen);
        EXPECT_EQ(Text(page->m_pSoundTextCtrl), c.field) << c.chosen;
        EXPECT_EQ(up.messages, c.messages) << c.chosen;
    }
    EXPECT_EQ(ReadFile(folder + "/out.wav"), "outside");
    EXPECT_EQ(ReadFile(folder + "/in.wav"), "in");
    EXPECT_EQ(up.values, (std::vector<std::string>{"in.wav", "sounds/kick.wav", "out.wav"}));
    EXPECT_TRUE(fs::exists(dir.str() + "/out.wav"));

    // Through the dialog, which opens in the project folder; cancelled, it
    // changes nothing.
    WriteFile(dir.str() + "/snare.wav", "snare");
    wxTEST_DIALOG(Click(page->m_pImportButton),
                  wxExpectModal<wxFileDialog>(wxString::FromUTF8(dir.str() + "/snare.wav")));
    EXPECT_EQ(Text(page->m_pSoundTextCtrl), "snare.wav");
    EXPECT_EQ(ReadFile(folder + "/snare.wav"), "snare");
    wxTEST_DIALOG(Click(page->m_pImportButton), wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    EXPECT_EQ(Text(page->m_pSoundTextCtrl), "snare.wav");
    EXPECT_EQ(up.values.size(), 4u);
}
