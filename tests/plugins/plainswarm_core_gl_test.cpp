// The plainswarm effect's simulation operations driven directly (the
// effect's classes linked into the test, on a real render manager): forces
// and integration, the one-step solver, the life cycle's emission order and
// fades, reveal and restore, view depth and the particle trace.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <FreeImage.h>

#include "foundation/zeTimer.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureManager.h"
#include "render/zeTextureMemory.h"
#include "render/ze_render_rig.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "zeEffectPlainSwarm.h"

namespace
{

// Each fixture test builds effects with Make, sets particle fields and timers by hand, calls a
// simulation operation directly and compares the outcome with worked values; no frame is drawn.
// Time is therefore whatever the test writes into a timer or passes as a step. Make gives each
// effect its own configuration file, derived from the shipped one, and the fixture owns the
// effects together with the rig whose resources they use. Parameters changed after Init reach the
// simulation through UpdateParameters, which has to run before the operation that depends on them.
class PlainSwarmCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pRig = std::make_unique<zetest::RenderRig>(64, 64);
        ASSERT_TRUE(m_pRig->ok());
        ASSERT_TRUE(m_pRig->Start(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
        if (zeIsTimerStopped())
            zeStartTimer();
        // Particle ages beyond the process's clock count as a restarted
        // tempo: the clock runs ahead of the ages the tests set.
        if (zeGetDuration() < 100000)
            zeSetDuration(100000);
    }

    // An initialised effect with the overrides of the shipped configuration.
    zeEffectPlainSwarm* Make(const std::vector<std::pair<std::string, std::string>>& overrides)
    {
        std::ifstream in(ZE_TEST_SOURCE_DIR "/data/effects/plainswarm.cfg");
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        for (const auto& o : overrides)
            text = zetest::SetParamValue(text, o.first, o.second);
        // The number is the count of effects made so far, so a test's first effect reads core0.cfg
        // and its second core1.cfg, and neither overwrites the other's file.
        const std::string name = "core" + std::to_string(m_Effects.size());
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // Init reads the file.
        std::ofstream(m_pRig->DataPath() + "/" + name + ".cfg") << text;
        // Held by pointer, so an effect returned earlier stays valid when the vector grows; the
        // attractor test goes on using its first effect after making two more.
        m_Effects.push_back(std::make_unique<zeEffectPlainSwarm>());
        zeEffectPlainSwarm* e = m_Effects.back().get();
        e->SetResourceManager(&m_pRig->Resources());
        e->SetConfigName(name.c_str());
        e->SetLabelName(name.c_str());
        // A fatal assertion cannot be used in a function that returns a value, so a failed Init is
        // recorded and the test runs on.
        EXPECT_TRUE(e->Init());
        // Drops the lines logged up to here, so that a test counts just those its own calls cause.
        zetest::TakeLog();
        return e;
    }

    void TearDown() override
    {
        // The effects hold a pointer to the rig's resource manager, so they must be destroyed
        // while the rig still exists.
        m_Effects.clear();
        m_pRig.reset();
    }

    std::unique_ptr<zetest::RenderRig> m_pRig;
    std::vector<std::unique_ptr<zeEffectPlainSwarm>> m_Effects;
};

void ExpectNear(const zeVector3<float>& v, float x, float y, float z)
{
    EXPECT_NEAR(v.X(), x, 1e-4f);
    EXPECT_NEAR(v.Y(), y, 1e-4f);
    EXPECT_NEAR(v.Z(), z, 1e-4f);
}

TEST(PlainSwarmRecords, StartNeutral)
{
    zePlainSwarm p;
    EXPECT_FALSE(p.Visible);
    EXPECT_FALSE(p.Age.Started());
    ExpectNear(p.Color, 1, 1, 1);
    EXPECT_EQ(p.Mass, 1.0);
    EXPECT_EQ(p.GLId, -1);
    EXPECT_EQ(p.GLId2, -1);
    EXPECT_EQ(p.GraphicTexture, -1);
    EXPECT_EQ(p.pTextureMemory, nullptr);
    zePlainSwarmPhysics ph;
    ExpectNear(ph.m_UpViewVector, 0, 1, 0);
    EXPECT_EQ(ph.m_Gravity, 0.0);
    EXPECT_EQ(ph.m_LastBornIndex, -1);
    EXPECT_EQ(ph.m_ParticleScript.Length(), 0u);
}

// The right-hand side of y' = y, whose exact solution grows by e^0.1 = 1.10517092 over a step of
// 0.1.
double Identity(double y)
{
    return y;
}

TEST_F(PlainSwarmCore, SolverMethodsAgreeWithTheirFormulas)
{
    zeEffectPlainSwarm* e = Make({});
    // One step of 0.1 from y = 1. First order gives 1 + 0.1 = 1.1, second order adds 0.1^2 / 2 for
    // 1.105, and fourth order adds 0.1^3 / 6 and 0.1^4 / 24 for 1.10517083. The index is the
    // method number, so reordering the methods breaks this table.
    const double expected[] = {1.1, 1.105, 1.105, 1.105, 1.10517083, 1.10517083};
    for (int m = 0; m < 6; m++)
        EXPECT_NEAR(e->Solver1D(0.1, 1.0, m, Identity), expected[m], 1e-8) << "method " << m;
}

TEST_F(PlainSwarmCore, ANonFiniteValueKeepsTheLastFiniteOneWithOneLogLine)
{
    // The particle inlet "particlei" makes the gravity finite or not.
    zeEffectPlainSwarm* e = Make({{"gravity", "1 / particlei"}});
    // The four particle inlets come first, with "particlei" at index 2.
    zeData* i = e->GetInlets().Get(2)->GetData();
    ASSERT_NE(i, nullptr);
    auto gravityAt = [&](long long v)
    {
        // Setting the inlet alone changes nothing in the physics; UpdateParameters evaluates the
        // formula again, so 2 gives 1 / 2 = 0.5 and 0 gives infinity.
        i->SetLong(v);
        e->UpdateParameters();
        return e->GetPhysics().m_Gravity;
    };
    EXPECT_DOUBLE_EQ(gravityAt(2), 0.5);
    EXPECT_DOUBLE_EQ(gravityAt(0), 0.5);
    // The second bad value in a row must stay silent, which is why one line is expected for two
    // refusals.
    EXPECT_DOUBLE_EQ(gravityAt(0), 0.5);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "\"gravity\" is inf, not a finite number"), 1);
    // A finite value becomes the new one to keep and arms the message again, so the next 0 logs
    // once more, now with 0.25.
    EXPECT_DOUBLE_EQ(gravityAt(4), 0.25);
    EXPECT_DOUBLE_EQ(gravityAt(0), 0.25);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "keeping 0.25"), 1);
}

TEST_F(PlainSwarmCore, AttractorsPullAsTheirModeSays)
{
    // POINT without gravity: drag only.
    zeEffectPlainSwarm* e = Make({{"width", "2"}, {"height", "1"}, {"emitionperiod", "0"}});
    zePlainSwarm* p = e->GetParticle(0);
    p->Velocity = zeVector3<float>(1, 2, 0);
    // The drag factor is 0.8 against the velocity: (1, 2, 0) gives (-0.8, -1.6, 0).
    e->CalculateForces(false);
    ExpectNear(p->Force, -0.8f, -1.6f, 0);

    // GRID home points: column 0, row 0 of 10 x 10 cells of 1 is (-4.5, 4.5).
    zeEffectPlainSwarm* g = Make({{"width", "10"},
                                  {"height", "10"},
                                  {"attractortype", "1"},
                                  {"attractormode", "1"},
                                  {"attractorvectorx", "1"},
                                  {"attractorvectory", "1"},
                                  {"gravity", "1"}});
    g->UpdateParameters();
    zePlainSwarm* cell = g->GetParticle(0);
    // Starts 0.05 above its home point, inside the 0.1 within which it snaps; the velocity set
    // next must be cleared by the snap, or the particle would drift off again.
    cell->Pos3d = zeVector3<float>(-4.5f, 4.55f, 0);
    cell->Velocity = zeVector3<float>(3, 3, 3);
    g->CalculateForces(false);
    ExpectNear(cell->Destination, -4.5f, 4.5f, 0);
    ExpectNear(cell->Pos3d, -4.5f, 4.5f, 0); // STICK snaps within 0.1
    ExpectNear(cell->Velocity, 0, 0, 0);

    // LINEAR halves the distance with gravity 0.5, whatever the step.
    zeEffectPlainSwarm* l = Make({{"width", "10"},
                                  {"height", "10"},
                                  {"attractortype", "1"},
                                  {"attractormode", "5"},
                                  {"attractorvectorx", "1"},
                                  {"attractorvectory", "1"},
                                  {"gravity", "0.5"}});
    l->UpdateParameters();
    zePlainSwarm* q = l->GetParticle(0);
    // Two units right of the home column at -4.5, so half the distance leaves it at -3.5.
    q->Pos3d = zeVector3<float>(-2.5f, 4.5f, 0);
    q->Velocity = zeVector3<float>(0, 0, 0);
    l->CalculateForces(false);
    ExpectNear(q->Pos3d, -3.5f, 4.5f, 0);

    // A step of 0 moves nothing; Euler moves with the velocity of the step's start.
    zePlainSwarm* r = e->GetParticle(1);
    r->Pos3d = zeVector3<float>(0, 0, 0);
    r->Velocity = zeVector3<float>(1, 0, 0);
    e->UpdateParticles(0.0, 0);
    ExpectNear(r->Pos3d, 0, 0, 0);
    e->UpdateParticles(0.5, 0);
    // The order inside the step shows here: the old velocity 1 moves it 0.5 x 1 = 0.5, while
    // moving with the new velocity 0.96 would give 0.48.
    ExpectNear(r->Pos3d, 0.5f, 0, 0);
    ExpectNear(r->Velocity, 0.96f, 0, 0); // drag 0.8 on a mass of 10 for half a unit
    // An unknown method does nothing at all.
    e->UpdateParticles(0.5, 2);
    ExpectNear(r->Pos3d, 0.5f, 0, 0);
    // The midpoint method stays finite and moves forward.
    e->UpdateParticles(0.5, 1);
    EXPECT_GT(r->Pos3d.X(), 0.5f);
}

TEST_F(PlainSwarmCore, LinearEmissionFollowsTheGridAndFadesFollowTheAge)
{
    zeEffectPlainSwarm* e = Make({{"width", "2"},
                                  {"height", "2"},
                                  {"emitionperiod", "100"},
                                  {"emitionrate", "1"},
                                  {"maxage", "3000"},
                                  {"fadein", "0.2"},
                                  {"sizein", "0.5"}});
    zePlainSwarmPhysics& ph = e->GetPhysics();
    for (int k = 0; k < 4; k++)
        EXPECT_FALSE(e->GetParticle(k)->Visible);
    std::vector<int> order;
    for (int round = 0; round < 5; round++)
    {
        // Start comes before SetDuration because starting sets the timer back. A reading of 200 is
        // past the period of 100, so Regenerate finds an emission due without any waiting.
        ph.m_EmitionTimer.Start();
        ph.m_EmitionTimer.SetDuration(200);
        e->Regenerate();
        order.push_back(ph.m_LastBornIndex);
        // Hide the newest again so that the order wraps around.
        if (round == 3)
            for (int k = 0; k < 4; k++)
            {
                // By round 3 all four cells are taken. Each one is hidden and its age stopped, so
                // that round 4 finds index 0 free.
                e->GetParticle(k)->Visible = false;
                e->GetParticle(k)->Age.Stop();
            }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0}));

    zePlainSwarm* p = e->GetParticle(0);
    EXPECT_TRUE(p->Visible);
    EXPECT_EQ(p->Alpha, 0.0); // emitted with a fade in
    // The expected values fit fades measured against half of the maximum age, 1500: the fade in
    // lasts 0.2 x 1500 = 300, so age 150 gives alpha 0.5, and the growth lasts 0.5 x 1500 = 750,
    // so the scale is 150 / 750 = 0.2.
    p->Age.SetDuration(150);
    e->Regenerate();
    EXPECT_NEAR(p->Alpha, 0.5, 0.02);
    EXPECT_NEAR(p->Scale, 0.2, 0.02);
    p->Age.SetDuration(400);
    e->Regenerate();
    EXPECT_NEAR(p->Alpha, 1.0, 1e-9);
    // Death by its own maximum age.
    p->MaxAge = 500;
    // 600 is over the particle's own limit of 500 but far below the configured 3000, so the
    // particle's own limit decides.
    p->Age.SetDuration(600);
    e->Regenerate();
    EXPECT_FALSE(p->Visible);
}

TEST_F(PlainSwarmCore, FolderPicturesFollowOneAnotherAndGoBackWithTheirParticles)
{
    // Three pictures in a folder of the data folder, loaded by the texture
    // manager, given to the "folders" parameter.
    std::filesystem::create_directories(m_pRig->DataPath() + "/pics");
    for (int n = 0; n < 3; n++)
    {
        // The widths 8, 12 and 16 tell the pictures apart by proportion; the second is 12 / 8 =
        // 1.5.
        FIBITMAP* image = FreeImage_Allocate(8 + 4 * n, 8, 24);
        FreeImage_Save(FIF_PNG, image,
                       (m_pRig->DataPath() + "/pics/" + std::to_string(n) + ".png").c_str(), 0);
        FreeImage_Unload(image);
    }
    zeTextureManager* textures = m_pRig->Textures();
    const int index = textures->GetTextureBuffer("/pics", 1, "PNG");
    ASSERT_GE(index, 0);
    zeTextureBuffer* folder = textures->GetTextureBuffer(index);
    folder->UpdateImages(-1);
    ASSERT_EQ(folder->GetImagesProcessed(), 3);

    zeEffectPlainSwarm* e = Make({{"width", "4"},
                                  {"height", "2"},
                                  {"texture_mode", "4"},
                                  {"emitionperiod", "100"},
                                  {"emitionrate", "1"},
                                  {"maxage", "3000"}});
    // The folder is put into the parameter after Init, so UpdateParameters must follow before the
    // first particle is emitted.
    e->GetConfig().GetParam("folders").GetData().SetTextureBuffer(folder);
    e->UpdateParameters();
    zePlainSwarmPhysics& ph = e->GetPhysics();
    std::vector<int> pictures;
    // Five births fit into the eight cells, so each round uses a new particle while the three
    // pictures wrap around.
    for (int round = 0; round < 5; round++)
    {
        ph.m_EmitionTimer.Start();
        ph.m_EmitionTimer.SetDuration(200);
        e->Regenerate();
        zePlainSwarm* p = e->GetParticle(ph.m_LastBornIndex);
        ASSERT_NE(p, nullptr);
        pictures.push_back(p->ImageIndex);
        EXPECT_EQ(p->pTextureMemory, folder->GetTexture(static_cast<unsigned int>(p->ImageIndex)));
        EXPECT_GT(p->GLId, 0);
    }
    EXPECT_EQ(pictures, (std::vector<int>{0, 1, 2, 0, 1}));
    // The second picture is 12 x 8.
    EXPECT_FLOAT_EQ(e->GetParticle(1)->ImageProportion, 1.5f);

    // A particle that dies gives its picture back.
    zeTextureMemory* held = e->GetParticle(0)->pTextureMemory;
    const int references = held->GetReferenceCount();
    e->GetParticle(0)->Age.SetDuration(5000);
    e->Regenerate();
    EXPECT_EQ(e->GetParticle(0)->pTextureMemory, nullptr);
    EXPECT_EQ(held->GetReferenceCount(), references - 1);
}

TEST_F(PlainSwarmCore, RevealShrinksAndRestorePlacesTheTiles)
{
    // Both times are 0, so one call completes the restoration and one the revelation. An area of 4
    // x 4 split into 2 x 2 gives tiles of 4 / 2 = 2, centred at -1 and 1, numbered along the rows
    // from the top left.
    zeEffectPlainSwarm* e = Make({{"width", "2"},
                                  {"height", "2"},
                                  {"sizex", "4"},
                                  {"sizey", "4"},
                                  {"time_of_revelation", "0"},
                                  {"time_of_restoration", "0"}});
    e->UpdateParameters();
    e->RestoringAll();
    EXPECT_EQ(e->GetRevelationStatus(), PARTICLES_REVELATIONSTATUS_FULLRESTORED);
    ExpectNear(e->GetParticle(0)->Pos3d, -1, 1, 0);
    ExpectNear(e->GetParticle(1)->Pos3d, 1, 1, 0);
    ExpectNear(e->GetParticle(2)->Pos3d, -1, -1, 0);
    ExpectNear(e->GetParticle(3)->Pos3d, 1, -1, 0);
    EXPECT_FLOAT_EQ(e->GetParticle(3)->Size.X(), 2.0f);
    e->RevealingAll();
    EXPECT_EQ(e->GetRevelationStatus(), PARTICLES_REVELATIONSTATUS_FULLREVEALED);
    EXPECT_FLOAT_EQ(e->GetParticle(3)->Size.X(), 0.0f);
}

TEST_F(PlainSwarmCore, ViewDepthAndTrace)
{
    zeEffectPlainSwarm* e = Make({});
    zePlainSwarm* p = e->GetParticle(0);
    p->Pos3d = zeVector3<float>(1, 2, 3);
    EXPECT_NEAR(e->CalculateViewDepth(p), 30.0, 1e-5);

    p->Pos = zeVector2<float>(2, 3);
    p->GLId = 5;
    p->GLId2 = -1;
    p->Visible = false;
    zetest::TakeLog();
    e->TrackParticle(0);
    const std::vector<std::string> lines = zetest::TakeLog();
    // Fatal, since the lines are indexed right after it.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Pos X:2.000000 Pos Y:3.000000 glid:5 glid2:-1");
    EXPECT_EQ(lines[7], "Visible:0");
    // The default grid has 81 particles, 0 to 80, so -1 and 81 lie just outside it on either side
    // and must log nothing.
    e->TrackParticle(-1);
    e->TrackParticle(81);
    EXPECT_TRUE(zetest::TakeLog().empty());
}

} // namespace
