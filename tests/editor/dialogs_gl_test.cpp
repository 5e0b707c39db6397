// The editor's dialogs under a real modal loop: the new-effect dialog's
// plug-in tree and OK rule, its edit mode, the new-project dialog's OK rule
// and the folder it makes, and the configuration dialog's pages.
#include <filesystem>
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
#include "zeConfigurationDialog.h"
#include "zeConfigurationPages.h"
#include "zeNewEffectDialog.h"
#include "zeNewProject.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// Searches by window name inside the given dialog or page, so the same control name may recur in
// another window. A name not found, or one of another class, gives null and a recorded failure,
// but the test goes on. Callers that use several controls therefore assert on the pointers first.
template <typename T>
T* Find(wxWindow* dialog, const char* name)
{
    T* control = dynamic_cast<T*>(wxWindow::FindWindowByName(name, dialog));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Runs the dialog modally; the steps run inside its loop. Answers the modal
// result, or -1 when the steps did not end the dialog.
int RunModal(wxDialog& dialog, const std::function<void()>& steps)
{
    // ShowModal blocks until the dialog ends, so the steps are queued beforehand and run once its
    // loop handles pending events. The queued lambda holds its own copy of the steps, but the
    // dialog by reference.
    dialog.CallAfter(
        [&dialog, steps]()
        {
            steps();
            // A step that clicked an accepted OK or Cancel has already ended the loop with its own
            // result, which must not be replaced. Otherwise the dialog is ended here, so a refused
            // OK shows up as -1 instead of hanging the test.
            if (dialog.IsModal())
                dialog.EndModal(-1);
        });
    return dialog.ShowModal();
}

// Four effects and one plug-in each of the pre-effect, post-effect, master effect and IO device
// kinds. No resource is among them, so that kind can be tested empty. The counts expected from the
// tree depend on this list.
zeApplicationDescriptor Plugins()
{
    zeApplicationDescriptor app("/opt/zelvan", "/cfg", "/opt/zelvan/plugins", "/opt/zelvan/data");
    const std::pair<const char*, zeZelvanObjectType> plugins[] = {
        {"scene", ZE_ZOB_EFFECT},         {"sequence", ZE_ZOB_EFFECT},
        {"plainswarm", ZE_ZOB_EFFECT},    {"erase", ZE_ZOB_PREEFFECT},
        {"debug", ZE_ZOB_POSTEFFECT},     {"lantern", ZE_ZOB_MASTEREFFECT},
        {"oscreceiver", ZE_ZOB_IODEVICE}, {"glowtrace", ZE_ZOB_EFFECT}};
    for (auto& p : plugins)
        app.m_PluginDefinitions.Add(zePluginDefinition(p.first, "", p.second));
    return app;
}

} // namespace

TEST(NewEffectDialog, ListsPluginsByKindAndEnablesOkOnlyForACompleteDefinition)
{
    // Declared before the dialog that gets its address, so it is destroyed after it.
    Upstream up;
    // The plug-ins must be in place before Init, because the tree is read straight after it with
    // no other call between.
    up.app = Plugins();
    zeNewEffectDialog dialog(nullptr);
    dialog.Init(&up);
    auto* tree = Find<wxTreeCtrl>(&dialog, "ID_TREECTRL");
    auto* label = Find<wxTextCtrl>(&dialog, "ID_LABELNAMECTRL");
    auto* config = Find<wxTextCtrl>(&dialog, "ID_FILENAMECTRL");
    auto* ok = Find<wxButton>(&dialog, "ID_OKBUTTON");
    auto* key = Find<wxChoice>(&dialog, "ID_CHOICE2");
    auto* active = Find<wxComboBox>(&dialog, "ID_COMBOBOX1");
    // Stops here if a control was not found, since the steps below use these pointers unchecked.
    ASSERT_TRUE(tree && label && config && ok && key && active);
    EXPECT_FALSE(ok->IsEnabled());
    // Selecting entry 17 below yields "Q", the 17th letter, which fits one entry ahead of the
    // letters A to Z: 1 + 26 = 27.
    EXPECT_EQ(key->GetCount(), 27u);

    const wxTreeItemId root = tree->GetRootItem();
    EXPECT_EQ(Text(tree->GetItemText(root)), "Zelvan Objects - ZOB");
    // Collects each kind as "name:count" in tree order. The false passed to GetChildrenCount
    // counts direct children only, so one comparison checks the names, their order and the number
    // of plug-ins.
    std::vector<std::string> kinds;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(root, cookie); c.IsOk();
         c = tree->GetNextChild(root, cookie))
        kinds.push_back(Text(tree->GetItemText(c)) + ":" +
                        std::to_string(tree->GetChildrenCount(c, false)));
    // The master effect is not offered.
    EXPECT_EQ(kinds, (std::vector<std::string>{"preeffects:1", "effects:4", "posteffects:1",
                                               "iodevices:1", "resources:0"}));
    const wxTreeItemId effects = TreeChild(tree, root, "effects");
    const wxTreeItemId swarm = TreeChild(tree, effects, "plainswarm");
    // An item not found would make the selection below meaningless, so the test ends here.
    ASSERT_TRUE(swarm.IsOk());

    const int result = RunModal(dialog,
                                [&]()
                                {
                                    // A plug-in picked brings its names.
                                    tree->SelectItem(swarm);
                                    EXPECT_EQ(Text(label), "plainswarm");
                                    EXPECT_EQ(Text(config), "plainswarm");
                                    EXPECT_TRUE(ok->IsEnabled());
                                    label->SetValue("cloud");
                                    config->SetValue("cloud");
                                    // Typing other names over the proposed ones must not take OK
                                    // away while the plug-in is still picked.
                                    EXPECT_TRUE(ok->IsEnabled());
                                    // A kind item is no plug-in.
                                    tree->SelectItem(effects);
                                    // Both names are still filled in at this point, so it is the
                                    // selection alone that turns OK off.
                                    EXPECT_FALSE(ok->IsEnabled());
                                    // The names typed stay.
                                    tree->SelectItem(swarm);
                                    EXPECT_TRUE(ok->IsEnabled());
                                    EXPECT_EQ(Text(label), "cloud");
                                    // An emptied name leaves OK as it was, but OK does not end the
                                    // dialog.
                                    label->SetValue("");
                                    EXPECT_TRUE(ok->IsEnabled());
                                    Click(ok);
                                    // Ending the dialog would have cleared its modal state, so
                                    // this shows that the click was refused although the button
                                    // was enabled.
                                    EXPECT_TRUE(dialog.IsModal());
                                    label->SetValue("cloud");
                                    // Setting the selection from code sends no wxEVT_CHOICE, so
                                    // the event a user's pick would cause is built and processed
                                    // by hand.
                                    key->SetSelection(17);
                                    wxCommandEvent choice(wxEVT_CHOICE, key->GetId());
                                    key->GetEventHandler()->ProcessEvent(choice);
                                    // Entry 0 is the inactive state: the finished definition is
                                    // expected to answer false from GetActivate.
                                    active->SetSelection(0);
                                    Click(ok);
                                });
    EXPECT_EQ(result, wxID_OK);
    // ShowModal only hides the dialog when it ends. The object lives until the end of the test, so
    // its definition can still be read.
    const zeZobDefinition& made = dialog.GetDefinition();
    // The name comes from the plug-in picked, while the label and the configuration come from the
    // two text fields. Typing "cloud" must not change which plug-in is used.
    EXPECT_STREQ(static_cast<char*>(made.GetName()), "plainswarm");
    EXPECT_STREQ(static_cast<char*>(made.GetLabelName()), "cloud");
    EXPECT_STREQ(static_cast<char*>(made.GetConfigName()), "cloud");
    EXPECT_STREQ(static_cast<char*>(made.GetKeyName()), "Q");
    EXPECT_EQ(made.GetType(), ZE_ZOB_EFFECT);
    EXPECT_FALSE(made.GetActivate());
    // A new definition carries -1 for both ids, whereas an edited one keeps the ids it came with.
    EXPECT_EQ(made.GetZelvanId(), -1);
    EXPECT_EQ(made.GetZelvanFatherId(), -1);
}

// On screen every caption and list shows whole inside the dialog, and none
// covers another; a configuration name the console would refuse is refused
// at OK with the reason, the dialog staying open, while a good one ends it.
TEST(NewEffectDialog, ShowsItsTextsWholeAndRefusesABadConfigNameInPlace)
{
    Upstream up;
    up.app = Plugins();
    zeNewEffectDialog dialog(nullptr);
    dialog.Init(&up);
    auto* tree = Find<wxTreeCtrl>(&dialog, "ID_TREECTRL");
    auto* label = Find<wxTextCtrl>(&dialog, "ID_LABELNAMECTRL");
    auto* config = Find<wxTextCtrl>(&dialog, "ID_FILENAMECTRL");
    ASSERT_TRUE(tree && label && config);
    // Starts from the rig's list of cut-off controls and adds the dialog's direct static texts
    // that are narrower than their best size, as their captions would be clipped.
    std::vector<std::string> cut = CutOffControls(&dialog);
    for (wxWindow* child : dialog.GetChildren())
        if (dynamic_cast<wxStaticText*>(child) != nullptr &&
            child->GetSize().x < child->GetBestSize().x)
            cut.push_back(Text(child->GetName()));
    // Comparing with an empty list, rather than testing for emptiness, prints the names of the
    // offending controls on failure.
    EXPECT_EQ(cut, std::vector<std::string>{});
    EXPECT_EQ(CrowdedControls(&dialog), std::vector<std::string>{});

    // Each case pairs a configuration name with the start of the message it must bring: a path
    // climbing out of the folder, an absolute path, and a name with bytes beyond ASCII.
    const struct
    {
        const char* name;
        const char* why;
    } cases[] = {
        {"../escape", "The config file name must name a file inside the project's folder"},
        {"/tmp/abs", "The config file name must name a file inside the project's folder"},
        {"d\xc3\xa9j\xc3\xa0", "The config file name must be written in ASCII characters"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so that the count of one below covers this case's message
        // alone.
        Prompts prompts;
        const int result =
            RunModal(dialog,
                     [&]()
                     {
                         // The plug-in is picked first because a pick can fill in the names. The
                         // bad name is typed afterwards and is what OK gets to see.
                         tree->SelectItem(TreeChild(
                             tree, TreeChild(tree, tree->GetRootItem(), "effects"), "plainswarm"));
                         label->SetValue("cloud");
                         config->SetValue(wxString::FromUTF8(c.name));
                         Click(Find<wxButton>(&dialog, "ID_OKBUTTON"));
                         EXPECT_TRUE(dialog.IsModal());
                     });
        // The steps left the dialog open, so RunModal had to end it. The same dialog object is
        // then run again for the next case.
        EXPECT_EQ(result, -1);
        ASSERT_EQ(prompts.asked.size(), 1u);
        // Searching backwards from position 0 can match only at position 0, so this tests a
        // prefix. Whatever follows the reason in the message is left open.
        EXPECT_EQ(prompts.asked[0].rfind(std::string("Error!: ") + c.why, 0), 0u)
            << prompts.asked[0];
    }
    Prompts prompts;
    EXPECT_EQ(RunModal(dialog,
                       [&]()
                       {
                           // The plug-in and the label "cloud" are still set from the last case,
                           // so only the configuration name has to change. A slash in it is
                           // accepted as long as the path stays inside the project's folder.
                           config->SetValue("shows/cloud");
                           Click(Find<wxButton>(&dialog, "ID_OKBUTTON"));
                       }),
              wxID_OK);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_STREQ(static_cast<char*>(dialog.GetDefinition().GetConfigName()), "shows/cloud");
}

namespace
{
// The action chain above the dialog with an open project in a folder.
class ProjectUpstream : public Upstream
{
public:
    // Answers a reference to the public member, so a test can fill in the project before it hands
    // this object to a dialog.
    const zeProjectDescriptor& GetProject() override { return project; }
    zeProjectDescriptor project;
};
} // namespace

// The tree opens on the kind the kind choice names and follows it; a plug-in
// picked proposes the first of its name, name2, name3, ... that no object of
// the project has as its label or configuration and no .cfg file of the
// project's folder has, the file in the folder of the kind when the project
// has one. A name the user typed stays when another plug-in is picked, a
// proposal follows it.
TEST(NewEffectDialog, OpensOnTheChosenKindAndProposesNamesTheProjectHasNot)
{
    TempDir folder;
    ProjectUpstream up;
    up.app = Plugins();
    // The folder is passed with a closing slash, the same form the new-project dialog is expected
    // to put in m_Directory.
    up.project = ShowProject(folder.path().string() + "/");
    // Lists the open items, the root first and then its open kinds in tree order. A kind that
    // stays open by mistake therefore shows up in the comparison as well.
    const auto expanded = [](wxTreeCtrl* tree)
    {
        std::vector<std::string> open;
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = tree->GetRootItem();
        if (tree->IsExpanded(root))
            open.push_back("root");
        for (wxTreeItemId c = tree->GetFirstChild(root, cookie); c.IsOk();
             c = tree->GetNextChild(root, cookie))
            if (tree->IsExpanded(c))
                open.push_back(Text(tree->GetItemText(c)));
        return open;
    };
    {
        zeNewEffectDialog dialog(nullptr);
        dialog.Init(&up);
        auto* tree = Find<wxTreeCtrl>(&dialog, "ID_TREECTRL");
        auto* kind = Find<wxChoice>(&dialog, "ID_CHOICE1");
        ASSERT_TRUE(tree && kind);
        // No choice has been made yet, so this is the state Init leaves: the kind choice stands on
        // effects.
        EXPECT_EQ(expanded(tree), (std::vector<std::string>{"root", "effects"}));
        // As SetSelection sends no event, the tree would not follow without the one processed by
        // hand. The effects kind must close again when preeffects opens.
        kind->SetSelection(0);
        wxCommandEvent chosen(wxEVT_CHOICE, kind->GetId());
        kind->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(expanded(tree), (std::vector<std::string>{"root", "preeffects"}));
    }

    const fs::path dir = folder.path();
    // One step in a growing project: make adds objects or files, then the plug-in is picked in a
    // new dialog and OK must yield this label and configuration. Nothing is undone between cases,
    // so their order matters.
    struct Case
    {
        const char* what;
        std::function<void()> make;
        const char* plugin;
        const char* label;
        const char* config;
    };
    // Traced for glowtrace: free at first; taken by a label, so 2; 2 taken by a configuration, so
    // 3; 3 and 4 taken by files, so 5. Once the effects folder exists, the configuration becomes
    // "effects/glowtrace2": the object's "glowtrace2" and the files beside the folder no longer
    // clash, being other paths.
    const Case cases[] = {
        {"nothing of the name", []() {}, "glowtrace", "glowtrace", "glowtrace"},
        {"an object's label", [&]() { up.zobs.Add(Zob(ZE_ZOB_EFFECT, 1, -1, "glowtrace", "x")); },
         "glowtrace", "glowtrace2", "glowtrace2"},
        {"an object's configuration",
         [&]()
         {
             // The plain name is already taken by the label from the case before. Only the
             // configuration is set to glowtrace2 here, which shows that configurations are
             // compared as well as labels.
             zeZobDescriptor zob = Zob(ZE_ZOB_EFFECT, 2, -1, "trail", "glowtrace");
             zob.m_ZobDefinition.SetConfigName("glowtrace2");
             up.zobs.Add(zob);
         },
         "glowtrace", "glowtrace3", "glowtrace3"},
        {"files in the folder",
         [&]()
         {
             WriteFile((dir / "glowtrace3.cfg").string(), "");
             WriteFile((dir / "glowtrace4.cfg").string(), "");
         },
         "glowtrace", "glowtrace5", "glowtrace5"},
        {"another kind", []() {}, "erase", "erase", "erase"},
        // The file would lie in the kind's folder: the others do not count.
        {"the kind's folder",
         [&]()
         {
             // This folder stays for the rest of the test, so later proposals for effects carry
             // the "effects/" prefix too.
             fs::create_directories(dir / "effects");
             WriteFile((dir / "effects" / "glowtrace.cfg").string(), "");
         },
         "glowtrace", "glowtrace2", "effects/glowtrace2"},
        {"the kind's folder, a free name", []() {}, "plainswarm", "plainswarm",
         "effects/plainswarm"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Runs before the dialog is made, so the proposal sees the new objects and files.
        c.make();
        // A new dialog for each case, because a name left in the fields of an old one could count
        // as typed and stay.
        zeNewEffectDialog dialog(nullptr);
        dialog.Init(&up);
        auto* tree = Find<wxTreeCtrl>(&dialog, "ID_TREECTRL");
        auto* label = Find<wxTextCtrl>(&dialog, "ID_LABELNAMECTRL");
        auto* config = Find<wxTextCtrl>(&dialog, "ID_FILENAMECTRL");
        ASSERT_TRUE(tree && label && config);
        // In these cases erase is the one plug-in that is not an effect, so its item lies under
        // another kind.
        const char* kindName = std::string(c.plugin) == "erase" ? "preeffects" : "effects";
        const wxTreeItemId plugin =
            TreeChild(tree, TreeChild(tree, tree->GetRootItem(), kindName), c.plugin);
        ASSERT_TRUE(plugin.IsOk());
        const int result = RunModal(dialog,
                                    [&]()
                                    {
                                        // Nothing is typed: the proposals alone must be enough for
                                        // OK to accept.
                                        tree->SelectItem(plugin);
                                        Click(Find<wxButton>(&dialog, "ID_OKBUTTON"));
                                    });
        ASSERT_EQ(result, wxID_OK);
        EXPECT_STREQ(static_cast<char*>(dialog.GetDefinition().GetLabelName()), c.label);
        EXPECT_STREQ(static_cast<char*>(dialog.GetDefinition().GetConfigName()), c.config);
        EXPECT_STREQ(static_cast<char*>(dialog.GetDefinition().GetName()), c.plugin);
    }

    // Typed over, a name stays; the other follows the plug-in picked.
    zeNewEffectDialog dialog(nullptr);
    // No modal loop is needed here, as nothing is clicked and the fields are read right after each
    // selection. The objects and folders made by the cases above still count.
    dialog.Init(&up);
    auto* tree = Find<wxTreeCtrl>(&dialog, "ID_TREECTRL");
    auto* label = Find<wxTextCtrl>(&dialog, "ID_LABELNAMECTRL");
    auto* config = Find<wxTextCtrl>(&dialog, "ID_FILENAMECTRL");
    const wxTreeItemId effects = TreeChild(tree, tree->GetRootItem(), "effects");
    tree->SelectItem(TreeChild(tree, effects, "glowtrace"));
    // Unlike a choice's SetSelection, SetValue on a text field sends a text event, so the dialog
    // can notice this as if it were typed.
    label->SetValue("torch");
    tree->SelectItem(TreeChild(tree, effects, "plainswarm"));
    EXPECT_EQ(Text(label), "torch");
    // The configuration has not been typed over yet, so it still follows the pick while the label
    // stays "torch".
    EXPECT_EQ(Text(config), "effects/plainswarm");
    config->SetValue("shows/torch");
    tree->SelectItem(TreeChild(tree, effects, "sequence"));
    EXPECT_EQ(Text(label), "torch");
    EXPECT_EQ(Text(config), "shows/torch");
    // Emptied, a field takes the next proposal.
    label->SetValue("");
    tree->SelectItem(TreeChild(tree, effects, "glowtrace"));
    // The plain name is still the label of the object added in the second case, so the proposal is
    // the next one. The typed configuration is not touched by it.
    EXPECT_EQ(Text(label), "glowtrace2");
    EXPECT_EQ(Text(config), "shows/torch");
}

// The application has no plug-ins here, so a complete pair of names must still not be enough for
// OK, and Cancel must end the dialog with its own result.
TEST(NewEffectDialog, CancelAndACompleteDialogWithoutPluginsNeverGiveOk)
{
    Upstream up;
    zeNewEffectDialog dialog(nullptr);
    dialog.Init(&up);
    auto* ok = Find<wxButton>(&dialog, "ID_OKBUTTON");
    auto* tree = Find<wxTreeCtrl>(&dialog, "ID_TREECTRL");
    const int result = RunModal(dialog,
                                [&]()
                                {
                                    // Both names are filled in so that the lack of a plug-in is
                                    // the one thing left to keep OK disabled.
                                    Find<wxTextCtrl>(&dialog, "ID_LABELNAMECTRL")->SetValue("a");
                                    Find<wxTextCtrl>(&dialog, "ID_FILENAMECTRL")->SetValue("a");
                                    tree->SelectItem(tree->GetRootItem());
                                    EXPECT_FALSE(ok->IsEnabled());
                                    Click(Find<wxButton>(&dialog, "ID_CANCELBUTTON"));
                                });
    EXPECT_EQ(result, wxID_CANCEL);
    // The root and its five kinds: 1 + 5 = 6. The kinds are listed even when they hold no plug-in.
    EXPECT_EQ(tree->GetCount(), 6u);
}

// Loads an existing definition, presses OK without touching a field and expects the same values
// back. Anything the dialog rebuilt instead of carrying over would show as a difference.
TEST(NewEffectDialog, EditModeKeepsIdentityDescriptionAndKey)
{
    Upstream up;
    up.app = Plugins();
    struct Case
    {
        const char* plugin;
        const char* key;
        // False for a plug-in that is not in the application's list: the definition's texts are
        // still shown, but it cannot be confirmed.
        bool okEnabled;
    };
    // The lower-case key checks that a key comes back as it was stored, "a" and not "A". The third
    // case uses a plug-in name that Plugins does not list.
    for (const Case& c : {Case{"glowtrace", "T", true}, Case{"glowtrace", "a", true},
                          Case{"notinstalled", "", false}})
    {
        SCOPED_TRACE(std::string(c.plugin) + " key " + c.key);
        zeZobDefinition edited(c.plugin, "trailcfg", ZE_ZOB_EFFECT, "trail", 10005,
                               zeZobIndex(3, 4));
        // These values differ from the -1 ids of a new definition, so a dialog that started afresh
        // could not pass by chance.
        edited.SetZelvanFatherId(101);
        edited.SetFatherLabelName("stage");
        edited.SetDescription("light trails of the torch");
        edited.SetKeyName(c.key);
        edited.SetActivate(false);

        zeNewEffectDialog dialog(nullptr);
        dialog.Init(&up);
        // Comes after Init, which brings the list of plug-ins that the definition's name is
        // matched against.
        dialog.SetDefinition(edited);
        EXPECT_EQ(Find<wxButton>(&dialog, "ID_OKBUTTON")->IsEnabled(), c.okEnabled);
        EXPECT_EQ(Text(Find<wxTextCtrl>(&dialog, "ID_LABELNAMECTRL")->GetValue()), "trail");
        EXPECT_EQ(Find<wxComboBox>(&dialog, "ID_COMBOBOX1")->GetSelection(), 0);
        // With OK disabled there is no result to compare, so only the fields shown are checked for
        // this case.
        if (!c.okEnabled)
            continue;
        const int result =
            RunModal(dialog, [&]() { Click(Find<wxButton>(&dialog, "ID_OKBUTTON")); });
        ASSERT_EQ(result, wxID_OK);
        const zeZobDefinition& made = dialog.GetDefinition();
        EXPECT_EQ(made.GetZelvanId(), 10005);
        EXPECT_EQ(made.GetZelvanFatherId(), 101);
        EXPECT_STREQ(static_cast<char*>(made.GetFatherLabelName()), "stage");
        EXPECT_EQ(made.GetZobIndex().GetParamIndex(), 3);
        EXPECT_EQ(made.GetZobIndex().GetValueIndex(), 4);
        EXPECT_STREQ(static_cast<char*>(made.GetDescription()), "light trails of the torch");
        EXPECT_STREQ(static_cast<char*>(made.GetKeyName()), c.key);
        EXPECT_FALSE(made.GetActivate());
    }
}

// Walks through the combinations of empty and filled fields, then confirms, and repeats with
// Cancel to show that the folder is made on OK alone.
TEST(NewProjectDialog, OkNeedsBothFieldsAndMakesTheProjectFolder)
{
    TempDir dir;
    const std::string folder = dir.path().string();
    zeNewProject dialog(nullptr, -1);
    wxTextCtrl* directory = dialog.GetDirCtrl();
    wxTextCtrl* name = dialog.GetNameCtrl();
    wxButton* ok = dialog.GetOkButton();
    // The getter and the lookup by name must lead to the same control, as other tests may use
    // either.
    EXPECT_EQ(Find<wxTextCtrl>(&dialog, "ID_DIRTEXTCTRL"), directory);
    const int result = RunModal(dialog,
                                [&]()
                                {
                                    EXPECT_FALSE(ok->IsEnabled());
                                    name->SetValue("demo");
                                    EXPECT_FALSE(ok->IsEnabled());
                                    directory->SetValue(folder);
                                    EXPECT_TRUE(ok->IsEnabled());
                                    // Each field is emptied in turn while the other is filled, so
                                    // a rule that looked at just one of them would fail here.
                                    name->SetValue("");
                                    EXPECT_FALSE(ok->IsEnabled());
                                    name->SetValue("demo");
                                    directory->SetValue("");
                                    EXPECT_FALSE(ok->IsEnabled());
                                    directory->SetValue(folder);
                                    Click(ok);
                                });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(fs::is_directory(dir.path() / "demo"));
    const zeProjectDescriptor& p = dialog.m_ProjectDescriptor;
    // With folder F and name demo, the file is demo.zel, the directory F/demo/ with its closing
    // slash, and the full path F/demo/demo.zel. The project gets a folder of its own below the
    // chosen one.
    EXPECT_EQ(std::string(static_cast<char*>(p.m_FileName)), "demo.zel");
    EXPECT_EQ(std::string(static_cast<char*>(p.m_Directory)), folder + "/demo/");
    EXPECT_EQ(std::string(static_cast<char*>(p.m_FullPath)), folder + "/demo/demo.zel");
    EXPECT_EQ(p.m_State, ZE_PROJECT_NONE);

    zeNewProject cancelled(nullptr, -1);
    EXPECT_EQ(RunModal(cancelled,
                       [&]()
                       {
                           // The fields are filled exactly as for a valid OK, so the button
                           // pressed is what keeps the folder from being made.
                           cancelled.GetNameCtrl()->SetValue("other");
                           cancelled.GetDirCtrl()->SetValue(folder);
                           Click(Find<wxButton>(&cancelled, "ID_NEWPROJECT_CANCEL"));
                       }),
              wxID_CANCEL);
    EXPECT_FALSE(fs::exists(dir.path() / "other"));
    EXPECT_EQ(cancelled.m_ProjectDescriptor.m_FileName.Length(), 0u);
}

// OK with a name or folder that cannot make the project says why and keeps
// the dialog open; nothing is made outside the chosen folder and an existing
// project is left as it was.
TEST(NewProjectDialog, OkRefusesANameOrFolderThatCannotMakeTheProject)
{
    TempDir dir;
    // The chosen folder lies one level below the temporary one, so a project named "../escape"
    // would land in a place the test can look at and that is cleaned up with the rest.
    const std::string folder = (dir.path() / "shows").string();
    fs::create_directories(folder + "/demo");
    // Four bytes that the refused cases must not overwrite or empty; the file size is compared at
    // the end.
    WriteFile(folder + "/demo/demo.zel", "kept");
    struct Case
    {
        std::string folder;
        const char* name;
        const char* why;
    };
    // Names that leave the folder or contain a slash, a folder that does not exist, a project
    // already there, and a name beyond ASCII. The message is compared only up to the given text,
    // so a path may follow it.
    const Case cases[] = {
        {folder, "../escape", "The project name must not contain"},
        {folder, "a/b", "The project name must not contain"},
        {folder, "..", "The project name must not contain"},
        {folder + "/missing", "demo", "The folder does not exist: "},
        {folder, "demo", "A project of this name already exists: "},
        {folder, "d\xc3\xa9mo", "The folder and the project name must be written in ASCII"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Prompts prompts;
        zeNewProject dialog(nullptr, -1);
        const int result = RunModal(dialog,
                                    [&]()
                                    {
                                        // The cases are stored as UTF-8 bytes, so they are
                                        // converted explicitly rather than by the locale's rules.
                                        dialog.GetDirCtrl()->SetValue(wxString::FromUTF8(c.folder));
                                        dialog.GetNameCtrl()->SetValue(wxString::FromUTF8(c.name));
                                        Click(dialog.GetOkButton());
                                    });
        EXPECT_EQ(result, -1);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].rfind(std::string("Error!: ") + c.why, 0), 0u)
            << prompts.asked[0];
        // A refused OK must leave the descriptor empty, so a caller cannot take it for a finished
        // project.
        EXPECT_EQ(dialog.m_ProjectDescriptor.m_FileName.Length(), 0u);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));
    // The refusal must not create the folder it complains about.
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    EXPECT_EQ(fs::file_size(folder + "/demo/demo.zel"), 4u);
    // Listing the whole folder also catches leftovers the single checks do not name, such as an
    // "a" made for the name "a/b".
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(folder))
        made.push_back(entry.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string>{"demo"});
}

TEST(ConfigurationDialog, OpensOnGeneralWithOutputSecondAndItsAdvancedWindows)
{
    // The frame is made with new because wxWidgets deletes it through Destroy, and the dialog goes
    // with it as its child.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "config test");
    frame->Show();
    zeConfigurationDialog* dialog = new zeConfigurationDialog(frame, -1);
    dialog->Show();
    wxNotebook* book = dialog->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(Text(book->GetPageText(0)), "General");
    EXPECT_EQ(Text(book->GetPageText(1)), "Output");
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_GE(dialog->GetClientSize().GetWidth(), 382);
    EXPECT_GE(dialog->GetClientSize().GetHeight(), 322);

    // The page's own type is needed further down to reach its advanced window.
    auto* output = dynamic_cast<zeConfigurationOutput*>(book->GetPage(1));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(CutOffControls(dialog), std::vector<std::string>{});
    // Both pages show whole in the dialog: no control covers another or is
    // cut off by the page, and the pages lie inside the dialog.
    book->SetSelection(1);
    // The dialog's client area in its own client coordinates. Each page's screen position is
    // converted to the same coordinates below, so the two rectangles can be compared.
    const wxRect client(dialog->GetClientAreaOrigin(), dialog->GetClientSize());
    for (size_t i = 0; i < book->GetPageCount(); i++)
    {
        wxWindow* page = book->GetPage(i);
        EXPECT_EQ(CrowdedControls(page), std::vector<std::string>{}) << i;
        const wxRect inDialog(dialog->ScreenToClient(page->GetScreenPosition()), page->GetSize());
        EXPECT_TRUE(client.Contains(inDialog)) << i;
    }
    // Searched from the output page, not the dialog, so a control of the same name on another page
    // cannot be found instead.
    EXPECT_EQ(Text(Find<wxComboBox>(output, "ID_COMBOBOX1")->GetValue()),
              "Choose standard resolution");
    EXPECT_EQ(Text(Find<wxComboBox>(output, "ID_COMBOBOX2")->GetValue()), "Display 1");
    wxButton* advanced = Find<wxButton>(output, "ID_BUTTON1");
    Click(advanced);
    zeConfigurationAdvancedOutput* first = output->GetAdvancedOutput();
    // A second click opens another window instead of raising the first: the getter then answers a
    // different pointer, while the first window is still shown.
    Click(advanced);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(output->GetAdvancedOutput(), first);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(Find<wxChoice>(first, "ID_CHOICE3")->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Text(Find<wxChoice>(first, "ID_CHOICE1")->GetStringSelection()), "clip full");
    frame->Destroy();
    // Destroying a top-level window is put off until the event loop runs, so events are pumped
    // until no window is left and the next test starts without leftovers.
    Pump([]() { return wxTopLevelWindows.empty(); }, 10);
}
