// The scene effect: children made from a real scene configuration (child
// scenes, built without plug-ins), the scene states and their keys, stepping
// through the states, more states than any fixed table would hold, and the
// object ids given to nested children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/zeZelvanObject.h"
#include "resources/zeEffectManager.h"
#include "resources/zeSceneEffect.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::D;
using zetest::Logged;
using zetest::Param;
using zetest::TakeLog;

// A child: plug-in name, configuration, label, preconfig, activation.
std::string Child(const std::string& name, const std::string& config, const std::string& label,
                  int preconfig, int active)
{
    // The two numbers are marked "NUM" and the three texts keep D's default type. A preconfig of
    // -1 leaves the child with none selected by its description; 0 and up is an index.
    return "<VAL>" + D(name) + D(config) + D(label) + D(std::to_string(preconfig), "NUM") +
           D(std::to_string(active), "NUM") + "</VAL>";
}

// One value of "scene_states" is one state, so the position of a State in the list is the index
// that Select, SetSceneState and GetSceneState take.
std::string State(const std::string& name, const std::string& xml)
{
    return "<VAL>" + D(name) + D(xml, "XML") + "</VAL>";
}

// A child named "nil" creates no object but still takes a slot in its list, so the code that walks
// the children has to expect null entries.
std::string Nil(const char* param)
{
    return Param(param, "TEXT", "<VAL>" + D("nil") + "</VAL>");
}

// The configuration file of a scene.
std::string Config(const std::string& params, const std::string& preconfigs = "")
{
    return zetest::ConfigFile("scene", params, preconfigs);
}

// A project with one scene "main" whose children "a", "b" and "c" are scenes
// of the configuration "child" (which has no children and three preconfigs).
class SceneTest : public ::testing::Test, protected zetest::TempDataFolder
{
protected:
    // The child configuration must be on disk before a scene that names it is initialised, and the
    // manager needs its scene manager and resources before NewEffect is called on it.
    void SetUp() override
    {
        // Three preconfigs give the indexes 0 to 2, so a test can park a child on 2 and then tell
        // "left alone" (still 2) from "reset" (0).
        const std::string pre = "<PRE name=\"p0\"><P name=\"sequence_mode\">0</P></PRE>"
                                "<PRE name=\"p1\"><P name=\"sequence_mode\">0</P></PRE>"
                                "<PRE name=\"p2\"><P name=\"sequence_mode\">0</P></PRE>";
        WriteConfig("child", Config(Nil("preeffect") + Nil("effect") + Nil("posteffect"), pre));
        manager.Init();
        manager.SetSceneEffectManager(&manager);
        manager.SetResourceManager(&resources);
    }
    void TearDown() override
    {
        // Index 0 is removed until the list is empty, so the loop ends only because RemoveEffect
        // shortens the list. Each effect is finished before it is removed, and an empty slot is
        // removed without Finish.
        while (manager.Effects().Count() > 0)
        {
            zeEffect* e = manager.Effects().Get(0);
            if (e != nullptr)
                e->Finish();
            manager.RemoveEffect(0, ZE_ZOB_EFFECT);
        }
    }

    // Writes the configuration, has the fixture's manager create the scene and initialises it. No
    // frame has run yet on return, so no state is applied until the first Update. The scene stays
    // in the manager, and TearDown finishes and removes it.
    zeSceneEffect* Load(const std::string& config, const std::string& params)
    {
        WriteConfig(config, Config(params));
        zeEffect* effect =
            manager.NewEffect("scene", config.c_str(), "main", "", ZE_ZOB_EFFECT, 0, 0, true);
        zeSceneEffect* scene = dynamic_cast<zeSceneEffect*>(effect);
        EXPECT_NE(scene, nullptr);
        EXPECT_TRUE(scene->Init());
        return scene;
    }

    zeEffect* Get(zeSceneEffect* scene, const char* label)
    {
        return scene->GetEffectManager()->GetEffectByLabel(label, ZE_ZOB_UNDEFINED);
    }

    // Labels are appended in the fixed order a, b, c, so "ac" means a and c are active and b is
    // not. The scene must have all three children, because each lookup is dereferenced.
    std::string Active(zeSceneEffect* scene)
    {
        std::string active;
        for (const char* label : {"a", "b", "c"})
            if (Get(scene, label)->Activated())
                active += label;
        return active;
    }

    // Selects value `value` of the scene's "scene_states" and runs a frame.
    void Select(zeSceneEffect* scene, int value)
    {
        // This only moves the configuration's current value. The state itself changes in the
        // Update below, which notices that the index differs from the applied one.
        scene->GetConfig().SetCurrentValueIndex(scene->GetConfig().GetParamIndex("scene_states"),
                                                value);
        scene->Update(nullptr);
    }

    // Declared before the manager, so it is destroyed after the manager that holds a pointer to
    // it.
    zetest::TestServices resources{data};
    zeEffectManager manager;
};

} // namespace

TEST(SceneStateText, StatesAndKeysReadTheirXml)
{
    zeSceneState state;
    // These defaults hold only until Set has read a state: a missing attribute then becomes an
    // empty text or 0, not "auto" or -1.
    EXPECT_STREQ(state.m_Mode, "auto");
    EXPECT_EQ(state.m_In, -1);
    // Set returns 0 on success. The unknown element between the two keys is skipped, which leaves
    // two keys, not three.
    ASSERT_EQ(state.Set("<zeSceneState mode='loop' in='3' out='9' action='hideall'>"
                        "<zeKey label_name='a' preconfig='2' active='1' action='play'/>"
                        "<other/><zeKey label_name='b'/></zeSceneState>"),
              0);
    EXPECT_STREQ(state.m_Mode, "loop");
    EXPECT_EQ(state.m_In, 3);
    EXPECT_EQ(state.m_Out, 9);
    EXPECT_STREQ(state.m_Action, "hideall");
    ASSERT_EQ(state.m_Keys.Count(), 2u);
    EXPECT_STREQ(state.m_Keys.Get(0).m_LabelName, "a");
    EXPECT_EQ(state.m_Keys.Get(0).m_PreConfig, 2);
    EXPECT_EQ(state.m_Keys.Get(0).m_Active, 1);
    EXPECT_STREQ(state.m_Keys.Get(0).m_Action, "play");
    // Missing attributes: empty texts and 0.
    EXPECT_STREQ(state.m_Keys.Get(1).m_LabelName, "b");
    // A missing preconfig reads as 0 and not as -1, so a key without one selects preconfig 0 when
    // its state is applied.
    EXPECT_EQ(state.m_Keys.Get(1).m_PreConfig, 0);
    EXPECT_STREQ(state.m_Keys.Get(1).m_Action, "");

    // Keys accumulate; a copy holds all of them.
    ASSERT_EQ(state.Set("<zeSceneState><zeKey label_name='c'/></zeSceneState>"), 0);
    // The second Set adds its key to the two already held, 2 + 1 = 3, but replaces the attributes:
    // the mode goes from "loop" to empty.
    EXPECT_EQ(state.m_Keys.Count(), 3u);
    EXPECT_STREQ(state.m_Mode, "");
    zeSceneState copy(state);
    zeSceneState assigned;
    assigned = copy;
    EXPECT_EQ(assigned.m_Keys.Count(), 3u);
    EXPECT_STREQ(assigned.m_Keys.Get(2).m_LabelName, "c");

    TakeLog();
    // A key alone is not a state. Set answers -1 and keeps the three keys read before.
    EXPECT_EQ(state.Set("<zeKey label_name='d'/>"), -1);
    EXPECT_EQ(state.m_Keys.Count(), 3u);
    EXPECT_STREQ(state.m_Action, "");

    struct KeyCase
    {
        const char* xml;
        int result;
        const char* label;
        int active;
    };
    // A key is looked for below the root element, whatever the root is called, so a bare zeKey
    // fails just like empty text. A failed Set leaves the defaults "undefined" and 0, and an
    // active of 2 is stored as it is.
    const KeyCase keys[] = {
        {"<D><zeKey label_name='k' preconfig='-1' active='2' action='stop'/></D>", 0, "k", 2},
        {"<zeKey label_name='k'/>", -1, "undefined", 0},
        {"<D><x/></D>", -1, "undefined", 0},
        {"", -1, "undefined", 0},
    };
    for (const KeyCase& k : keys)
    {
        zeKeyEffect key;
        EXPECT_EQ(key.Set(k.xml), k.result) << k.xml;
        EXPECT_STREQ(key.m_LabelName, k.label) << k.xml;
        EXPECT_EQ(key.m_Active, k.active) << k.xml;
    }
}

// The eight states are selected by index in the order written below: All 0, Hide 1, AB 2, ShowKeys
// 3, PauseB 4, Pre 5, Ghost 6, NoXml 7. The checks build on each other, because visibility and
// preconfigs carry over from one state to the next.
TEST_F(SceneTest, StatesShowHideAndDriveTheChildren)
{
    zeSceneEffect* scene = Load(
        "main",
        Nil("preeffect") + Nil("posteffect") +
            Param("effect", "TEXT",
                  Child("scene", "child", "a", -1, 1) + Child("scene", "child", "b", 1, 0) +
                      Child("scene", "child", "c", 0, 1)) +
            Param("scene_states", "TEXT",
                  State("All", "<zeSceneState action=\"showall\"/>") +
                      State("Hide", "<zeSceneState action=\"hideall\"/>") +
                      State("AB", "<zeSceneState><zeKey label_name=\"a\" active=\"1\"/>"
                                  "<zeKey label_name=\"b\" active=\"1\"/></zeSceneState>") +
                      State("ShowKeys",
                            "<zeSceneState action=\"showall\">"
                            "<zeKey label_name=\"c\" preconfig=\"1\" action=\"play\"/>"
                            "<zeKey label_name=\"a\" action=\"stop\"/></zeSceneState>") +
                      State("PauseB", "<zeSceneState><zeKey label_name=\"b\" active=\"0\" "
                                      "action=\"pause\"/></zeSceneState>") +
                      State("Pre", "<zeSceneState><zeKey label_name=\"a\" preconfig=\"-1\" "
                                   "active=\"1\"/><zeKey label_name=\"c\" active=\"1\"/>"
                                   "</zeSceneState>") +
                      State("Ghost", "<zeSceneState><zeKey label_name=\"nobody\" active=\"1\"/>"
                                     "</zeSceneState>") +
                      "<VAL>" + D("NoXml") + D("just text", "XML") + "</VAL>") +
            Param("sequence_loop", "NUM",
                  "<VAL>" + D("0", "NUM") + "</VAL><VAL>" + D("1", "NUM") + "</VAL>"));
    const std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(Logged(log, "scene_states: ShowKeys"));
    // That line goes to the log file only.
    EXPECT_NE(zetest::ReadFile("zelvanlog.txt").find("No XML zeSceneState in: just text"),
              std::string::npos);
    // The state whose text holds no XML still counts, so later indexes would not shift because of
    // it.
    EXPECT_EQ(scene->GetStateCount(), 8);
    EXPECT_STREQ(scene->GetSceneState(7).m_StateName, "NoXml");
    EXPECT_EQ(scene->GetCurrentState(), -1);

    // As made: activation and preconfig from each child's description.
    EXPECT_EQ(Active(scene), "ac");
    EXPECT_EQ(Get(scene, "b")->GetConfig().GetCurrentPreConf(), 1);
    EXPECT_EQ(Get(scene, "c")->GetConfig().GetCurrentPreConf(), 0);
    // The children of a scene are scenes of their own, with the default state.
    zeSceneEffect* a = dynamic_cast<zeSceneEffect*>(Get(scene, "a"));
    ASSERT_NE(a, nullptr);
    // The child configuration has no "scene_states", so the declared default applies: a single
    // state that shows everything.
    EXPECT_EQ(a->GetStateCount(), 1);
    EXPECT_STREQ(a->GetSceneState(0).m_StateName, "State A");
    EXPECT_STREQ(a->GetSceneState(0).m_Action, "showall");

    // The first frame applies state 0: everything shows.
    scene->Update(nullptr);
    // The configured value is 0 and the applied state was -1, so this first frame counts as a
    // change and b is shown too.
    EXPECT_EQ(scene->GetCurrentState(), 0);
    EXPECT_EQ(Active(scene), "abc");
    EXPECT_TRUE(scene->GetSceneState(0).m_Timer.Started());

    Select(scene, 1);
    EXPECT_EQ(Active(scene), "");
    Select(scene, 2);
    // Without an action the keys alone decide: a and b are named as active, and c is hidden
    // because no key names it.
    EXPECT_EQ(Active(scene), "ab");

    Select(scene, 3); // showall, then the keys' preconfigs and actions
    // Both keys lack "active", which reads as 0, yet c and a stay visible: "showall" wins over the
    // keys' own activation.
    EXPECT_EQ(Active(scene), "abc");
    EXPECT_EQ(Get(scene, "c")->GetConfig().GetCurrentPreConf(), 1);
    // After "play" State() is 1, after "stop" it is 0, and after "pause" further down it is 2.
    EXPECT_EQ(Get(scene, "c")->State(), 1);
    EXPECT_EQ(Get(scene, "a")->State(), 0);
    EXPECT_EQ(Get(scene, "a")->GetConfig().GetCurrentPreConf(), 0);

    Select(scene, 4); // an inactive key with "pause"
    EXPECT_EQ(Active(scene), "");
    // The key's action reaches b although the same key hides it.
    EXPECT_EQ(Get(scene, "b")->State(), 2);

    // Both children start from 2, so the next state shows the difference: a's key says -1 and
    // keeps 2, while c's key has no preconfig and goes to 0.
    Get(scene, "a")->GetConfig().SetCurrentPreConf(2);
    Get(scene, "c")->GetConfig().SetCurrentPreConf(2);
    Select(scene, 5); // preconfig -1 selects none; a missing one selects 0
    EXPECT_EQ(Active(scene), "ac");
    EXPECT_EQ(Get(scene, "a")->GetConfig().GetCurrentPreConf(), 2);
    EXPECT_EQ(Get(scene, "c")->GetConfig().GetCurrentPreConf(), 0);

    Select(scene, 6); // a key naming no child still hides the others
    EXPECT_EQ(Active(scene), "");
    // The previous state hid everything, so all children are shown again first; otherwise state 7
    // leaving them alone would look the same as hiding them.
    Select(scene, 0);
    Select(scene, 7); // neither keys nor action: visibility stays
    EXPECT_EQ(Active(scene), "abc");

    // The same state on the next frame changes nothing.
    Get(scene, "a")->Deactivate();
    // State 7 is already applied, so this Update does not touch the children and a stays hidden by
    // hand.
    scene->Update(nullptr);
    EXPECT_EQ(Active(scene), "bc");

    // With eight states the valid indexes are 0 to 7; one past either end is refused with -1.
    EXPECT_EQ(scene->SetSceneState(8), -1);
    EXPECT_EQ(scene->SetSceneState(-1), -1);
    EXPECT_EQ(scene->UpdateSceneState(5), 5);
    // Unlike SetSceneState, a negative index here falls back to state 0.
    EXPECT_EQ(scene->UpdateSceneState(-3), 0);

    // Stepping: the end without and with looping.
    TakeLog();
    // The step from 7 would lead to 8, past the last state, and "sequence_loop" still stands at
    // its first value, 0.
    EXPECT_EQ(scene->NextSceneState(7), -1);
    EXPECT_TRUE(Logged(TakeLog(), "End of States reached."));
    scene->GetConfig().SetCurrentValueIndex(scene->GetConfig().GetParamIndex("sequence_loop"), 1);
    // State 1 hides all children, so "abc" after the step proves that wrapping round really
    // applied state 0.
    scene->SetSceneState(1);
    EXPECT_EQ(scene->NextSceneState(7), 0);
    EXPECT_TRUE(Logged(TakeLog(), "Looping States."));
    EXPECT_EQ(Active(scene), "abc");
    // The result 0 means the step was made and is not the new index: this goes from 0 to state 1,
    // which hides everything.
    EXPECT_EQ(scene->NextSceneState(0), 0);
    EXPECT_TRUE(Logged(TakeLog(), "Next Scene State: 1"));
    EXPECT_EQ(Active(scene), "");
}

// Only the last of the 1100 states hides the children, so an empty Active result proves that index
// 1099 was really read and applied.
TEST_F(SceneTest, MoreStatesThanAFixedTableWouldHold)
{
    std::string states;
    for (int i = 0; i < 1100; i++)
        states += State("S" + std::to_string(i), i == 1099 ? "<zeSceneState action=\"hideall\"/>"
                                                           : "<zeSceneState action=\"showall\"/>");
    zeSceneEffect* scene = Load("many", Nil("preeffect") + Nil("posteffect") +
                                            Param("effect", "TEXT",
                                                  Child("scene", "child", "a", 0, 1) +
                                                      Child("scene", "child", "b", 0, 1) +
                                                      Child("scene", "child", "c", 0, 1)) +
                                            Param("scene_states", "TEXT", states));
    EXPECT_EQ(scene->GetStateCount(), 1100);
    EXPECT_STREQ(scene->GetSceneState(1099).m_StateName, "S1099");
    Select(scene, 1099);
    EXPECT_EQ(scene->GetCurrentState(), 1099);
    EXPECT_EQ(Active(scene), "");
    // From 1098 there is still one state to go, 1099, so this succeeds where a step from 1099
    // would be past the end.
    EXPECT_EQ(scene->NextSceneState(1098), 0);
}

TEST_F(SceneTest, NestedChildrenGetIdsAfterTheirScene)
{
    WriteConfig("nest", Config(Nil("preeffect") + Nil("posteffect") +
                               Param("effect", "TEXT",
                                     Child("scene", "child", "g1", 0, 1) +
                                         Child("scene", "child", "g2", 0, 1))));
    zeSceneEffect* scene = Load(
        "main", Param("preeffect", "TEXT", Child("scene", "child", "p", 0, 1)) +
                    Param("effect", "TEXT",
                          Child("scene", "child", "a", 0, 1) + Child("scene", "nest", "b", 0, 1) +
                              Child("nil", "", "", 0, 0) + Child("scene", "child", "c", 0, 1)) +
                    Nil("posteffect"));
    // The scene's own id is not renumbered by UpdateZelvanIds; it becomes the father id of its
    // direct children.
    scene->SetId(7);
    // "scene" names the built-in effect only; as a pre-effect it is a plug-in
    // name, and no such plug-in exists here.
    EXPECT_EQ(scene->GetEffectManager()->PreEffects().Count(), 1u);
    // The child that could not be made leaves a null entry, so the list still has one slot.
    EXPECT_EQ(scene->GetEffectManager()->PreEffects().Get(0), nullptr);
    // Four slots: a, b, the "nil" entry and c.
    EXPECT_EQ(scene->GetEffectManager()->Effects().Count(), 4u);

    zeZelvanObjects objects;
    // Twelve entries already in the list make the new objects start at index 12, which shows that
    // ids follow the position in the whole list.
    for (int i = 0; i < 12; i++)
        objects.Add(nullptr);
    EXPECT_EQ(scene->UpdateZelvanIds(objects), 0);
    // 12 + 5: the "nil" slot and the failed pre-effect add nothing to the list.
    ASSERT_EQ(objects.Count(), 17u);
    // Depth first: the children of b come directly after b and before its next sibling c.
    const char* const order[] = {"a", "b", "g1", "g2", "c"};
    for (int i = 0; i < 5; i++)
    {
        zeZelvanObject* o = objects.Get(12 + i);
        EXPECT_STREQ(o->GetLabelName(), order[i]);
        // An id is 10000 plus the index in the list, so a at 12 gets 10012 and c at 16 gets 10016.
        EXPECT_EQ(o->GetId(), 10012 + i);
    }
    zeZelvanObject* g1 = objects.Get(14);
    // The father of g1 is b at index 13, not the outer scene with id 7.
    EXPECT_EQ(g1->GetZobDefinition().GetZelvanFatherId(), 10013);
    EXPECT_STREQ(g1->GetZobDefinition().GetFatherLabelName(), "b");
    EXPECT_EQ(objects.Get(12)->GetZobDefinition().GetZelvanFatherId(), 7);
    EXPECT_STREQ(objects.Get(12)->GetZobDefinition().GetFatherLabelName(), "main");
    EXPECT_EQ(scene->GetObjectId("c"), 10016);
    EXPECT_EQ(scene->GetObjectId("g1"), -1); // not a child of this scene
}

TEST_F(SceneTest, ASceneWithoutAnEffectManagerDoesNotInitialise)
{
    WriteConfig("lone", Config(Nil("effect")));
    zeSceneEffect lone;
    lone.SetConfigName("lone");
    lone.SetResourceManager(&resources);
    // Name and type are there before Init, without a manager having set them.
    EXPECT_STREQ(lone.GetName(), "scene");
    EXPECT_EQ(lone.GetType(), ZE_ZOB_EFFECT);
    // The same object can be initialised later: once Set has given it an effect manager, the
    // second Init succeeds.
    EXPECT_FALSE(lone.Init());
    lone.Set(&manager, nullptr);
    EXPECT_TRUE(lone.Init());
    EXPECT_EQ(lone.GetStateCount(), 1); // the declared default state
    EXPECT_TRUE(lone.Finish());
}
