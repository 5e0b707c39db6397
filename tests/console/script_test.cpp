// The console's script functions, called by a real console script in the
// shared Lua interpreter on a project of the console test plug-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/zeConsole.h"
#include "foundation/zeTimer.h"
#include "math/zeVector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeEffect.h"
#include "ze_console_rig.h"

using namespace zetest;

// The test plug-ins hand their calls here.
extern "C" void zeConsoleTestRecord(const char*) {}

namespace
{

// The colon calls pass `this`, the console's script object. `report` logs one line, "R key=v1,v2",
// and counts its arguments with select('#'), so that a nil is printed and not dropped. Lua cuts a
// call in the middle of an argument list to its first value and expands only the last one, which
// is why the three numbers of "pos" and the six of "state" are fetched as the last argument.
const char* const kScript = R"(
function this:Init() return 0 end

local function report(key, ...)
  local t = {}
  for i = 1, select('#', ...) do t[#t + 1] = tostring(select(i, ...)) end
  this:PushDebugString("R " .. key .. "=" .. table.concat(t, ","))
end

function this:Go()
  local a = this:GetObjectId("a")
  local dev = this:GetObjectId("dev")
  report("id", a, dev)
  report("none", this:GetObjectId("nope"))
  this:Play()
  this:Pause() report("paused", this:State())
  this:Play() report("playing", this:State())
  this:Stop() report("stopped", this:State())

  local count = this:GetObjectDataIndex(a, "count")
  this:SetObjectData(a, count, 2.9) report("count", this:GetObjectData(a, count))
  this:SetObjectData(a, count, -2.9) report("countneg", this:GetObjectData(a, count))
  local level = this:GetObjectDataIndex(a, "level")
  this:SetObjectData(a, level, 0.25) report("level", this:GetObjectData(a, level))
  local pos = this:GetObjectDataIndex(a, "pos")
  this:SetObjectData(a, pos, 1.5, 2.5, 3.5) report("pos", this:GetObjectData(a, pos))
  report("noinlet", this:GetObjectData(a, 999), this:GetObjectDataIndex(a, "zzz"))

  report("alpha", this:GetObjectParamIndex(a, "alpha"), this:GetObjectParamValues(a, "alpha"),
         this:GetObjectParamValues(a, "zzz"), this:GetObjectParamIndex(9999, "alpha"))
  this:SetObjectCurrentValue(a, this:GetObjectParamIndex(a, "alpha"), 1)
  report("current", this:GetObjectCurrentValue(a, this:GetObjectParamIndex(a, "alpha")))
  this:SetObjectPreconf(a, 2)
  report("preconf", this:GetObjectPreconf(a), this:GetObjectPreconf(9999))
  this:ObjectDisable(a)

  this:SetEffectState(a, 0.5, 1, 0.25, 0.5, 0.75, 0)
  report("state", this:GetEffectState(a))
  report("devstate", this:GetEffectState(dev))
  report("codes", this:GetDeviceCode(a, 1), this:GetDeviceCode(dev, 1),
         this:GetDeviceCodeId(dev, "x"))
  this:EffectPlay(dev)
  this:EffectPause(a)
  report("timer", this:EffectTimerState(a), this:EffectTimerState(dev))

  this:AddEvent(7, 8, 1, 2, 3, 0xFABC05)
  this:AddEvent(7, 8, 1, 2, 3, 0xFABFAB)
  this:AddEvent(7, 9, 1, 2, 3, 4)
  report("files", this:GetDirectoryFileCount("/missing"))
  report("preset", this:GetPreset())
end
)";

} // namespace

// SetUp writes the objects, the project and the script to disk, and the test body then starts its
// own console on them. That console is local to the test body, so it is already destroyed when
// TearDown runs.
class ConsoleScript : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        for (const char* name : {"fxb", "dev", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        // One "inlet" parameter with three values, each a name and a type. The script finds the
        // inlets by these names, and the types decide how a written number is kept.
        WriteObject("fxa", Param("inlet", "INLET",
                                 Val({"count", "INT"}) + Val({"level", "FLOAT"}) +
                                     Val({"pos", "VECTOR3F"})));
        lists["devices"] = {{"consoletestdevice", "dev", "dev"}};
        // The order matters: the test takes effect 0 to be "a", the one built on fxa with the
        // inlets.
        lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                           {"consoletesteffect", "fxb", "b", "0", "1"}};
        // Names the script that is written into the data folder below; both have to be there
        // before the test calls Start.
        params["script"] = {{"console.lua"}};
        WriteProject();
        WriteFile(data + "/console.lua", kScript);
        // Drops what the setup logged, so that the test reads only lines from its own console.
        TakeLog();
    }
    void TearDown() override
    {
        zeStopTimer();
        TakeLog();
    }
};

TEST_F(ConsoleScript, FunctionsReachTheConsoleAndItsObjects)
{
    // A vector inlet writes into the vector its datum refers to.
    zeVector3<double> position(0.0, 0.0, 0.0);
    // Declared after `position` so that it is destroyed first: the "pos" inlet keeps the address
    // of that vector while the console lives.
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeEffect* fx = console.GetEffectManager().Effects().Get(0);
    fx->GetInlets().Get(fx->GetInletIndex("pos"))->GetInternalData()->SetVector(&position);
    console.ScriptExeRun(); // loads the script
    // The function is selected by name and then run, which needs the script loaded by the call
    // above.
    ASSERT_TRUE(console.SelectScriptFunction("Go"));
    ASSERT_TRUE(console.RunSelectedFunction(0));
    const std::vector<std::string> lines = TakeLog();

    zeEffect* a = console.GetEffectManager().Effects().Get(0);
    // Ids and the parameter index are given at run time, so the expected lines are built from the
    // live objects and not from fixed numbers.
    const int aid = a->GetId();
    const int dev = console.GetObjectId("dev");
    const std::string alpha = std::to_string(a->GetConfig().GetParamIndex("alpha"));
    // An INT inlet cuts towards zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would
    // give -3. Lookups that fail give -1, "invalid" or "none", or no value at all: the device has
    // no effect state, so "devstate" ends at its equals sign.
    const std::vector<std::string> expected = {
        "R id=" + std::to_string(aid) + "," + std::to_string(dev),
        "R none=-1",
        "R paused=2",
        "R playing=1",
        "R stopped=0",
        "R count=2",
        "R countneg=-2",
        "R level=0.25",
        "R pos=1.5,2.5,3.5",
        "R noinlet=invalid,-1",
        "R alpha=" + alpha + ",3,0,-1",
        "R current=1",
        "R preconf=2,-1",
        "R state=0.5,1,0.25,0.5,0.75,0",
        "R devstate=",
        "R codes=-1,0,-1",
        "R timer=paused,none",
        "R files=-1",
        "R preset=0",
    };
    // The whole line has to match: with a partial match "R devstate=" would pass even if values
    // followed it.
    for (const std::string& line : expected)
        EXPECT_TRUE(LoggedExactly(lines, line)) << line;
    // Refused calls log a line and do not end the script, as the reports after them still arrive.
    // The reserved tags are written in hexadecimal in the script but logged in decimal, hence
    // std::to_string.
    for (const std::string& error : std::vector<std::string>{
             "Object doesnt exists: nope", "in console script: GetEffectState : not an Effect! dev",
             "in console script: EffectPlay : object not founded : id:" + std::to_string(dev),
             "in zeConsole script: GetObjectPreconf : object not founded : id:9999",
             "in console script: GetObjectData : inlet not found : id:999",
             "console lua script: GetDirectoryFileCount > Directory doesn't exist",
             "in console script: AddEvent : reserved tag refused: " + std::to_string(0xFABC05),
             "in console script: AddEvent : reserved tag refused: " + std::to_string(0xFABFAB)})
        EXPECT_TRUE(Logged(lines, error)) << error;
    EXPECT_TRUE(LoggedExactly(lines, "in lua console script: GetObjectCurrentValuea"));

    // The inlets hold what the script wrote and count as updated.
    zeInlet* count = a->GetInlets().Get(a->GetInletIndex("count"));
    EXPECT_EQ(count->GetData()->Type(), ZE_DATA_NUMBER_LONG);
    // The second write, -2.9, is the one that stays.
    EXPECT_EQ(count->GetData()->Long(), -2);
    EXPECT_TRUE(count->Updated());
    zeInlet* level = a->GetInlets().Get(a->GetInletIndex("level"));
    EXPECT_EQ(level->GetData()->Type(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_DOUBLE_EQ(level->GetData()->Double(), 0.25);
    // Read from the test's own variable, which shows that the script's third component went
    // through the inlet's reference.
    EXPECT_DOUBLE_EQ(position.Z(), 3.5);
    // Go disables the effect before it sets the state and pauses it; neither later call turns it
    // on again.
    EXPECT_FALSE(a->Activated());
    // The fifth number given to SetEffectState.
    EXPECT_FLOAT_EQ(a->GetEffectState().tintb, 0.75f);

    // Only the plain event reached the list; neither tag was forged.
    zeEventList* events = console.GetIODeviceManager()->GetEvents();
    int plain = 0;
    {
        // Held for the whole walk along m_pNext; the inner block releases it before the count is
        // checked.
        zeEventListLock lock(events);
        for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
            if (e->m_iDeviceId == 7)
            {
                // The two refused events carried code 8 and the plain one 9, so a reserved tag
                // that got through would fail here as well as in the count.
                EXPECT_EQ(e->m_iDeviceCode, 9);
                EXPECT_TRUE(e->IsDeviceEvent());
                plain++;
            }
    }
    EXPECT_EQ(plain, 1);
}
