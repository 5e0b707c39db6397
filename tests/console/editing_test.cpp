// Editing a running project: objects added, moved, duplicated and deleted,
// the ids renumbered by position, failures that leave nothing behind, and the
// project file that Save writes afterwards.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeParam.h"
#include "config/zeValue.h"
#include "console/zeConsole.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_console_rig.h"

using namespace zetest;
namespace fs = std::filesystem;

// Starts a console on a small project, edits it through calls such as NewZob, MoveZob,
// DuplicateZob, DeleteZob and SetZob, and compares three views of the result: the live objects,
// the entries of the config in memory and the project file on disk. SetUp writes the object files
// and the project before it starts the console, since Start works from them. Tests usually get a
// definition from Def or NewDef, pass it to the console, then look objects up again by label.
// Edits reach the project file through Save, so SavedLabels has to come after it.
class Editing : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        // The blur and blur1 files belong to no entry of the project. They are there so that
        // DuplicateTakesFreeNames meets a file name that is taken while the label of the same name
        // is still free.
        for (const char* name : {"e1", "e2", "e3", "e4", "e5", "blur", "blur1", "d1", "d2", "d3",
                                 "r1", "r2", "m1", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        // An entry holds the plug-in name, the config name and the label, in that order; Labels
        // relies on the label being subvalue 2.
        lists["devices"] = {{"consoletestdevice", "d1", "d1"},
                            {"consoletestdevice", "d2", "d2"},
                            {"consoletestdevice", "d3", "d3"}};
        lists["resources"] = {{"consoletestresource", "r1", "r1"},
                              {"consoletestresource", "r2", "r2"}};
        lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                           {"consoletesteffect", "e2", "e2", "0", "1"},
                           {"consoletesteffect", "e3", "e3", "0", "1"},
                           {"consoletesteffect", "e4", "e4", "0", "1"},
                           {"consoletesteffect", "e5", "e5", "0", "1"}};
        lists["mastereffect"] = {{"consoletestmaster", "m1", "m1", "0", "1"}};
        WriteProject();
        ASSERT_TRUE(Start(console));
        // Takes the start-up lines out of the way, so that the log checks in the tests look at
        // what the edits wrote.
        TakeLog();
    }

    // The labels of a project list as the console holds it in memory.
    std::vector<std::string> Labels(zeConfig& config, const char* list)
    {
        std::vector<std::string> labels;
        const int p = config.GetParamIndex(list);
        // A list the config doesn't have gives a negative index, and the loop condition turns that
        // into an empty result instead of a bad read.
        for (int i = 0; p >= 0 && i < config.GetValuesCount(p); i++)
            labels.push_back(static_cast<const char*>(config.GetValue(p, i).GetSubValue(2).Text()));
        return labels;
    }

    // The labels of a list of the project file on disk.
    std::vector<std::string> SavedLabels(const char* list)
    {
        zeConfig saved;
        // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(saved.LoadConfig(project.c_str()), 0);
        return Labels(saved, list);
    }

    // Reads the effect manager's own array rather than the config, with "-" for an empty slot.
    // Each call also checks that the value index stored in an effect equals its position, so a
    // comparison of labels tests the renumbering as well.
    std::vector<std::string> EffectLabels()
    {
        std::vector<std::string> labels;
        zeEffectsArray& effects = console.GetEffectManager().Effects();
        for (int i = 0; i < static_cast<int>(effects.Count()); i++)
        {
            zeEffect* e = effects.Get(i);
            labels.push_back(e != nullptr ? static_cast<const char*>(e->GetLabelName()) : "-");
            if (e != nullptr)
            {
                EXPECT_EQ(e->GetZobDefinition().GetZobIndex().GetValueIndex(), i);
            }
        }
        return labels;
    }

    // Returns a copy of the definition as it is now. Edits shift ids and positions, so fetch a new
    // one before moving the same object again. An unknown label fails the test but yields a
    // default definition, which keeps the null pointer from being used.
    zeZobDefinition Def(const char* label)
    {
        zeZelvanObject* o = console.GetObjectByIdx(console.GetObjectId(label));
        EXPECT_NE(o, nullptr) << label;
        return o != nullptr ? o->GetZobDefinition() : zeZobDefinition();
    }

    // Mind the argument order: the label comes before the config name, the reverse of the project
    // entries in SetUp.
    zeZobDefinition NewDef(const char* name, const char* label, const char* cfg,
                           zeZelvanObjectType type)
    {
        zeZobDefinition d;
        d.SetName(name);
        d.SetLabelName(label);
        d.SetConfigName(cfg);
        d.SetType(type);
        d.SetActivate(true);
        return d;
    }

    // As a member it is destroyed before the ConsoleRig base, so the rig outlives the console it
    // started.
    zeConsole console;
};

TEST_F(Editing, NewZobAppendsAndShiftsTheIdsAfterIt)
{
    const int master = console.GetObjectId("m1");
    const int e5 = console.GetObjectId("e5");
    zeZobDefinition d = NewDef("consoletesteffect", "e6", "e6", ZE_ZOB_EFFECT);
    // No e6 file was written in SetUp, so NewZob has to create it. The five effects hold indexes 0
    // to 4, the new one gets 5, and the master effect's id moves up by one because masters are
    // numbered after the effects.
    ASSERT_EQ(console.NewZob(d), 1);
    EXPECT_EQ(console.GetObjectId("e6"), e5 + 1);
    EXPECT_EQ(console.GetObjectId("m1"), master + 1);
    EXPECT_EQ(Def("e6").GetZobIndex().GetValueIndex(), 5);
    EXPECT_TRUE(fs::exists(data + "/e6.cfg"));
    EXPECT_TRUE(console.GetObjectByIdx(console.GetObjectId("e6"))->Activated());
    EXPECT_EQ(Labels(console.GetConfig(), "effect").back(), "e6");

    // A child of the console by AddChildZob goes the same way.
    zeZobDefinition parent;
    parent.SetZelvanId(-1);
    zeZobDefinition child = NewDef("consoletestpost", "p1", "p1", ZE_ZOB_POSTEFFECT);
    ASSERT_EQ(console.AddChildZob(child, parent), 1);
    // The post-effect is numbered ahead of the master too, hence the second shift.
    EXPECT_EQ(console.GetObjectId("m1"), master + 2);
}

TEST_F(Editing, NewDeviceKeepsItsEntryThroughSaveAndReload)
{
    // The remote-control devices the console added have no entry; a device
    // added now takes the next entry and keeps it when the project is saved.
    WriteObject("d4");
    zeZobDefinition d = NewDef("consoletestdevice", "d4", "d4", ZE_ZOB_IODEVICE);
    ASSERT_EQ(console.NewZob(d), 1);
    EXPECT_EQ(Def("d4").GetZobIndex().GetValueIndex(), 3);
    const std::vector<std::string> expected{"d1", "d2", "d3", "d4"};
    ASSERT_EQ(console.Save(zeText0()), 0);
    EXPECT_EQ(SavedLabels("devices"), expected);

    // Loading the saved file and saving it again shows that a round trip neither adds entries for
    // the console's own devices nor drops d4.
    zeConsole reloaded;
    ASSERT_TRUE(Start(reloaded));
    ASSERT_EQ(reloaded.Save(zeText0()), 0);
    EXPECT_EQ(SavedLabels("devices"), expected);
}

TEST_F(Editing, FailedNewZobLeavesNothingBehind)
{
    // These counts and lists are taken once and compared after every case, so something left by
    // one case also shows up in those that follow.
    const int objects = static_cast<int>(console.GetZelvanObjects().Count());
    const std::vector<std::string> effects = EffectLabels();
    const std::vector<std::string> entries = Labels(console.GetConfig(), "effect");
    const int devices = static_cast<int>(console.GetIODeviceManager()->IODevices().Count());

    struct Case
    {
        const char* name;
        const char* cfg;
        zeZelvanObjectType type;
    } cases[] = {{"consoletesteffect", "nofolder/new", ZE_ZOB_EFFECT}, // the default file fails
                 {"consoletestdevice", "nofolder/new", ZE_ZOB_IODEVICE},
                 {"nosuchplugin", "new", ZE_ZOB_EFFECT},
                 {"consoletesteffect", "", ZE_ZOB_EFFECT},
                 {"consoletesteffect", "new", static_cast<zeZelvanObjectType>(9)}};
    for (const Case& c : cases)
    {
        zeZobDefinition d = NewDef(c.name, "new", c.cfg, c.type);
        EXPECT_EQ(console.NewZob(d), -1) << c.name << " " << c.cfg;
        EXPECT_EQ(static_cast<int>(console.GetZelvanObjects().Count()), objects);
        EXPECT_EQ(EffectLabels(), effects);
        EXPECT_EQ(Labels(console.GetConfig(), "effect"), entries);
        EXPECT_EQ(static_cast<int>(console.GetIODeviceManager()->IODevices().Count()), devices);
        EXPECT_EQ(console.GetObjectId("new"), -1);
    }
    // Taken once after the whole loop, so the three messages are looked for in the combined log
    // and aren't tied to a particular case.
    const std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(Logged(lines, "zeConsole::NewZob Couldn't create default configuration"));
    EXPECT_TRUE(Logged(lines, "zeConsole::NewZob: No zob type defined."));
    EXPECT_TRUE(Logged(lines, "zeConsole::NewZob Config filename undefined"));

    // A resource label that is loaded already is refused.
    const int resources = static_cast<int>(console.GetResourceMan()->Resources().Count());
    zeZobDefinition r = NewDef("consoletestresource", "r1", "r1", ZE_ZOB_RESOURCE);
    EXPECT_EQ(console.NewZob(r), -1);
    EXPECT_TRUE(Logged(TakeLog(), "Resource already loaded: r1"));
    EXPECT_EQ(static_cast<int>(console.GetResourceMan()->Resources().Count()), resources);
    EXPECT_EQ(Labels(console.GetConfig(), "resources"), (std::vector<std::string>{"r1", "r2"}));
    // Shares the config name r2 with a loaded resource and is still accepted: it is the label that
    // has to be unique.
    zeZobDefinition r3 = NewDef("consoletestresource", "r3", "r2", ZE_ZOB_RESOURCE);
    EXPECT_EQ(console.NewZob(r3), 1);
    EXPECT_EQ(Labels(console.GetConfig(), "resources"),
              (std::vector<std::string>{"r1", "r2", "r3"}));
}

TEST_F(Editing, MoveClampsRelativePositions)
{
    zeZobDefinition e3 = Def("e3");
    // The last argument selects the mode: 1 adds the offset to the current position, 0 takes it as
    // an absolute one. Here e3 goes from 2 to 1.
    ASSERT_EQ(console.MoveZob(e3, -1, 1), 1);
    EXPECT_EQ(EffectLabels(), (std::vector<std::string>{"e1", "e3", "e2", "e4", "e5"}));
    EXPECT_EQ(Labels(console.GetConfig(), "effect"),
              (std::vector<std::string>{"e1", "e3", "e2", "e4", "e5"}));

    zeZobDefinition again = Def("e3");
    // From position 1, -5 would give -4, which is clamped to 0. The move by 10 below starts at 0
    // and ends at 4, the last position.
    ASSERT_EQ(console.MoveZob(again, -5, 1), 1);
    EXPECT_EQ(EffectLabels(), (std::vector<std::string>{"e3", "e1", "e2", "e4", "e5"}));
    zeZobDefinition far = Def("e3");
    ASSERT_EQ(console.MoveZob(far, 10, 1), 1);
    EXPECT_EQ(EffectLabels(), (std::vector<std::string>{"e1", "e2", "e4", "e5", "e3"}));
    // Ids follow the positions.
    EXPECT_EQ(console.GetObjectId("e3"), console.GetObjectId("e5") + 1);

    // An absolute position outside the list moves nothing.
    zeZobDefinition outside = Def("e1");
    // Unlike a relative move this isn't clamped, yet the call still returns 1, so the return value
    // doesn't tell whether anything moved.
    ASSERT_EQ(console.MoveZob(outside, 7, 0), 1);
    EXPECT_EQ(EffectLabels(), (std::vector<std::string>{"e1", "e2", "e4", "e5", "e3"}));

    // The largest offsets clamp too, never wrap round to the other end.
    zeZobDefinition huge = Def("e4");
    // e4 is at position 2, and 2 + INT_MAX doesn't fit an int; a wrapped, negative sum would be
    // clamped to the front instead of the end.
    ASSERT_EQ(console.MoveZob(huge, INT_MAX, 1), 1);
    EXPECT_EQ(EffectLabels(), (std::vector<std::string>{"e1", "e2", "e5", "e3", "e4"}));
    zeZobDefinition tiny = Def("e3");
    ASSERT_EQ(console.MoveZob(tiny, INT_MIN, 1), 1);
    EXPECT_EQ(EffectLabels(), (std::vector<std::string>{"e3", "e1", "e2", "e5", "e4"}));

    zeZobDefinition resource = Def("r1");
    // A refused kind of object returns -1, in contrast to the out-of-range position above.
    EXPECT_EQ(console.MoveZob(resource, 1, 0), -1);
    EXPECT_TRUE(Logged(TakeLog(), "Sorry. Changing order of resources is not allowed yet."));

    EXPECT_EQ(console.Save(zeText0()), 0);
    EXPECT_EQ(SavedLabels("effect"), (std::vector<std::string>{"e3", "e1", "e2", "e5", "e4"}));
}

TEST_F(Editing, DuplicateTakesFreeNames)
{
    zeZobDefinition blur = NewDef("consoletesteffect", "blur", "blur", ZE_ZOB_EFFECT);
    ASSERT_EQ(console.NewZob(blur), 1);
    zeZobDefinition existing = Def("blur");
    // Label and config name are chosen separately. The label blur1 is free, but blur1.cfg exists
    // on disk from SetUp, so the copy is labelled blur1 and uses blur2.
    ASSERT_EQ(console.DuplicateZob(existing), 1);
    const zeZobDefinition copy = Def("blur1");
    EXPECT_TRUE(copy.GetConfigName() == "blur2");
    EXPECT_EQ(ReadFile(data + "/blur2.cfg"), ReadFile(data + "/blur.cfg"));
    // Duplicating the same source again finds blur1 and blur2.cfg taken by the first copy, which
    // gives label blur2 with config blur3.
    ASSERT_EQ(console.DuplicateZob(existing), 1);
    EXPECT_TRUE(Def("blur2").GetConfigName() == "blur3");
}

TEST_F(Editing, DeletingObjectsKeepsEveryOtherInTheSavedProject)
{
    // The third of five effects.
    const int e4 = console.GetObjectId("e4");
    // Fetched before the deletion, since Def can't find the object by label afterwards.
    zeZobDefinition e3 = Def("e3");
    EXPECT_EQ(console.DeleteZob(e3), 1);
    EXPECT_TRUE(Logged(TakeLog(), "consoletest Finish consoletesteffect e3"));
    EXPECT_EQ(EffectLabels(), (std::vector<std::string>{"e1", "e2", "e4", "e5"}));
    EXPECT_EQ(console.GetObjectId("e4"), e4 - 1);

    // A device: finished, gone, the later devices renumbered.
    zeZobDefinition d2 = Def("d2");
    EXPECT_EQ(console.DeleteZob(d2), 1);
    EXPECT_TRUE(Logged(TakeLog(), "consoletest Finish consoletestdevice d2"));
    EXPECT_EQ(console.GetObjectId("d2"), -1);
    zeIODevicesArray& devices = console.GetIODeviceManager()->IODevices();
    for (int i = 0; i < static_cast<int>(devices.Count()); i++)
        EXPECT_EQ(devices.Get(i)->GetZobDefinition().GetZobIndex().GetValueIndex(), i);

    // A resource: the one of that label (the list starts with the built-in
    // managers), with its entry.
    zeZobDefinition r1 = Def("r1");
    EXPECT_EQ(console.DeleteZob(r1), 1);
    EXPECT_EQ(console.GetObjectId("r1"), -1);
    EXPECT_NE(console.GetObjectId("r2"), -1);
    EXPECT_NE(console.GetResourceMan()->GetDataMan(), nullptr);

    // Nothing for the low ids and the console.
    zeZobDefinition low;
    low.SetZelvanId(99);
    // Deleting an id that isn't open to deletion returns 1 like a real deletion, so the check on
    // the console's label below is what proves that it is still there.
    EXPECT_EQ(console.DeleteZob(low), 1);
    zeZobDefinition self = Def("__console__");
    EXPECT_EQ(console.DeleteZob(self), 1);
    EXPECT_NE(console.GetObjectId("__console__"), -1);

    // The deletions have changed only the lists in memory so far; the file must differ once Save
    // has run.
    const std::string before = ReadFile(project);
    EXPECT_EQ(console.Save(zeText0()), 0);
    EXPECT_NE(ReadFile(project), before);
    EXPECT_EQ(SavedLabels("effect"), (std::vector<std::string>{"e1", "e2", "e4", "e5"}));
    EXPECT_EQ(SavedLabels("devices"), (std::vector<std::string>{"d1", "d3"}));
    EXPECT_EQ(SavedLabels("resources"), (std::vector<std::string>{"r2"}));
    // No step touched the master effect, so its entry has to survive the deletions in the other
    // lists.
    EXPECT_EQ(SavedLabels("mastereffect"), (std::vector<std::string>{"m1"}));
}

TEST_F(Editing, SetZobRelabelsByIdAndWritesTheEntry)
{
    zeZobDefinition d = Def("e2");
    d.SetLabelName("renamed");
    d.SetConfigName("e2new");
    // The definition still carries the id of e2, and that is how the object is found, as the label
    // in it is already the new one. The entry keeps its place at index 1, and a file is created
    // for the new config name.
    ASSERT_EQ(console.SetZob(d), 1);
    EXPECT_EQ(console.GetObjectId("e2"), -1);
    EXPECT_NE(console.GetObjectId("renamed"), -1);
    EXPECT_EQ(Labels(console.GetConfig(), "effect")[1], "renamed");
    EXPECT_TRUE(fs::exists(data + "/e2new.cfg"));

    zeZobDefinition none;
    none.SetLabelName("nobody");
    none.SetZelvanId(5);
    // An id without an object is an error here, whereas DeleteZob returns 1 for a low id.
    EXPECT_EQ(console.SetZob(none), -1);
}
