/*
 * Keeps tracked points, the statistics of the current frame and a timed history of those
 * statistics. PublishFrame turns a frame's sums into barycenter, motion, averages, extent and
 * variance in m_Stats, then counts the features into circular zones placed by those values; Record
 * passes the same m_Stats to the history. The grid counters are filled through the Set...Matrix
 * methods, which add up until ResetMatrix clears them, so a per-frame count needs a reset before
 * each frame. DrawFeatures reads the features, m_Stats and the counters, and therefore belongs
 * after publishing.
 */
#include "media/zeTrackerData.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace
{

const float kTwoPi = 6.2831855f;
const float kPi = 3.1415927f;

// floor(v) as an int; positions so far outside that they have no zone (and
// NaN) give a number outside every layout.
int FloorToInt(double v)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, takes
    // this branch too. Converting NaN or a value beyond int's range to int would be undefined.
    if (!(v > -1e9 && v < 1e9))
        return -1000000000;
    return static_cast<int>(std::floor(v));
}

// The corners must follow the outline in order, since GL_QUADS joins them as given. The factors w
// and h scale them to drawing units, and the current polygon mode decides between an outline and a
// filled area.
void Quad(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float w,
          float h)
{
    glBegin(GL_QUADS);
    glVertex2f(ax * w, ay * h);
    glVertex2f(bx * w, by * h);
    glVertex2f(cx * w, cy * h);
    glVertex2f(dx * w, dy * h);
    glEnd();
}

// The quad of half-size (hx, hy) around (x, y).
void Box(float x, float y, float hx, float hy, float w, float h)
{
    Quad(x - hx, y - hy, x - hx, y + hy, x + hx, y + hy, x + hx, y - hy, w, h);
}

void Line(float ax, float ay, float bx, float by, float w, float h)
{
    glBegin(GL_LINES);
    glVertex2f(ax * w, ay * h);
    glVertex2f(bx * w, by * h);
    glEnd();
}

} // namespace

// ---- zeTrackerFeature --------------------------------------------------------------------

zeTrackerFeature::zeTrackerFeature()
    : x(-1.0f), y(-1.0f), tr_x(0), tr_y(0), px(0), py(0), vx(0), vy(0), pvx(0), pvy(0), ax(0),
      ay(0), pax(0), pay(0), tx(0), ty(0), valid(false), val(0)
{
}

zeTrackerFeature::~zeTrackerFeature()
{
    ClearPath();
}

// Delegates to the default constructor first, so the path is a valid empty list when the
// assignment calls ClearPath on it.
zeTrackerFeature::zeTrackerFeature(const zeTrackerFeature& other) : zeTrackerFeature()
{
    *this = other;
}

zeTrackerFeature& zeTrackerFeature::operator=(const zeTrackerFeature& other)
{
    // Without this test a self-assignment would delete the path points in ClearPath before copying
    // them.
    if (this == &other)
        return *this;
    m_SubFeatures = other.m_SubFeatures;
    x = other.x;
    y = other.y;
    tr_x = other.tr_x;
    tr_y = other.tr_y;
    px = other.px;
    py = other.py;
    vx = other.vx;
    vy = other.vy;
    pvx = other.pvx;
    pvy = other.pvy;
    ax = other.ax;
    ay = other.ay;
    pax = other.pax;
    pay = other.pay;
    tx = other.tx;
    ty = other.ty;
    valid = other.valid;
    val = other.val;
    // Each feature owns its path points: a copy gets points of its own.
    ClearPath();
    for (int i = 0; i < static_cast<int>(other.m_Path.Count()); i++)
    {
        const zeVector2<float>* p = other.m_Path.Get(i);
        m_Path.Add(p != nullptr ? new zeVector2<float>(p->X(), p->Y()) : nullptr);
    }
    return *this;
}

// The path holds raw pointers made with new, so each point is deleted before the list is emptied.
// Null entries, which a copy can carry over, are harmless to delete.
void zeTrackerFeature::ClearPath()
{
    for (int i = 0; i < static_cast<int>(m_Path.Count()); i++)
        delete m_Path.Get(i);
    m_Path.Empty();
}

// Takes differences between calls, not per second. The old speed and acceleration are saved first
// because the new ones are built from them. With px 10, x 13, an old vx of 2 and an old ax of 0,
// the results are vx 3, ax 1 and tx 1. px and py are only read here, so the caller must set them
// to the previous position.
void zeTrackerFeature::UpdateMotion()
{
    pvx = vx;
    pvy = vy;
    pax = ax;
    pay = ay;
    vx = x - px;
    vy = y - py;
    ax = vx - pvx;
    ay = vy - pvy;
    tx = ax - pax;
    ty = ay - pay;
}

void zeTrackerFeature::print()
{
    std::printf("Pos:\t%10.5f,%10.5f\t(%7.2f,%7.2f)\n", tr_x, tr_y, x, y);
}

void zeTrackerFeature::printTracks()
{
    const int n = static_cast<int>(m_Path.Count());
    // updatePos appends the position it is about to replace, so the last path point is the
    // previous position and the line printed is the latest step.
    const zeVector2<float>* last = n > 0 ? m_Path.Get(n - 1) : nullptr;
    if (last == nullptr)
        std::printf("(%7.2f,%7.2f)\n", x, y);
    else
        std::printf("(%7.2f,%7.2f) -> (%7.2f,%7.2f)\n", last->X(), last->Y(), x, y);
}

// Takes newx and newy as fractions of the frame and stores them in tr_x and tr_y, with x and y as
// the scaled position. Returns 1 while the feature is kept, and -1 once it is lost, with its path
// deleted and valid cleared. valid is never set to true here.
int zeTrackerFeature::updatePos(float unused1, float maxerror, int margin, float unused2,
                                float error, float newx, float newy, float width, float height)
{
    (void)unused1;
    (void)unused2;
    // Only two negative coordinates together count as lost at this point. A single negative one
    // goes on to the margin test, which catches it for any margin of 0 or more.
    bool lost = error > maxerror || (newx < 0 && newy < 0);
    if (!lost)
    {
        // The old position has to be saved before x and y are overwritten below.
        m_Path.Add(new zeVector2<float>(x, y));
        tr_x = newx;
        tr_y = newy;
        x = tr_x * width;
        y = tr_y * height;
        const float m = static_cast<float>(margin);
        // With a width of 640 and a margin of 10, newx 0.99 gives x 633.6, which is above 630, so
        // the feature is lost. In this case x and y already hold the new position, whereas a loss
        // found by the first test leaves them unchanged.
        lost = x < m || x > width - m || y < m || y > height - m;
    }
    if (lost)
    {
        ClearPath();
        valid = false;
        return -1;
    }
    return 1;
}

// ---- zeTrackerInstanceRecord ---------------------------------------------------------------

zeTrackerInstanceRecord::zeTrackerInstanceRecord()
    : m_Tick(-1), m_Barycenter(0, 0), m_BarycenterMotion(0, 0), m_BarycenterAcceleration(0, 0),
      m_Variance(0, 0), m_SpeedVariance(0, 0), m_AccelerationVariance(0, 0),
      m_BoundingRectangle(0, 0, 0, 0), m_AbsoluteSpeedAverage(0), m_AbsoluteAccelerationAverage(0),
      m_AbsoluteTorqueAverage(0), m_Reserved1(0), m_Reserved2(0), m_Reserved3(0),
      m_ValidFeatures(0), m_DeltaValidFeatures(0), m_MaxFeatures(0), m_Max(0, 0), m_Min(0, 0)
{
}

// ---- zeTrackerSystemHistory -----------------------------------------------------------------

zeTrackerSystemHistory::zeTrackerSystemHistory()
    : m_MaxTime(60000), m_Interval(33), m_nRecords(0), m_Slots(60000 / 33)
{
}

// Starts the timer and lays out one record per interval up to maxtime. When the timer has already
// been started the call only continues it: the new arguments are ignored and the records are kept.
// Reset stops the timer and empties the records.
void zeTrackerSystemHistory::StartRecording(long maxtime, long interval)
{
    // The interval is a divisor here and in Record, so zero must not get through.
    if (interval <= 0)
    {
        zeLogError(zeText0("zeTrackerSystemHistory::StartRecording > interval must be positive: ") +
                   IntToStr(interval));
        return;
    }
    if (m_Timer.Started())
    {
        m_Timer.Continue();
        return;
    }
    m_Timer.Start();
    m_MaxTime = static_cast<int32_t>(maxtime);
    m_Interval = static_cast<int32_t>(interval);
    m_nRecords = 0;
    m_Slots = static_cast<double>(maxtime / interval);
    // The extra record gives a tick equal to maxtime a slot of its own: 60000 ms at 33 ms is 1818
    // whole intervals, and tick 60000 falls in slot 1818, the last of 1819. A negative maxtime can
    // make the count zero or less, and then the list stays empty.
    const long count = maxtime / interval + 1;
    m_Records.Empty();
    if (count > 0)
        m_Records.Init(static_cast<int>(count), zeTrackerInstanceRecord());
    zeLogMessage(zeText0("Tracker History Started with") + IntToStr(count) + " records in max " +
                 IntToStr(maxtime) + " ms.");
}

void zeTrackerSystemHistory::ContinueRecording()
{
    m_Timer.Continue();
    zeLogMessage("Tracker History Resumed");
}

void zeTrackerSystemHistory::PauseRecording()
{
    m_Timer.Pause();
    zeLogMessage("Tracker History Recording Paused.");
}

// Leaves the records in place, unlike Reset, which also empties them.
void zeTrackerSystemHistory::StopRecording()
{
    m_Timer.Stop();
    zeLogMessage("Tracker History Recording Stopped.");
}

void zeTrackerSystemHistory::Reset()
{
    m_Timer.Stop();
    m_Records.Empty();
    m_nRecords = 0;
    zeLogMessage("Tracker History Recording Reset.");
}

// Stores the record in the slot its tick falls in. A negative tick argument stamps the record with
// the timer's duration; otherwise the argument is used only if the record has no tick yet. The
// stamp is written into the caller's own object. Nothing happens until the timer has been started.
void zeTrackerSystemHistory::Record(zeTrackerInstanceRecord& record, long tick)
{
    if (!m_Timer.Started())
        return;
    if (tick >= 0)
    {
        if (record.m_Tick < 0)
            record.m_Tick = static_cast<int32_t>(tick);
    }
    else
        record.m_Tick = static_cast<int32_t>(m_Timer.Duration());
    if (m_Records.Count() == 0)
    {
        m_Records.Add(record);
        return;
    }
    if (m_Interval <= 0 || record.m_Tick < 0)
        return;
    // At 33 ms, tick 100 goes to slot 3. Ticks 99 to 131 share that slot, so a later record
    // replaces an earlier one.
    const long slot = record.m_Tick / m_Interval;
    // Ticks beyond the last slot are dropped; the history does not wrap around or grow.
    if (slot < static_cast<long>(m_Records.Count()))
    {
        m_Records.Set(static_cast<int>(slot), record);
        // This is the slot last written plus one, not the number of writes: slots skipped between
        // two calls are included.
        m_nRecords = static_cast<int32_t>(slot + 1);
    }
}

bool zeTrackerSystemHistory::SaveToFile(zeText0 path)
{
    zeLogMessage(zeText0("zeTrackerSystemHistory::SaveToFile > not implemented! argument: ") +
                 path);
    return false;
}

bool zeTrackerSystemHistory::SaveToXML(zeText0 path)
{
    zeLogMessage(zeText0("zeTrackerSystemHistory::SaveToXML > not implemented! argument: ") + path);
    return false;
}

// ---- zeTrackerSystemData -----------------------------------------------------------------------

zeTrackerSystemData::zeTrackerSystemData()
{
    // By default there are 4 x 4 = 16 grid zones and 12 x 3 = 36 circular ones.
    Setup(4, 4, 12, 3);
}

zeTrackerSystemData::zeTrackerSystemData(int cols, int rows)
{
    // The grid's size serves for the circular layout too: columns become sectors and rows become
    // rings.
    Setup(cols, rows, cols, rows);
}

zeTrackerSystemData::zeTrackerSystemData(int cols, int rows, int sectors, int rings)
{
    Setup(cols, rows, sectors, rings);
}

// Allocates the counters without freeing earlier ones, so it is meant to run once per object, from
// a constructor.
void zeTrackerSystemData::Setup(int cols, int rows, int sectors, int rings)
{
    // Every layout has at least one zone: no empty counters, no division by
    // zero.
    m_ZoneCols = cols > 0 ? cols : 1;
    m_ZoneRows = rows > 0 ? rows : 1;
    m_CircularSectors = sectors > 0 ? sectors : 1;
    m_CircularRings = rings > 0 ? rings : 1;
    m_nZones = m_ZoneCols * m_ZoneRows;
    m_nCircularZones = m_CircularSectors * m_CircularRings;
    // The slightly reduced factors keep a position of exactly 1 inside the last zone: with 4
    // columns, 3.999999 x 1.0 rounds down to column 3, where 4 would give a fifth column.
    m_fZoneCols = static_cast<float>(m_ZoneCols) - 0.000001f;
    m_fZoneRows = static_cast<float>(m_ZoneRows) - 0.000001f;
    m_fCircularSectors = static_cast<float>(m_CircularSectors) - 0.000001f;
    m_fCircularRings = static_cast<float>(m_CircularRings) - 0.000001f;
    m_pPositionMatrix = new int32_t[static_cast<size_t>(m_nZones)];
    m_pMotionMatrix = new int32_t[static_cast<size_t>(m_nZones)];
    m_pAccelerationMatrix = new int32_t[static_cast<size_t>(m_nZones)];
    m_pPositionMatrixC = new int32_t[static_cast<size_t>(m_nCircularZones)];
    m_pMotionMatrixC = new int32_t[static_cast<size_t>(m_nCircularZones)];
    m_Stats.m_MaxFeatures = 0;
    // The arrays come from new without initial values, so they must be zeroed before anything is
    // added to them.
    ResetMatrix();
}

zeTrackerSystemData::~zeTrackerSystemData()
{
    delete[] m_pPositionMatrix;
    delete[] m_pMotionMatrix;
    delete[] m_pAccelerationMatrix;
    delete[] m_pPositionMatrixC;
    delete[] m_pMotionMatrixC;
}

int zeTrackerSystemData::GetFeaturesCount()
{
    return static_cast<int>(m_Features.Count());
}

int zeTrackerSystemData::GetValidFeatures()
{
    return m_Stats.m_ValidFeatures;
}

int zeTrackerSystemData::GetDeltaValidFeatures()
{
    return m_Stats.m_DeltaValidFeatures;
}

zeVector2<float> zeTrackerSystemData::GetBarycenter()
{
    return m_Stats.m_Barycenter;
}

zeVector2<float> zeTrackerSystemData::GetBarycenterMotion()
{
    return m_Stats.m_BarycenterMotion;
}

zeVector2<float> zeTrackerSystemData::GetBarycenterAcceleration()
{
    return m_Stats.m_BarycenterAcceleration;
}

zeVector2<float> zeTrackerSystemData::GetVariance()
{
    return m_Stats.m_Variance;
}

zeVector2<float> zeTrackerSystemData::GetSpeedVariance()
{
    return m_Stats.m_SpeedVariance;
}

zeVector2<float> zeTrackerSystemData::GetAccelerationVariance()
{
    return m_Stats.m_AccelerationVariance;
}

zeVector4<float> zeTrackerSystemData::GetBoundingRectangle()
{
    return m_Stats.m_BoundingRectangle;
}

zeVector2<float> zeTrackerSystemData::GetMax()
{
    return m_Stats.m_Max;
}

zeVector2<float> zeTrackerSystemData::GetMin()
{
    return m_Stats.m_Min;
}

// Max and Min also set the radius of the circular zones through UnitRadius. Changing them moves
// the zones, but counts already made stay where they are.
void zeTrackerSystemData::SetMax(float x, float y)
{
    m_Stats.m_Max = zeVector2<float>(x, y);
}

void zeTrackerSystemData::SetMin(float x, float y)
{
    m_Stats.m_Min = zeVector2<float>(x, y);
}

zeTrackerFeature* zeTrackerSystemData::GetFeature(int i)
{
    return m_Features.Get(i);
}

zeTrackerFeatureArray* zeTrackerSystemData::GetFeatures()
{
    return &m_Features;
}

zeVideoFormat& zeTrackerSystemData::GetVideoFormat()
{
    return m_VideoFormat;
}

// The barycenter is the centre of the circular zones, so a position can belong to another zone
// after this call.
void zeTrackerSystemData::SetBarycenter(float x, float y)
{
    m_Stats.m_Barycenter = zeVector2<float>(x, y);
}

void zeTrackerSystemData::SetBarycenterMotion(float x, float y)
{
    m_Stats.m_BarycenterMotion = zeVector2<float>(x, y);
}

void zeTrackerSystemData::SetBarycenterAcceleration(float x, float y)
{
    m_Stats.m_BarycenterAcceleration = zeVector2<float>(x, y);
}

void zeTrackerSystemData::SetVariance(float x, float y)
{
    m_Stats.m_Variance = zeVector2<float>(x, y);
}

void zeTrackerSystemData::SetSpeedVariance(float x, float y)
{
    m_Stats.m_SpeedVariance = zeVector2<float>(x, y);
}

void zeTrackerSystemData::SetAccelerationVariance(float x, float y)
{
    m_Stats.m_AccelerationVariance = zeVector2<float>(x, y);
}

void zeTrackerSystemData::SetBoundingRectangle(float a, float b, float c, float d)
{
    m_Stats.m_BoundingRectangle = zeVector4<float>(a, b, c, d);
}

void zeTrackerSystemData::SetValidFeatures(int n)
{
    m_Stats.m_ValidFeatures = n;
}

void zeTrackerSystemData::SetDeltaValidFeatures(int n)
{
    m_Stats.m_DeltaValidFeatures = n;
}

void zeTrackerSystemData::SetAbsoluteSpeedAverage(float v)
{
    m_Stats.m_AbsoluteSpeedAverage = v;
}

void zeTrackerSystemData::SetAbsoluteAccelerationAverage(float v)
{
    m_Stats.m_AbsoluteAccelerationAverage = v;
}

void zeTrackerSystemData::SetAbsoluteTorqueAverage(float v)
{
    m_Stats.m_AbsoluteTorqueAverage = v;
}

void zeTrackerSystemData::SetMaxFeatures(int n)
{
    m_Stats.m_MaxFeatures = n;
}

int zeTrackerSystemData::GetMaxFeatures()
{
    return m_Stats.m_MaxFeatures;
}

void zeTrackerSystemData::Record()
{
    // The tick of -1 makes the history stamp m_Stats anew with its timer on each call; otherwise
    // the tick left from the previous call would be kept.
    m_History.Record(m_Stats, -1);
}

// ---- Zones -------------------------------------------------------------------------------------

int zeTrackerSystemData::PositionToZone(float x, float y)
{
    // Positions run from 0 to 1 across the grid, and zones are numbered row by row. On a 4 x 4
    // grid (0.6, 0.3) gives column 2 and row 1, hence zone 6.
    const int col = FloorToInt(static_cast<double>(m_fZoneCols * x));
    const int row = FloorToInt(static_cast<double>(m_fZoneRows * y));
    // Catches the marker value FloorToInt returns for NaN and remote positions, and keeps the
    // product below small. Add and Read ignore the -1.
    if (col < -1000000 || row < -1000000 || col > 1000000 || row > 1000000)
        return -1;
    return col + m_ZoneCols * row;
}

zeVector2<float> zeTrackerSystemData::ZoneToPosition(int zone)
{
    const float cols = static_cast<float>(m_ZoneCols);
    const float rows = static_cast<float>(m_ZoneRows);
    return zeVector2<float>(1.0f / (2.0f * cols) + static_cast<float>(zone % m_ZoneCols) / cols,
                            1.0f / (2.0f * rows) + static_cast<float>(zone / m_ZoneCols) / rows);
}

// The outermost ring ends at half the diagonal between Min and Max: corners (0.2, 0.2) and (0.5,
// 0.6) give 0.25. When both corners coincide, as with a single feature or after an empty frame,
// 1.5 is used so that PositionToZoneC does not divide by zero.
float zeTrackerSystemData::UnitRadius()
{
    const zeVector2<float> extent = m_Stats.m_Max - m_Stats.m_Min;
    const float e = extent.Length() * 0.5f;
    return e > 0 ? e : 1.5f;
}

// Numbers the zones sector by sector from the innermost ring outwards, around the barycenter. With
// 12 sectors, 3 rings and a unit radius of 0.25, an offset of (-0.1, 0.1) has an angle of 3/8 of a
// turn, so sector 4, and a distance of about 0.141, so ring 1: zone 4 + 12 = 16.
int zeTrackerSystemData::PositionToZoneC(float x, float y)
{
    const float dx = x - m_Stats.m_Barycenter.X();
    const float dy = y - m_Stats.m_Barycenter.Y();
    // atan covers only half a turn, so the branches add half a turn or a full one to bring the
    // angle into 0 to 2 pi. A point exactly on the barycenter matches none of them and keeps angle
    // 0, which puts it in zone 0.
    float theta = 0.0f;
    if (dx > 0 && dy >= 0)
        theta = std::atan(dy / dx);
    else if (dx > 0 && dy < 0)
        theta = kTwoPi + std::atan(dy / dx);
    else if (dx < 0)
        theta = kPi + std::atan(dy / dx);
    else if (dx == 0 && dy > 0)
        theta = kPi / 2.0f;
    else if (dx == 0 && dy < 0)
        theta = 3.0f * kPi / 2.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float e = UnitRadius();
    const int sector = FloorToInt(static_cast<double>(m_fCircularSectors * (theta / kTwoPi)));
    // A point clearly farther out than the unit radius gets a ring past the last one. Its zone
    // number is then beyond the counters, and Add and Read skip it.
    const int ring = FloorToInt(static_cast<double>(m_fCircularRings * (r / e)));
    if (sector < -1000000 || ring < -1000000 || sector > 1000000 || ring > 1000000)
        return -1;
    return sector + m_CircularSectors * ring;
}

// Gives a corner for drawing, not a centre: the point lies on the ring's outer edge, half a sector
// before the sector's multiple. With 12 sectors and 3 rings, zone 16 is ring 1, sector 4, so the
// angle is 120 - 15 = 105 degrees and the radius two thirds of the unit. Do not expect
// PositionToZoneC to map it back to the same zone.
zeVector2<float> zeTrackerSystemData::ZoneToPositionC(int zone)
{
    const int ring = zone / m_CircularSectors;
    const int sector = zone - m_CircularSectors * ring;
    const float e = UnitRadius();
    const float angle = static_cast<float>(sector) * kTwoPi / m_fCircularSectors -
                        kTwoPi / (2.0f * m_fCircularSectors);
    const float radius = static_cast<float>(ring + 1) * e / m_fCircularRings;
    return zeVector2<float>(m_Stats.m_Barycenter.X() + radius * std::cos(angle),
                            m_Stats.m_Barycenter.Y() + radius * std::sin(angle));
}

// ---- Counters
// ------------------------------------------------------------------------------------

namespace
{

// The bounds test is what makes positions outside the layout harmless: their zone, -1 included, is
// dropped without a message.
void Add(int32_t* counters, int size, int zone, int n)
{
    if (zone >= 0 && zone < size)
        counters[zone] += n;
}

int Read(const int32_t* counters, int size, int zone)
{
    return zone >= 0 && zone < size ? counters[zone] : 0;
}

} // namespace

// Adds n to the zone's counter rather than replacing it, as the other Set...Matrix methods do; a
// negative n takes counts away.
void zeTrackerSystemData::SetPositionMatrix(float x, float y, int n)
{
    Add(m_pPositionMatrix, m_nZones, PositionToZone(x, y), n);
}

void zeTrackerSystemData::SetPositionMatrix(zeVector2<float> p, int n)
{
    SetPositionMatrix(p.X(), p.Y(), n);
}

int zeTrackerSystemData::GetPositionMatrix(float x, float y)
{
    return Read(m_pPositionMatrix, m_nZones, PositionToZone(x, y));
}

int zeTrackerSystemData::GetPositionMatrix(zeVector2<float> p)
{
    return GetPositionMatrix(p.X(), p.Y());
}

// The position says where the motion is counted, on the same grid as the position counters; n says
// how much.
void zeTrackerSystemData::SetMotionMatrix(float x, float y, int n)
{
    Add(m_pMotionMatrix, m_nZones, PositionToZone(x, y), n);
}

void zeTrackerSystemData::SetMotionMatrix(zeVector2<float> p, int n)
{
    SetMotionMatrix(p.X(), p.Y(), n);
}

int zeTrackerSystemData::GetMotionMatrix(float x, float y)
{
    return Read(m_pMotionMatrix, m_nZones, PositionToZone(x, y));
}

int zeTrackerSystemData::GetMotionMatrix(zeVector2<float> p)
{
    return GetMotionMatrix(p.X(), p.Y());
}

void zeTrackerSystemData::SetAccelerationMatrix(float x, float y, int n)
{
    Add(m_pAccelerationMatrix, m_nZones, PositionToZone(x, y), n);
}

void zeTrackerSystemData::SetAccelerationMatrix(zeVector2<float> p, int n)
{
    SetAccelerationMatrix(p.X(), p.Y(), n);
}

int zeTrackerSystemData::GetAccelerationMatrix(float x, float y)
{
    return Read(m_pAccelerationMatrix, m_nZones, PositionToZone(x, y));
}

int zeTrackerSystemData::GetAccelerationMatrix(zeVector2<float> p)
{
    return GetAccelerationMatrix(p.X(), p.Y());
}

// The zone depends on the barycenter, Max and Min at the time of the call, so these must be set
// first and stay unchanged until the counters are read by position.
void zeTrackerSystemData::SetPositionMatrixC(float x, float y, int n)
{
    Add(m_pPositionMatrixC, m_nCircularZones, PositionToZoneC(x, y), n);
}

int zeTrackerSystemData::GetPositionMatrixC(float x, float y)
{
    return Read(m_pPositionMatrixC, m_nCircularZones, PositionToZoneC(x, y));
}

int zeTrackerSystemData::GetPositionMatrixC(zeVector2<float> p)
{
    return GetPositionMatrixC(p.X(), p.Y());
}

// Takes the zone number directly, so the result does not depend on the present barycenter; a
// number outside the layout reads as 0.
int zeTrackerSystemData::GetPositionMatrixC(int zone)
{
    return Read(m_pPositionMatrixC, m_nCircularZones, zone);
}

void zeTrackerSystemData::SetMotionMatrixC(float x, float y, int n)
{
    Add(m_pMotionMatrixC, m_nCircularZones, PositionToZoneC(x, y), n);
}

int zeTrackerSystemData::GetMotionMatrixC(float x, float y)
{
    return Read(m_pMotionMatrixC, m_nCircularZones, PositionToZoneC(x, y));
}

int zeTrackerSystemData::GetMotionMatrixC(zeVector2<float> p)
{
    return GetMotionMatrixC(p.X(), p.Y());
}

int zeTrackerSystemData::GetMotionMatrixC(int zone)
{
    return Read(m_pMotionMatrixC, m_nCircularZones, zone);
}

// Deletes the feature objects as well as emptying the list, so pointers obtained from GetFeature
// are invalid afterwards.
void zeTrackerSystemData::DeleteFeatures()
{
    zeTrackerFeatureArray* features = GetFeatures();
    for (unsigned i = 0; i < features->Count(); i++)
        delete features->GetRef(static_cast<int>(i));
    features->Empty();
}

// Expects sums taken over the features whose val is not negative, with count as their number: the
// variance below skips the others but divides by count. With a count below 1 it stores zeroes for
// barycenter, motion, acceleration and extent, and returns false.
bool zeTrackerSystemData::PublishFrame(int count, const zeVector2<float>& sum, float sumSpeed,
                                       float sumAcceleration, float sumTorque,
                                       const zeVector2<float>& max, const zeVector2<float>& min)
{
    // The last frame's values must be read before they are cleared below, because motion and
    // acceleration are differences from them.
    const zeVector2<float> lastBarycenter = GetBarycenter();
    const zeVector2<float> lastMotion = GetBarycenterMotion();
    SetBarycenter(0.0f, 0.0f);
    SetBarycenterMotion(0.0f, 0.0f);
    SetBarycenterAcceleration(0.0f, 0.0f);
    SetMax(0.0f, 0.0f);
    SetMin(0.0f, 0.0f);
    // Positive when features were lost.
    SetDeltaValidFeatures(GetValidFeatures() - count);
    // Stored only after the difference above, which still needs the previous count: 10 features
    // before and 7 now give 3.
    SetValidFeatures(count);
    if (count < 1)
        return false;

    const float n = static_cast<float>(count);
    const float bx = sum.X() / n, by = sum.Y() / n;
    // A barycenter moving from (0.4, 0.5) to (0.5, 0.5) has motion (0.1, 0); if the last motion
    // was (0.02, 0), the acceleration is (0.08, 0). Both are per published frame, not per second.
    const float mx = bx - lastBarycenter.X(), my = by - lastBarycenter.Y();
    SetBarycenter(bx, by);
    SetBarycenterMotion(mx, my);
    SetBarycenterAcceleration(mx - lastMotion.X(), my - lastMotion.Y());
    SetAbsoluteSpeedAverage(sumSpeed / n);
    SetAbsoluteAccelerationAverage(sumAcceleration / n);
    SetAbsoluteTorqueAverage(sumTorque / n);
    SetMax(max.X(), max.Y());
    SetMin(min.X(), min.Y());

    zeTrackerFeatureArray* features = GetFeatures();
    float vx = 0.0f, vy = 0.0f;
    for (unsigned i = 0; i < features->Count(); i++)
    {
        const zeTrackerFeature* f = features->GetRef(static_cast<int>(i));
        if (f->val < 0)
            continue;
        // The variance is kept per axis, as the mean squared distance from the new barycenter,
        // which is why it needs a second pass after the sums.
        vx += (f->x - bx) * (f->x - bx);
        vy += (f->y - by) * (f->y - by);
    }
    SetVariance(vx / n, vy / n);
    // The circular zones are placed around the barycenter just stored.
    for (unsigned i = 0; i < features->Count(); i++)
    {
        const zeTrackerFeature* f = features->GetRef(static_cast<int>(i));
        // Relies on Max and Min being stored above as well, since they set the radius of the
        // rings. The counts add to what is there already, so ResetMatrix has to come before the
        // next frame.
        if (f->val >= 0)
            SetPositionMatrixC(f->x, f->y, 1);
    }
    return true;
}

// Clears the counters only; the statistics in m_Stats and the features stay.
void zeTrackerSystemData::ResetMatrix()
{
    for (int i = 0; i < m_nZones; i++)
        m_pPositionMatrix[i] = m_pMotionMatrix[i] = m_pAccelerationMatrix[i] = 0;
    for (int i = 0; i < m_nCircularZones; i++)
        m_pPositionMatrixC[i] = m_pMotionMatrixC[i] = 0;
}

// ---- Drawing
// --------------------------------------------------------------------------------------

void zeTrackerSystemData::DrawFeatures(float w, float h, float ox, float oy)
{
    float s = 1.0f;
    glColor4f(1, 0, 0, 1);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(2.0f);
    // The frame spans -0.5 to 0.5 around the origin, with a cross at its centre. With ox and oy at
    // 0.5, positions from 0 to 1 fall inside it: x 0.25 becomes -0.25, or -160 at a w of 640.
    Quad(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f, w, h);
    glLineWidth(1.0f);
    Line(0, -0.1f, 0, 0.1f, w, h);
    Line(0, 0.1f, -0.0008f, 0.1f - 0.0008f, w, h);
    Line(-0.1f, 0, 0.1f, 0, w, h);
    Line(0.1f, 0, 0.1f - 0.0008f, 0.0008f, w, h);

    const int count = static_cast<int>(m_Features.Count());
    for (int i = 0; i < count; i++)
    {
        zeTrackerFeature* f = m_Features.Get(i);
        // Features with a negative val are left out here just as in PublishFrame.
        if (f != nullptr && f->val >= 0)
        {
            const float pxs = f->x - ox, pys = f->y - oy;
            const float qxs = f->px - ox, qys = f->py - oy;
            glBindTexture(GL_TEXTURE_2D, 0);
            glColor4f(0, 1, 0, 1);
            if (i == 0)
            {
                s = 3.0f;
                glColor4f(1, 0, 0, 1);
            }
            Box(pxs, pys, 0.008f * s, 0.008f * s, w, h);
            if (i == 0)
                glColor4f(1, 0, 0, 1);
            else
                glColor4f(1, 1, 1, 1);
            glDisable(GL_TEXTURE_2D);
            glLineWidth(1.2f);
            // Joins the feature to its previous position, so the length of the line shows the last
            // movement.
            Line(pxs, pys, qxs, qys, w, h);
        }

        // The statistics, once per index.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        const zeVector2<float> b = GetBarycenter();
        const zeVector2<float> mn = GetMin();
        const zeVector2<float> mx = GetMax();
        const zeVector2<float> v = GetVariance();
        const float bx = b.X() - ox, by = b.Y() - oy;
        const float mnx = mn.X() - ox, mny = mn.Y() - oy;
        const float mxx = mx.X() - ox, mxy = mx.Y() - oy;
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 1, 0, 1);
        Box(bx, by, 0.02f, 0.02f, w, h);
        glColor4f(0, 1, 0, 1);
        glLineWidth(1.0f);
        Quad(mnx, mxy, mxx, mxy, mxx, mny, mnx, mny, w, h);
        glColor4f(0, 1, 1, 1);
        glLineWidth(1.5f);
        // Box takes half sizes, so a variance of 0.01 is drawn 0.05 to either side of the
        // barycenter.
        Box(bx, by, 5.0f * v.X(), 5.0f * v.Y(), w, h);
        glEnable(GL_BLEND);
        // Adds each fill to the colours already there, so overlapping zones and repeated passes
        // build up instead of covering one another.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDisable(GL_TEXTURE_2D);

        // Half the size of a grid cell, as Box expects: 0.125 for 4 columns.
        float hx = m_ZoneCols > 0 ? 1.0f / (2.0f * static_cast<float>(m_ZoneCols)) : 0.125f;
        float hy = m_ZoneRows > 0 ? 1.0f / (2.0f * static_cast<float>(m_ZoneRows)) : 0.125f;
        // Motion squares are an eighth smaller, 0.109375 against 0.125, so a rim of the position
        // square stays visible around them.
        const float hx2 = hx - hx / 8.0f, hy2 = hy - hy / 8.0f;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        for (int z = 0; z < m_nZones; z++)
        {
            const zeVector2<float> c = ZoneToPosition(z);
            // The counters are looked up by the zone's centre, which maps back to the same zone; a
            // point on a cell border could land in the neighbour.
            const int position = GetPositionMatrix(c);
            const int motion = GetMotionMatrix(c);
            const float cx = c.X() - ox, cy = c.Y() - oy;
            if (position > 0)
            {
                glColor4f(0.5f, 0.5f, 0, 0.002f);
                Box(cx, cy, hx, hy, w, h);
            }
            if (motion > 0)
            {
                glColor4f(0, 0, 0.5f, 0.02f);
                Box(cx, cy, hx2, hy2, w, h);
            }
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

        // With no valid features PublishFrame has zeroed the barycenter and extent, so there is
        // nothing to place the circular zones around.
        if (GetValidFeatures() > 0)
        {
            const int n = m_nCircularZones;
            const int sectors = m_CircularSectors;
            // Scales the zone number to a shade between 0 and 1; with a single zone the divisor
            // stays 1 instead of becoming 0.
            const float span = n > 1 ? static_cast<float>(n - 1) : 1.0f;
            for (int z = 0; z < n; z++)
            {
                // The last sector of a ring joins up with the first of the same ring: with 12
                // sectors zone 11 is followed by 0, and zone 23 by 12.
                const int next = (z + 1) % sectors == 0 ? z + 1 - sectors : z + 1;
                const zeVector2<float> p0 = ZoneToPositionC(z);
                const zeVector2<float> p1 = ZoneToPositionC(next);
                // The inner edge comes from the ring below: with 12 sectors zone 12 uses the
                // points of zones 1 and 0. The innermost ring has none below it, so both inner
                // corners fall on the barycenter and the quad becomes a triangle.
                const zeVector2<float> p2 = z < sectors ? b : ZoneToPositionC(next - sectors);
                const zeVector2<float> p3 = z < sectors ? b : ZoneToPositionC(z - sectors);
                const float t = static_cast<float>(z) / span;
                if (GetPositionMatrixC(z) == 0)
                {
                    glColor4f(0.3f + 0.2f * t, 0.3f + 0.2f * t, 0.2f, 0.0015f);
                    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                }
                else
                {
                    glColor4f(0.7f + 0.3f * t, 0, 0, 0.0025f);
                    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                }
                // Goes along the outer edge from p0 to p1 and back along the inner one from p2 to
                // p3, so the sides do not cross.
                Quad(p0.X() - ox, p0.Y() - oy, p1.X() - ox, p1.Y() - oy, p2.X() - ox, p2.Y() - oy,
                     p3.X() - ox, p3.Y() - oy, w, h);
            }
        }
    }
    // Only the polygon mode is put back to filled. Texturing stays off, and the colour, line width
    // and blending remain as last set, so later drawing must set its own.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
