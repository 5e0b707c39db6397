// The tracking data that trackers publish: the tracked points of the current
// frame (features), statistics over the valid ones, counts of features per
// zone in a grid and in circular sectors around the barycenter, and a timed
// history of the statistics.
//
// A producer (a tracker device or resource) owns one zeTrackerSystemData,
// refills it in its own Update and hands readers a pointer through an outlet;
// readers (effects, scripts) neither copy nor free it. Producers and readers
// are built separately and reach the data through the virtual operations
// below. Everything runs on the frame loop's thread; nothing is locked.
//
// Positions are normalised: 0..1 across and down the tracked image.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArray.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "math/zeVector.h"
#include "media/zeVideoFormat.h"

// One tracked point.
class zeTrackerFeature
{
public:
    // Position (-1, -1), every other number 0, not valid, empty lists.
    zeTrackerFeature();
    // Releases the path's points; the sub-features are not owned.
    virtual ~zeTrackerFeature();
    zeTrackerFeature(const zeTrackerFeature& other);
    // Copies every field; the sub-features as pointers, the path as new
    // points of its own.
    zeTrackerFeature& operator=(const zeTrackerFeature& other);

    // Position on standard output.
    void print();
    // The last path point and the position on standard output.
    void printTracks();
    // Moves the feature to (newx, newy), given in 0..1, scaled by width and
    // height. 1 while tracked; -1 when lost: error above maxerror, both
    // coordinates negative, or the new position within margin of an edge. A
    // lost feature gets an empty path and is not valid.
    int updatePos(float unused1, float maxerror, int margin, float unused2, float error, float newx,
                  float newy, float width, float height);
    // Empties the path, releasing its points.
    void ClearPath();
    // The motion at the current position: velocity, acceleration and torque
    // become the previous ones (pvx.., pax..) and are derived anew, velocity
    // from (px, py) to (x, y), acceleration and torque as the changes of the
    // velocity and the acceleration.
    void UpdateMotion();

    zeTrackerFeatureArray m_SubFeatures;
    float x, y;
    float tr_x, tr_y;
    float px, py;
    float vx, vy;
    float pvx, pvy;
    float ax, ay;
    float pax, pay;
    float tx, ty;
    bool valid;
    int32_t val;
    // Earlier positions, oldest first; owned.
    zeVector2fpArray m_Path;
};

// One statistics sample.
class zeTrackerInstanceRecord
{
public:
    // Every vector and number 0, tick -1.
    zeTrackerInstanceRecord();
    zeTrackerInstanceRecord(const zeTrackerInstanceRecord& other) = default;
    zeTrackerInstanceRecord& operator=(const zeTrackerInstanceRecord& other) = default;
    virtual ~zeTrackerInstanceRecord() = default;

    int32_t m_Tick;
    zeVector2<float> m_Barycenter;
    zeVector2<float> m_BarycenterMotion;
    zeVector2<float> m_BarycenterAcceleration;
    zeVector2<float> m_Variance;
    zeVector2<float> m_SpeedVariance;
    zeVector2<float> m_AccelerationVariance;
    zeVector4<float> m_BoundingRectangle;
    double m_AbsoluteSpeedAverage;
    double m_AbsoluteAccelerationAverage;
    double m_AbsoluteTorqueAverage;
    // Carried and copied; nothing writes them yet.
    double m_Reserved1;
    int32_t m_Reserved2;
    double m_Reserved3;
    int32_t m_ValidFeatures;
    int32_t m_DeltaValidFeatures;
    int32_t m_MaxFeatures;
    zeVector2<float> m_Max;
    zeVector2<float> m_Min;
};

ZE_ARRAY(zeTrackerInstanceRecords, zeTrackerInstanceRecord);

// The statistics recorded in slots of m_Interval ms over m_MaxTime ms.
class zeTrackerSystemHistory : public zeAbstract
{
public:
    // 60000 ms in slots of 33 ms; stopped; no records.
    zeTrackerSystemHistory();
    ~zeTrackerSystemHistory() override = default;

    // Starts the clock with maxtime / interval + 1 preallocated slots; only
    // continues it when already started. An interval of 0 or below is
    // refused (logged, nothing changes).
    void StartRecording(long maxtime, long interval);
    void ContinueRecording();
    void PauseRecording();
    void StopRecording();
    // Stops and forgets every record.
    void Reset();
    // Stores the record in the slot of its time (tick -1: the clock's
    // elapsed time; a tick of 0 or more only when the record has none yet).
    // Nothing while stopped; a record beyond the slots is dropped.
    void Record(zeTrackerInstanceRecord& record, long tick);
    int CountRecords() const { return m_nRecords; }
    // Record i, or the fallback record outside the slots.
    zeTrackerInstanceRecord& Get(int i) { return m_Records.GetRef(i); }
    // Saving is not provided: logged, false.
    bool SaveToFile(zeText0 path);
    bool SaveToXML(zeText0 path);

    int32_t GetMaxTime() const { return m_MaxTime; }
    int32_t GetInterval() const { return m_Interval; }
    double GetSlots() const { return m_Slots; }
    int SlotCount() const { return static_cast<int>(m_Records.Count()); }
    bool IsRecording() const { return m_Timer.Started(); }
    zeTimer& GetTimer() { return m_Timer; }

private:
    int32_t m_MaxTime;
    int32_t m_Interval;
    int32_t m_nRecords;
    double m_Slots;
    zeTimer m_Timer;
    zeTrackerInstanceRecords m_Records;
};

class zeTrackerSystemData
{
public:
    // Grid 4 x 4, circular zones 12 sectors x 3 rings.
    zeTrackerSystemData();
    // Both layouts cols x rows (sectors = cols, rings = rows).
    zeTrackerSystemData(int cols, int rows);
    zeTrackerSystemData(int cols, int rows, int sectors, int rings);
    // Releases the counters; the features belong to the producer.
    virtual ~zeTrackerSystemData();

    zeTrackerSystemData(const zeTrackerSystemData&) = delete;
    zeTrackerSystemData& operator=(const zeTrackerSystemData&) = delete;

    virtual int GetFeaturesCount();
    virtual int GetValidFeatures();
    virtual int GetDeltaValidFeatures();
    virtual zeVector2<float> GetBarycenter();
    virtual zeVector2<float> GetBarycenterMotion();
    virtual zeVector2<float> GetBarycenterAcceleration();
    virtual zeVector2<float> GetVariance();
    virtual zeVector2<float> GetSpeedVariance();
    virtual zeVector2<float> GetAccelerationVariance();
    virtual zeVector4<float> GetBoundingRectangle();
    virtual zeVector2<float> GetMax();
    virtual zeVector2<float> GetMin();
    virtual void SetMax(float x, float y);
    virtual void SetMin(float x, float y);
    // Null outside the list.
    virtual zeTrackerFeature* GetFeature(int i);
    virtual zeTrackerFeatureArray* GetFeatures();
    // Deletes the features (they belong to the producer that calls this) and
    // empties the list.
    void DeleteFeatures();
    virtual zeVideoFormat& GetVideoFormat();
    virtual void SetBarycenter(float x, float y);
    virtual void SetBarycenterMotion(float x, float y);
    virtual void SetBarycenterAcceleration(float x, float y);
    virtual void SetVariance(float x, float y);
    virtual void SetSpeedVariance(float x, float y);
    virtual void SetAccelerationVariance(float x, float y);
    virtual void SetBoundingRectangle(float a, float b, float c, float d);
    virtual void SetValidFeatures(int n);
    virtual void SetDeltaValidFeatures(int n);
    virtual void SetAbsoluteSpeedAverage(float v);
    virtual void SetAbsoluteAccelerationAverage(float v);
    virtual void SetAbsoluteTorqueAverage(float v);
    // Grid zone of a position: column + cols * row.
    virtual int PositionToZone(float x, float y);
    // Centre of a grid zone.
    virtual zeVector2<float> ZoneToPosition(int zone);
    // Circular zone of a position: sector around the barycenter + sectors *
    // ring by distance (the unit radius is half the diagonal of the min/max
    // box, 1.5 when that is empty).
    virtual int PositionToZoneC(float x, float y);
    // The point of a circular zone: half a sector before the sector's start,
    // on the ring's outer edge.
    virtual zeVector2<float> ZoneToPositionC(int zone);
    // Counters: a setter adds n to the counter of the position's zone (a zone
    // outside the counters changes nothing); a getter answers 0 outside.
    virtual void SetPositionMatrix(float x, float y, int n);
    virtual void SetPositionMatrix(zeVector2<float> p, int n);
    virtual int GetPositionMatrix(float x, float y);
    virtual int GetPositionMatrix(zeVector2<float> p);
    virtual void SetMotionMatrix(float x, float y, int n);
    virtual void SetMotionMatrix(zeVector2<float> p, int n);
    virtual int GetMotionMatrix(float x, float y);
    virtual int GetMotionMatrix(zeVector2<float> p);
    virtual void SetAccelerationMatrix(float x, float y, int n);
    virtual void SetAccelerationMatrix(zeVector2<float> p, int n);
    virtual int GetAccelerationMatrix(float x, float y);
    virtual int GetAccelerationMatrix(zeVector2<float> p);
    virtual void SetPositionMatrixC(float x, float y, int n);
    virtual int GetPositionMatrixC(float x, float y);
    virtual int GetPositionMatrixC(zeVector2<float> p);
    virtual int GetPositionMatrixC(int zone);
    virtual void SetMotionMatrixC(float x, float y, int n);
    virtual int GetMotionMatrixC(float x, float y);
    virtual int GetMotionMatrixC(zeVector2<float> p);
    virtual int GetMotionMatrixC(int zone);
    // Every counter to 0.
    virtual void ResetMatrix();
    // Draws the features, the statistics and the zones with GL, every vertex
    // shifted by (-ox, -oy) and scaled by (w, h); the caller sets the view.
    virtual void DrawFeatures(float w, float h, float ox, float oy);
    virtual void SetMaxFeatures(int n);
    virtual int GetMaxFeatures();

    // The frame statistics from the features just stored: count is the
    // number of valid features, sum their summed position, sumSpeed,
    // sumAcceleration and sumTorque their summed absolute motions, max and
    // min their bounds. Sets the counts; resets the barycenter (with its
    // motion and acceleration) and the bounds, and with at least one valid
    // feature sets them, the averages, the variance and the circular
    // position zones of the valid features. Returns count >= 1.
    bool PublishFrame(int count, const zeVector2<float>& sum, float sumSpeed, float sumAcceleration,
                      float sumTorque, const zeVector2<float>& max, const zeVector2<float>& min);

    // The current statistics go into the history at the history's clock.
    void Record();
    zeTrackerSystemHistory* GetHistory() { return &m_History; }
    zeTrackerInstanceRecord& GetStats() { return m_Stats; }
    int GetZoneCount() const { return m_nZones; }
    int GetCircularZoneCount() const { return m_nCircularZones; }

protected:
    void Setup(int cols, int rows, int sectors, int rings);
    // The unit radius of the circular zones.
    float UnitRadius();

    int32_t m_ZoneCols, m_ZoneRows;
    int32_t m_CircularSectors, m_CircularRings;
    int32_t m_nZones;
    int32_t m_nCircularZones;
    float m_fZoneCols, m_fZoneRows, m_fCircularSectors, m_fCircularRings;
    zeVideoFormat m_VideoFormat;
    zeTrackerFeatureArray m_Features;
    zeTrackerInstanceRecord m_Stats;
    zeTrackerSystemHistory m_History;
    int32_t* m_pPositionMatrix;
    int32_t* m_pMotionMatrix;
    int32_t* m_pAccelerationMatrix;
    int32_t* m_pPositionMatrixC;
    int32_t* m_pMotionMatrixC;
};
