// The time manager: identity, removal and re-basing by ids, the master clock,
// and ownership of the timers it makes (run under ASan to catch leaks and
// double frees).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/zeTimeManager.h"

namespace
{

class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(1000);
        m_Manager.Init();
    }
    void TearDown() override
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }

    std::vector<zeTimer*> Registered() const
    {
        std::vector<zeTimer*> list;
        for (unsigned i = 0; i < m_Manager.m_Timers.Count(); i++)
            list.push_back(m_Manager.m_Timers.Get(static_cast<int>(i)));
        return list;
    }

    zeTimeManager m_Manager;
};

TEST_F(TimeManagerTest, Identity)
{
    EXPECT_EQ(m_Manager.GetObjectType(), 5);
    EXPECT_EQ(m_Manager.GetResourceType(), 5);
    EXPECT_EQ(std::string(static_cast<char*>(m_Manager.GetName())), "Time Manager");
    EXPECT_EQ(std::string(static_cast<char*>(m_Manager.GetLabelName())), "timemanager");
    EXPECT_TRUE(m_Manager.Finish());
    EXPECT_TRUE(m_Manager.Init());
}

TEST_F(TimeManagerTest, ClearByIdsKeepsOrderAndNullEntries)
{
    // -2 stands for a null entry.
    struct Case
    {
        std::vector<int> objectIds;
        bool byTimerId;
        int id;
        std::vector<int> kept; // positions in objectIds that stay
    };
    const Case cases[] = {
        {{7, 7, 7}, false, 7, {}},
        {{7, 3, 7, 7}, false, 7, {1}},
        {{-2, 7, -2, 3, 7}, false, 7, {0, 2, 3}},
        {{7, 3}, false, 99, {0, 1}},
        {{-2, 7, 3}, true, 5, {0, 1}},  // timer ids are 5 for object 3
        {{-2, 7, 3}, true, -1, {0, 2}}, // no timer id set
    };
    for (const Case& c : cases)
    {
        std::vector<std::unique_ptr<zeTimer>> owned;
        std::vector<zeTimer*> entries;
        m_Manager.Init();
        for (int objectId : c.objectIds)
        {
            zeTimer* timer = nullptr;
            if (objectId != -2)
            {
                owned.push_back(std::make_unique<zeTimer>());
                timer = owned.back().get();
                timer->SetObjectId(objectId);
                if (objectId == 3)
                    timer->SetTimerId(5);
            }
            entries.push_back(timer);
            m_Manager.AddTimer(timer);
        }
        if (c.byTimerId)
            m_Manager.ClearByTimerId(c.id);
        else
            m_Manager.ClearByObjectId(c.id);
        std::vector<zeTimer*> expected;
        for (int k : c.kept)
            expected.push_back(entries[k]);
        EXPECT_EQ(Registered(), expected) << "id " << c.id;
        m_Manager.Init(); // empties the register; the timers live on
        EXPECT_EQ(m_Manager.m_Timers.Count(), 0u);
    }
}

TEST_F(TimeManagerTest, SetDurationMovesMasterAndRebasesTimers)
{
    zeStartTimer();
    zeTimer a, b, other;
    other.SetObjectId(2);
    for (zeTimer* t : {&a, &b, &other})
        t->Start();
    a.SetObjectId(1);
    b.SetObjectId(1);
    m_Manager.AddTimer(&a);
    m_Manager.AddTimer(nullptr);
    m_Manager.AddTimer(&b);
    m_Manager.AddTimer(&other);

    zeGetTicksAbsoluteStep(100);
    m_Manager.SetDuration(5000);
    EXPECT_EQ(m_Manager.GetTicks(), 5000u);
    zeGetTicksAbsoluteStep(20);
    EXPECT_EQ(m_Manager.GetTicks(), 5020u);
    for (zeTimer* t : {&a, &b, &other})
        EXPECT_EQ(t->Duration(), 20u);

    zeGetTicksAbsoluteStep(30);
    m_Manager.FixByObjectId(1);
    zeGetTicksAbsoluteStep(5);
    EXPECT_EQ(a.Duration(), 5u);
    EXPECT_EQ(b.Duration(), 5u);
    EXPECT_EQ(other.Duration(), 55u);
    EXPECT_EQ(m_Manager.m_Timers.Count(), 4u);
}

TEST_F(TimeManagerTest, OwnsTheTimersItMakes)
{
    zeTimer foreign;
    m_Manager.AddTimer(&foreign);
    zeTimer* made[3];
    for (zeTimer*& t : made)
    {
        t = m_Manager.NewTimer();
        EXPECT_FALSE(t->Started());
        EXPECT_EQ(t->GetTimerId(), -1);
        EXPECT_EQ(t->GetObjectId(), -1);
        EXPECT_EQ(t->GetRelativeTimer(), nullptr);
        EXPECT_TRUE(m_Manager.OwnsTimer(t));
    }
    EXPECT_FALSE(m_Manager.OwnsTimer(&foreign));
    EXPECT_EQ(Registered(), (std::vector<zeTimer*>{&foreign, made[0], made[1], made[2]}));

    // Deleting: once, and only what the manager made.
    m_Manager.AddTimer(made[0]); // registered twice
    EXPECT_TRUE(m_Manager.DeleteTimer(made[0]));
    EXPECT_FALSE(m_Manager.DeleteTimer(made[0]));
    EXPECT_FALSE(m_Manager.DeleteTimer(nullptr));
    EXPECT_EQ(Registered(), (std::vector<zeTimer*>{&foreign, made[1], made[2]}));
    EXPECT_FALSE(m_Manager.DeleteTimer(&foreign)); // unregistered, not deleted
    foreign.Start();
    EXPECT_EQ(Registered(), (std::vector<zeTimer*>{made[1], made[2]}));

    // Unregistering or clearing keeps a made timer alive until Finish.
    EXPECT_TRUE(m_Manager.RemoveTimer(made[1]));
    EXPECT_FALSE(m_Manager.RemoveTimer(made[1]));
    m_Manager.Init();
    made[1]->Start();
    made[2]->SetObjectId(4);
    EXPECT_TRUE(m_Manager.OwnsTimer(made[1]));

    m_Manager.AddTimer(&foreign);
    m_Manager.AddTimer(made[2]);
    EXPECT_TRUE(m_Manager.Finish()); // deletes made[1] and made[2]
    EXPECT_FALSE(m_Manager.OwnsTimer(made[2]));
    EXPECT_EQ(Registered(), (std::vector<zeTimer*>{&foreign}));

    // The manager deletes what is left when it goes.
    {
        zeTimeManager scoped;
        scoped.Init();
        scoped.NewTimer()->Start();
        scoped.AddTimer(&foreign);
        scoped.NewTimer();
    }
    EXPECT_FALSE(foreign.Paused());
}

} // namespace
