// Tracking data: the grid and circular zone tables, the counters, the timed
// history and the feature's position update.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "media/zeTrackerData.h"

#include "ze_log_util.h"

TEST(TrackerZones, GridZonesAndCentres)
{
    zeTrackerSystemData data;
    EXPECT_EQ(data.GetZoneCount(), 16);
    EXPECT_EQ(data.GetCircularZoneCount(), 36);
    const struct
    {
        float x, y;
        int zone;
    } zones[] = {{0, 0, 0},      {1, 1, 15},      {0.5f, 0.25f, 1}, {0.99f, 0, 3},
                 {0, 0.99f, 12}, {0.3f, 0.6f, 9}, {-0.3f, 0, -2},   {2, 2, 35}};
    for (const auto& z : zones)
        EXPECT_EQ(data.PositionToZone(z.x, z.y), z.zone) << z.x << "," << z.y;
    const zeVector2<float> c6 = data.ZoneToPosition(6);
    EXPECT_FLOAT_EQ(c6.X(), 0.625f);
    EXPECT_FLOAT_EQ(c6.Y(), 0.375f);
    // Positions with no zone at all give none.
    EXPECT_LT(data.PositionToZone(std::numeric_limits<float>::quiet_NaN(), 0), 0);

    // A 3 x 2 grid, and layouts that would hold no zone get one.
    zeTrackerSystemData small(3, 2);
    EXPECT_EQ(small.GetZoneCount(), 6);
    EXPECT_EQ(small.GetCircularZoneCount(), 6);
    EXPECT_EQ(small.PositionToZone(1, 1), 5);
    zeTrackerSystemData empty(0, -3, 0, 0);
    EXPECT_EQ(empty.GetZoneCount(), 1);
    EXPECT_EQ(empty.PositionToZone(0.5f, 0.5f), 0);
}

TEST(TrackerZones, CircularZonesAroundTheBarycenter)
{
    zeTrackerSystemData data;
    data.SetBarycenter(0.5f, 0.5f);
    data.SetMin(0, 0);
    data.SetMax(1, 1);
    const struct
    {
        float x, y;
        int zone;
    } zones[] = {{0.75f, 0.5f, 12}, {0.5f, 0.75f, 14}, {0.25f, 0.5f, 17},
                 {0.9f, 0.9f, 25},  {0.5f, 0.5f, 0},   {0.5f, 0.25f, 20}};
    for (const auto& z : zones)
        EXPECT_EQ(data.PositionToZoneC(z.x, z.y), z.zone) << z.x << "," << z.y;
    // Beyond the unit radius the ring is past the counters.
    EXPECT_GE(data.PositionToZoneC(2, 2), data.GetCircularZoneCount());
    data.SetPositionMatrixC(2, 2, 1);
    for (int z = 0; z < data.GetCircularZoneCount(); z++)
        EXPECT_EQ(data.GetPositionMatrixC(z), 0);

    // Zone 0's point: half a sector before angle 0, on the inner ring's edge.
    const float e = std::sqrt(2.0f) / 2.0f;
    const zeVector2<float> p = data.ZoneToPositionC(0);
    const float angle = -6.2831855f / (2.0f * (12 - 0.000001f));
    EXPECT_NEAR(p.X(), 0.5f + e / (3 - 0.000001f) * std::cos(angle), 1e-5);
    EXPECT_NEAR(p.Y(), 0.5f + e / (3 - 0.000001f) * std::sin(angle), 1e-5);

    // With min equal to max the unit radius is 1.5.
    data.SetMax(0, 0);
    data.SetMin(0, 0);
    EXPECT_EQ(data.PositionToZoneC(0.5f + 0.6f, 0.5f), 12);
}

TEST(TrackerZones, CountersFollowTheZones)
{
    zeTrackerSystemData data;
    data.SetPositionMatrix(0.1f, 0.1f, 1);
    data.SetPositionMatrix(zeVector2<float>(0.2f, 0.2f), 2);
    data.SetMotionMatrix(0.9f, 0.9f, 4);
    data.SetAccelerationMatrix(0.9f, 0.1f, 5);
    data.SetPositionMatrix(2, 2, 1); // outside: nothing
    EXPECT_EQ(data.GetPositionMatrix(0.05f, 0.05f), 3);
    EXPECT_EQ(data.GetMotionMatrix(zeVector2<float>(1, 1)), 4);
    EXPECT_EQ(data.GetAccelerationMatrix(0.99f, 0.0f), 5);
    EXPECT_EQ(data.GetPositionMatrix(2, 2), 0);
    EXPECT_EQ(data.GetPositionMatrix(-1, -1), 0);
    data.SetBarycenter(0.5f, 0.5f);
    data.SetMotionMatrixC(0.75f, 0.5f, 2);
    EXPECT_EQ(data.GetMotionMatrixC(0), 2); // no min and max: unit radius 1.5
    EXPECT_EQ(data.GetMotionMatrixC(0.75f, 0.5f), 2);
    data.ResetMatrix();
    EXPECT_EQ(data.GetPositionMatrix(0.05f, 0.05f), 0);
    EXPECT_EQ(data.GetMotionMatrixC(0), 0);

    // The feature list belongs to the producer; outside it, null.
    zeTrackerFeature feature;
    data.GetFeatures()->Add(&feature);
    EXPECT_EQ(data.GetFeaturesCount(), 1);
    EXPECT_EQ(data.GetFeature(0), &feature);
    EXPECT_EQ(data.GetFeature(1), nullptr);
    EXPECT_EQ(data.GetFeature(-1), nullptr);
}

TEST(TrackerHistory, SlotsOfTheRecordingClock)
{
    zeTrackerSystemHistory history;
    zeTrackerInstanceRecord record;
    history.Record(record, 100); // not started: nothing
    EXPECT_EQ(history.CountRecords(), 0);
    EXPECT_EQ(history.SlotCount(), 0);

    // An interval of 0 or below is refused.
    zetest::TakeLog();
    history.StartRecording(60000, 0);
    history.StartRecording(60000, -5);
    EXPECT_FALSE(history.IsRecording());
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "interval must be positive"), 2);

    history.StartRecording(60000, 33);
    EXPECT_TRUE(zetest::LoggedExactly(zetest::TakeLog(),
                                      "Tracker History Started with1819 records in max 60000 ms."));
    EXPECT_EQ(history.SlotCount(), 1819);
    EXPECT_EQ(history.GetSlots(), 1818.0);
    record.m_ValidFeatures = 7;
    history.Record(record, 100);
    EXPECT_EQ(record.m_Tick, 100);
    EXPECT_EQ(history.CountRecords(), 4);
    EXPECT_EQ(history.Get(3).m_ValidFeatures, 7);
    // A record that has a time keeps it.
    history.Record(record, 5000);
    EXPECT_EQ(history.CountRecords(), 4);
    zeTrackerInstanceRecord late;
    history.Record(late, 60027);
    EXPECT_EQ(history.CountRecords(), 4);
    EXPECT_EQ(history.Get(5000).m_Tick, -1); // the fallback record

    history.StopRecording();
    zeTrackerInstanceRecord after;
    history.Record(after, 0);
    EXPECT_EQ(history.Get(0).m_Tick, -1);
    history.Reset();
    EXPECT_EQ(history.CountRecords(), 0);
    EXPECT_EQ(history.SlotCount(), 0);
    EXPECT_FALSE(history.SaveToFile("x.txt"));
    EXPECT_FALSE(history.SaveToXML("x.xml"));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                               "zeTrackerSystemHistory::SaveToXML > not implemented! argument: "
                               "x.xml"));
}

TEST(TrackerFeature, PositionUpdateAndCopies)
{
    zeTrackerFeature feature;
    EXPECT_EQ(feature.x, -1.0f);
    EXPECT_FALSE(feature.valid);
    feature.valid = true;
    EXPECT_EQ(feature.updatePos(0, 1.0f, 10, 0, 0.5f, 0.5f, 0.5f, 640, 480), 1);
    EXPECT_FLOAT_EQ(feature.x, 320);
    EXPECT_FLOAT_EQ(feature.y, 240);
    EXPECT_EQ(feature.m_Path.Count(), 1u);
    EXPECT_EQ(feature.updatePos(0, 1.0f, 10, 0, 0.1f, 0.6f, 0.6f, 640, 480), 1);
    ASSERT_EQ(feature.m_Path.Count(), 2u);
    EXPECT_FLOAT_EQ(feature.m_Path.Get(1)->X(), 320);

    // A copy owns points of its own (ASan checks that both go cleanly).
    zeTrackerFeature copy;
    copy = feature;
    ASSERT_EQ(copy.m_Path.Count(), 2u);
    EXPECT_NE(copy.m_Path.Get(0), feature.m_Path.Get(0));

    // Lost: an error above the maximum, both coordinates negative, or the
    // new position within the margin.
    EXPECT_EQ(feature.updatePos(0, 1.0f, 10, 0, 2.0f, 0.5f, 0.5f, 640, 480), -1);
    EXPECT_EQ(feature.m_Path.Count(), 0u);
    EXPECT_FALSE(feature.valid);
    EXPECT_EQ(copy.updatePos(0, 1.0f, 10, 0, 0, -1, -1, 640, 480), -1);
    zeTrackerFeature edge;
    EXPECT_EQ(edge.updatePos(0, 1.0f, 10, 0, 0, 0.01f, 0.5f, 640, 480), -1);
}
