// The editor's action chain and its descriptors: what an unwired object
// answers, how a request walks a chain, the validity tests, the descriptor
// arrays and the texture details, and the object configuration holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ze_config_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"
#include "zeIConductorActions.h"
#include "zeZobConfigHolder.h"

using namespace zetest;

namespace
{

// The end of a chain: records what reaches it and changes its arguments.
class Recorder : public zeIConductorActions
{
public:
    // The descriptor arrives by value, so the new label lands only in this copy; the chain test
    // relies on that when it finds its own object still called "fx". The 7 is a marker the test
    // can recognise when it comes back through the other handlers.
    int SetZob(zeZobDescriptor zob) override
    {
        label = static_cast<const char*>(zob.m_ZobDefinition.GetLabelName());
        zob.m_ZobDefinition.SetLabelName("changed");
        return 7;
    }
    int FullScreen(bool on) override
    {
        fullscreen = on ? 1 : 0;
        return 1;
    }
    bool ConfirmMessage(zeText0) override { return true; }
    void Log(zeText0 text) override { logged = static_cast<const char*>(text); }
    std::string label;
    std::string logged;
    // Starts at -1 so that a call that arrives with false (0) can be told from no call at all.
    int fullscreen = -1;
};

// Overrides nothing, so its answers come from the base class alone: the defaults when no next
// handler is set, the forwarding when one is.
class Plain : public zeIConductorActions
{
};

zeProjectDescriptor Project()
{
    zeProjectDescriptor p;
    p.Set("/shows/", "a.zel");
    return p;
}

// Always valid when the id and type are: the project is complete and the label fixed. The tests
// pass -1 or ZE_ZOB_UNDEFINED to spoil exactly one part.
zeZobDescriptor Zob(int id, zeZelvanObjectType type)
{
    zeZobDefinition d;
    d.SetZelvanId(id);
    d.SetType(type);
    d.SetLabelName("fx");
    return zeZobDescriptor(Project(), d);
}

} // namespace

TEST(ActionChain, UnwiredObjectAnswersTheDefaults)
{
    Plain a;
    zeZobDescriptor zob = Zob(100, ZE_ZOB_EFFECT);
    // The braces evaluate the calls from left to right before the first comparison, so a failure
    // shows the status but not which call gave it.
    for (int status :
         {a.Reserved2(), a.Reserved4(), a.FullScreen(true), a.ConsoleLoop(), a.SetView(0, 0, 8, 8),
          a.Play(), a.Seek(5), a.CloseApp(), a.OpenProject(Project()), a.SaveAsProject("a", "b"),
          a.ImportZob("x"), a.NewZob(zob), a.MoveZob(zob, 1), a.AddChildZob(zob, zob),
          a.ZobSelected(zob), a.SetParameter(zeParameterDescriptor()),
          a.InsertValue(zeValueDescriptor()), a.AddPreconfig(zob, zePreconfigDescriptor()),
          a.SetPreset(zePresetDescriptor())})
        EXPECT_EQ(status, ZE_CONDUCTOR_STATUS_UNHANDLED);
    EXPECT_EQ(a.GetHandle(), nullptr);
    EXPECT_FALSE(a.ConfirmMessage("sure?"));
    // These return nothing to compare; the check is that they come back although there is no next
    // handler to pass them to.
    a.Log("nothing");
    a.LogError("nothing");
    a.ViewSwapBuffers();

    // The placeholder project is valid; every other default is not.
    const zeProjectDescriptor& project = a.GetProject();
    // GetProject hands out a reference, so two calls must name one lasting object, not a
    // temporary.
    EXPECT_EQ(&project, &a.GetProject());
    EXPECT_STREQ(project.m_FileName, "dummy");
    EXPECT_STREQ(project.m_Directory, "dummy");
    EXPECT_STREQ(project.m_FullPath, "dummydummy");
    // A state of -1 does not make a project invalid: IsValid below still answers true.
    EXPECT_EQ(project.m_State, -1);
    EXPECT_TRUE(project.IsValid());
    zeZobDescriptor z = a.GetZob(zob);
    EXPECT_EQ(z.m_ZobDefinition.GetZelvanId(), -1);
    EXPECT_EQ(z.m_ZobDefinition.GetType(), ZE_ZOB_UNDEFINED);
    EXPECT_STREQ(z.m_ZobDefinition.GetLabelName(), "dummy");
    EXPECT_FALSE(z.IsValid());
    EXPECT_FALSE(a.GetParameter(zeParameterDescriptor()).IsValid());
    EXPECT_STREQ(a.GetParameter(zeParameterDescriptor()).m_ParamDefinition.GetName(), "dummy");
    zeValueDescriptor v = a.GetValue(zeValueDescriptor());
    EXPECT_FALSE(v.IsValid());
    EXPECT_STREQ(v.m_ValueDefinition.GetCodeName(), "dummy");
    EXPECT_EQ(v.m_ValueDefinition.GetType(), ZE_VALUE_UNDEFINED);
    // The descriptor passed in has a name, which is enough to make a texture valid, so the invalid
    // answer shows that the default came back and not the argument.
    EXPECT_FALSE(a.GetResourceDescriptor(zeTextureDescriptor("t", "", 0, 0, "")).IsValid());
    EXPECT_FALSE(a.GetApplicationDescriptor().IsValid());
    EXPECT_EQ(a.GetZobDescriptors().Count(), 0u);
    EXPECT_EQ(a.GetParameterDescriptors(zob).Count(), 0u);
    EXPECT_EQ(a.GetValueDescriptors(zeParameterDescriptor()).Count(), 0u);
    EXPECT_EQ(a.GetResourceDescriptors(7).Count(), 0u);
}

TEST(ActionChain, RequestsWalkTheChainWithTheirOwnCopies)
{
    Plain first, second;
    Recorder last;
    // Two plain links stand before the recorder, so a request has to be forwarded by an object
    // that was itself reached through the chain. The links are addresses of locals that live until
    // the test ends.
    first.SetNextActionHandler(&second);
    second.SetNextActionHandler(&last);

    zeZobDescriptor zob = Zob(100, ZE_ZOB_EFFECT);
    // The recorder's 7 must come back through both links unchanged.
    EXPECT_EQ(first.SetZob(zob), 7);
    EXPECT_EQ(last.label, "fx");
    EXPECT_STREQ(zob.m_ZobDefinition.GetLabelName(), "fx");

    first.Log("hello");
    EXPECT_EQ(last.logged, "hello");
    // Not overridden anywhere: the end of the chain answers unhandled.
    EXPECT_EQ(first.ZobSelected(zob), ZE_CONDUCTOR_STATUS_UNHANDLED);
    // The full-screen flag always arrives as false.
    EXPECT_EQ(first.FullScreen(true), 1);
    EXPECT_EQ(last.fullscreen, 0);
    // A confirmation is never passed on.
    EXPECT_FALSE(first.ConfirmMessage("?"));
    // The recorder would say true, so the false above was given by the first object itself.
    EXPECT_TRUE(last.ConfirmMessage("?"));
    // The last object's default project comes back through the chain.
    EXPECT_EQ(&first.GetProject(), &last.GetProject());
}

TEST(Descriptors, ValidityNestsFromValueToProject)
{
    zeProjectDescriptor p;
    EXPECT_FALSE(p.IsValid());
    p.Set("/shows", "a.zel");
    // Set joins folder and file name without adding a separator, so a caller must end the folder
    // with a slash: "/shows/" and "a.zel" give "/shows/a.zel".
    EXPECT_STREQ(p.m_FullPath, "/showsa.zel");
    EXPECT_TRUE(p.IsValid());
    p.Set("", "a.zel");
    EXPECT_FALSE(p.IsValid());

    // The object's own definition is valid here; only the empty project around it makes the check
    // fail.
    EXPECT_FALSE(
        zeZobDescriptor(zeProjectDescriptor(), Zob(100, ZE_ZOB_EFFECT).m_ZobDefinition).IsValid());
    EXPECT_FALSE(Zob(100, ZE_ZOB_UNDEFINED).IsValid());
    EXPECT_FALSE(Zob(-1, ZE_ZOB_EFFECT).IsValid());
    EXPECT_TRUE(Zob(100, ZE_ZOB_EFFECT).IsValid());

    zeParamDefinition pd("alpha", ZE_PARAM_ALPHA);
    zeParameterDescriptor param(Zob(100, ZE_ZOB_EFFECT), pd, 0);
    EXPECT_TRUE(param.IsValid());
    zeValueDescriptor value(param, 0, 0);
    // A new value has no type yet, and that alone keeps it invalid: setting the type below is
    // enough.
    EXPECT_FALSE(value.IsValid());
    value.m_ValueDefinition.SetType(ZE_VALUE_TXT);
    EXPECT_TRUE(value.IsValid());
    zeValueDescriptor orphan;
    // Has the same type as the valid value above but a default parameter, so it fails through its
    // parent.
    orphan.m_ValueDefinition.SetType(ZE_VALUE_TXT);
    EXPECT_FALSE(orphan.IsValid());

    // The second and fourth arguments may be empty, the third may not: the next line fills those
    // two and fails on the third alone.
    EXPECT_TRUE(zeApplicationDescriptor("/bin", "", "../../plugins", "").IsValid());
    EXPECT_FALSE(zeApplicationDescriptor("/bin", "/cfg", "", "/data").IsValid());

    EXPECT_FALSE(zeResourceDescriptor().IsValid());
    EXPECT_FALSE(zeTextureDescriptor("", "", 0, 0, "").IsValid());
    EXPECT_TRUE(zeTextureDescriptor("logo", "", 0, 0, "").IsValid());
    // No argument carries the type; the sound descriptor's constructor sets it.
    EXPECT_EQ(zeSoundDescriptor("s", "", 0, 0, "").m_ResourceDefinition.m_Type, 8);
}

TEST(Descriptors, CopiesShareNothingAndResourcesCarryOnlyTheirDefinition)
{
    zeZobDescriptor a = Zob(100, ZE_ZOB_EFFECT);
    a.m_TreeItem = 42;
    zeZobDescriptor b = a;
    // The label must be the copy's own text; if both shared one buffer, the original would be
    // renamed too.
    b.m_ZobDefinition.SetLabelName("other");
    EXPECT_STREQ(a.m_ZobDefinition.GetLabelName(), "fx");
    EXPECT_EQ(b.m_TreeItem, 42);

    zeTextureDescriptor t("logo", "/d/logo", 0, 1, "/d");
    t.m_Reserved0 = 5;
    zeResourceDescriptor copy(t);
    // Copying takes the definition only: the 5 set on the source is left behind and the field
    // holds -1.
    EXPECT_EQ(copy.m_Reserved0, -1);
    EXPECT_STREQ(copy.m_ResourceDefinition.m_Name, "logo");
    zeResourceDescriptor target;
    target.m_Reserved4 = 9;
    target = t;
    // Assignment leaves the target's fields outside the definition alone: the 9 set before it is
    // neither reset nor overwritten.
    EXPECT_EQ(target.m_Reserved4, 9);
    EXPECT_EQ(target.m_Reserved0, -1);
    EXPECT_EQ(target.m_ResourceDefinition.m_Subtype, 1);
}

TEST(Descriptors, TextureDetailsRoundTrip)
{
    zeTextureDescriptor t("logo", "", 0, 0, "");
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_FALSE(t.IsBuiltFromFile());
    // Six different values, so that one stored or read back in the wrong place shows up.
    const zeTexParam param = {3553u, 6408u, 9987u, 9729u, 33071u, 10497u};
    t.SetDetails(64, 32, 4, 3, 17, param, true);
    // The repeated call must replace the list, not add to it: 5 numbers, 6 texture parameters and
    // 1 flag make 12 entries, where appending would give 24.
    t.SetDetails(64, 32, 4, 3, 17, param, true);
    EXPECT_EQ(t.m_ResourceDefinition.m_Details.Count(), 12u);
    EXPECT_EQ(t.GetTexParam(), param);
    EXPECT_EQ(t.GetWidth(), 64);
    EXPECT_EQ(t.GetHeight(), 32);
    EXPECT_EQ(t.GetComponents(), 4);
    EXPECT_EQ(t.GetTextureId(), 3);
    EXPECT_EQ(t.GetGLId(), 17);
    EXPECT_TRUE(t.IsBuiltFromFile());
    // Entries 5 to 10 follow the list's order, not the record's.
    EXPECT_EQ(t.m_ResourceDefinition.m_Details.Get(5).Int(), 6408);
    // The record's first value, 3553, is stored at entry 8 and its second, 6408, at entry 5, so
    // GetTexParam has to undo that order when it rebuilds the record.
    EXPECT_EQ(t.m_ResourceDefinition.m_Details.Get(8).Int(), 3553);
    // A plain resource descriptor copied from it keeps the details.
    zeResourceDescriptor r = t;
    // The details live in the resource definition, the part that survives the copy to the base
    // type.
    EXPECT_EQ(r.GetGLId(), 17);
}

TEST(Descriptors, ArraysAnswerTheirFallbackOutsideTheRange)
{
    zeZobDescriptors zobs;
    EXPECT_FALSE(zobs[0].IsValid());
    zobs.Add(Zob(100, ZE_ZOB_EFFECT));
    zobs.Insert(0, Zob(101, ZE_ZOB_EFFECT));
    // Position 2 is one past the end of the list 101, 100, and Insert does not append, so this
    // changes nothing and the count stays 2. Adding at the end takes Add.
    zobs.Insert(2, Zob(102, ZE_ZOB_EFFECT));
    ASSERT_EQ(zobs.Count(), 2u);
    EXPECT_EQ(zobs[0].m_ZobDefinition.GetZelvanId(), 101);
    zobs.Set(1, Zob(103, ZE_ZOB_EFFECT));
    EXPECT_EQ(zobs[1].m_ZobDefinition.GetZelvanId(), 103);
    zeZobDescriptors copy = zobs;
    zobs.Remove(0);
    // The first removal moved the remaining object down to position 0, so the same index removes
    // it too.
    zobs.Remove(0);
    EXPECT_EQ(zobs.Count(), 0u);
    EXPECT_EQ(copy.Count(), 2u);
    EXPECT_EQ(copy[5].m_ZobDefinition.GetZelvanId(), -1);
}

TEST(ZobConfigHolder, LoadsTheObjectsFileFromTheProjectFolder)
{
    TempDataFolder folder;
    zeZobConfigHolder holder;
    zeZobDescriptor zob = Zob(100, ZE_ZOB_EFFECT);
    // The slash is added here because Set puts none between folder and file name.
    zob.m_ProjectDescriptor.Set((folder.data + "/").c_str(), "p.zel");
    zob.m_ZobDefinition.SetConfigName("missing");
    // Init accepts an object whose file does not exist; only LoadConfig reports it. Unloading with
    // nothing loaded still succeeds.
    EXPECT_TRUE(holder.Init(zob));
    EXPECT_FALSE(holder.LoadConfig());
    EXPECT_FALSE(holder.IsConfigLoaded());
    EXPECT_EQ(holder.GetConfigText().Length(), 0u);
    EXPECT_TRUE(holder.UnloadConfig());
    EXPECT_TRUE(holder.Finish());

    folder.WriteConfig("fx", ConfigFile("fx", Param("alpha", "ALPHA", Val({"1"}))));
    zob.m_ZobDefinition.SetConfigName("fx");
    // After Finish the holder is used again with SetZob alone, without a second Init.
    holder.SetZob(zob);
    EXPECT_STREQ(holder.GetZob().m_ZobDefinition.GetConfigName(), "fx");
    ASSERT_TRUE(holder.LoadConfig());
    EXPECT_NE(std::string(holder.GetConfigText()).find("alpha"), std::string::npos);
    // Finish without UnloadConfig must drop the loaded text itself, as the next two checks show.
    EXPECT_TRUE(holder.Finish());
    EXPECT_FALSE(holder.IsConfigLoaded());
    EXPECT_FALSE(holder.HasText());
    EXPECT_TRUE(zeZobConfigHolder::IsValidText("x"));
}
