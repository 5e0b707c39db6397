/*
 * Turns RGB frames into normalised feature records with the KLT tracker. The first frames are
 * averaged into a grey background; later frames are tracked as they are or, in diff mode, as their
 * difference from that background. NewData drives this: Track picks StartTracking or
 * ContinueTracking, then the KLT feature list is converted into m_pData, with velocities taken
 * from the feature table. Init has to succeed before frames are tracked, and it fixes their size.
 * Finish deletes m_pData as well, so a finished system cannot be initialised from a sample again.
 */
#include "zeFeatureTrackerSystem.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "media/zeBucketsPool.h"
#include "media/zeVideoFormat.h"
#include "render/zeFBO.h"
#include "render/zeFBOManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

template <typename T>
void FreeArray(T*& p)
{
    delete[] p;
    p = nullptr;
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

} // namespace

zeFeatureTrackerSystem::zeFeatureTrackerSystem()
    : m_MinSegmentLen(0.0f), m_MaxSegmentLen(0.0f), m_bActive(0), m_pLiveTexture(nullptr),
      m_pTextureOut(nullptr), m_pFBO(nullptr), m_FBOId(-1), m_AttachPoint(0xFFFFFFFFu), m_bInit(0),
      m_pData(new zeTrackerSystemData(4, 4, 12, 3)), m_BufferSize(0), m_pBuffer(nullptr),
      m_SampleCount(0), m_NSamples(0), m_bStarted(false), m_bFirstDiffFrame(false),
      m_bDiffMode(false), m_bReplaceLost(true), m_bSizeRefused(false), m_SizeX(0), m_SizeY(0),
      m_NFrames(0), m_FrameCount(0), m_pImg1(nullptr), m_pImg2(nullptr), m_pImgSum(nullptr),
      m_pImgDiff0(nullptr), m_pImgDiff(nullptr), m_pTC(nullptr), m_pFeatureList(nullptr),
      m_pFeatureTable(nullptr), m_pFeatureHistory(nullptr)
{
}

zeFeatureTrackerSystem::~zeFeatureTrackerSystem()
{
    zeFeatureTrackerSystem::Finish();
}

bool zeFeatureTrackerSystem::Init(int nFeatures, zeVideoSample* sample, unsigned replaceLost,
                                  unsigned sequentialMode, unsigned diffMode, int nFrames,
                                  int nSamples, int minDist, float minEigen,
                                  unsigned lightingInsensitive)
{
    if (sample == nullptr || m_pData == nullptr)
        return false;
    m_pData->GetVideoFormat() = sample->m_VideoFormat;
    const zeVideoFormat& format = m_pData->GetVideoFormat();
    if (format.m_Width == 0 || format.m_Height == 0)
        return false;
    if (!Init(nFeatures, format.m_Width, format.m_Height, replaceLost, sequentialMode, diffMode,
              nFrames, nSamples, minDist, minEigen, lightingInsensitive))
        return false;
    m_pData->SetMaxFeatures(GetNFeatures());
    return true;
}

// m_bInit is set only once the images, context, list and table exist. A failure halfway therefore
// leaves the system uninitialised, with what was already made kept until the next attempt or
// Finish.
bool zeFeatureTrackerSystem::Init(int nFeatures, int width, int height, unsigned replaceLost,
                                  unsigned sequentialMode, unsigned diffMode, int nFrames,
                                  int nSamples, int minDist, float minEigen,
                                  unsigned lightingInsensitive)
{
    if (width <= 0 || height <= 0)
        return false;
    // What an earlier, failed attempt made goes first.
    Release();
    if (nFeatures > kMaxFeatures)
    {
        zeLogError(zeText0("zeFeatureTrackerSystem::Init > ") + IntToStr(nFeatures) +
                   " features asked, tracking " + IntToStr(kMaxFeatures));
        nFeatures = kMaxFeatures;
    }
    // The table needs nFrames x nFeatures entries, so the more features there are, the fewer
    // frames fit. The test for nFeatures > 0 avoids a division by zero.
    int frameLimit = kMaxFrames;
    if (nFeatures > 0)
        frameLimit = std::min<long>(frameLimit, KLT_MAX_TABLE_ENTRIES / nFeatures);
    if (nFrames > frameLimit)
    {
        zeLogError(zeText0("zeFeatureTrackerSystem::Init > ") + IntToStr(nFrames) +
                   " table frames asked, keeping " + IntToStr(frameLimit));
        nFrames = frameLimit;
    }

    m_SizeX = width;
    m_SizeY = height;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    m_pImg1 = new unsigned char[n];
    m_pImg2 = new unsigned char[n];
    m_pImgDiff0 = new unsigned char[n];
    m_pImgDiff = new unsigned char[n];
    m_pImgSum = new float[n];
    // The sum must start at 0 because AddBufferToImg adds to it. The second picture and the two
    // difference images need no clearing, as tracking fills them before it reads them.
    std::fill(m_pImgSum, m_pImgSum + n, 0.0f);
    std::fill(m_pImg1, m_pImg1 + n, 0);

    m_pTC = KLTCreateTrackingContext();
    if (m_pTC == nullptr)
    {
        zeLogError("zeFeatureTrackerSystem::Init - Couldn't create Tracking Context");
        return false;
    }
    // Most of these are starting values that the owner's SyncContext sets again from its
    // parameters before the first frame is tracked. sequentialMode and lighting_insensitive are
    // not among those, so they stay as given here.
    m_pTC->sequentialMode = static_cast<int>(sequentialMode);
    m_pTC->mindist = minDist;
    m_pTC->min_eigenvalue = static_cast<int>(minEigen);
    m_pTC->lighting_insensitive = static_cast<int>(lightingInsensitive);
    m_pTC->borderx = 2;
    m_pTC->bordery = 2;
    m_pTC->nPyramidLevels = 2;
    m_pTC->subsampling = 4;
    m_pTC->max_iterations = 10;
    m_pTC->max_residue = 10.0f;
    m_pTC->window_width = 9;
    m_pTC->window_height = 9;
    m_pTC->min_displacement = 0.10000001f;
    m_pTC->min_determinant = 0.0099999978f;
    m_pTC->max_residue = 1.0f;

    m_pFeatureList = KLTCreateFeatureList(nFeatures);
    if (m_pFeatureList == nullptr)
    {
        zeLogError("zeFeatureTrackerSystem::Init - Couldn't create Feature List");
        return false;
    }
    m_NFrames = nFrames;
    // Zero or fewer frames makes no table, and the null test below then fails the whole Init, so
    // the frame count has to be at least 1.
    if (nFrames > 0)
        m_pFeatureTable = KLTCreateFeatureTable(nFrames, nFeatures);
    if (m_pFeatureTable == nullptr)
    {
        zeLogError("zeFeatureTrackerSystem::Init - Couldn't create Feature Table");
        return false;
    }
    m_pFeatureHistory = KLTCreateFeatureHistory(nFrames);

    // Diff mode takes effect only together with sequential mode. zeFeatureTracker always passes 1
    // for the latter, so there its diff_mode parameter decides.
    m_bDiffMode = diffMode != 0 && m_pTC->sequentialMode != 0;
    m_bReplaceLost = replaceLost != 0;
    m_bInit = 1;
    // Without frames to average, the first frame is the background.
    if (nSamples <= 0)
        zeLogWarning(zeText0("zeFeatureTrackerSystem::Init > ") + IntToStr(nSamples) +
                     " background frames asked, averaging 1");
    m_NSamples = std::max(1, nSamples);
    m_SampleCount = 0;
    m_FrameCount = 0;
    m_bStarted = false;
    m_bFirstDiffFrame = false;
    m_bSizeRefused = false;
    KLTPrintTrackingContext(m_pTC);
    return true;
}

bool zeFeatureTrackerSystem::InitTextureOutput(zeResourceManager* manager)
{
    zeLogMessage(zeText0("zeFeatureTracker::Update > initializing featuretracker") + m_Name);
    if (m_pTextureOut == nullptr)
        return false;
    const zeVideoFormat& format = m_pData != nullptr ? m_pData->GetVideoFormat() : zeVideoFormat();
    m_pTextureOut->BuildEmpty(static_cast<unsigned>(std::max(0, format.m_Width)),
                              static_cast<unsigned>(std::max(0, format.m_Height)));
    zeTextureManager* textures = manager != nullptr ? manager->GetTextureMan() : nullptr;
    if (textures != nullptr)
    {
        const int id = textures->GetTextureZEId(m_Live, 0, false);
        m_pLiveTexture = id >= 0 ? textures->GetTexture(static_cast<unsigned>(id)) : nullptr;
    }
    zeFBManager* fbos = manager != nullptr ? manager->GetFBMan() : nullptr;
    if (fbos != nullptr)
    {
        m_FBOId = static_cast<int32_t>(fbos->CreateFBO());
        m_pFBO = fbos->GetFBO(static_cast<unsigned>(m_FBOId));
    }
    if (m_pFBO == nullptr)
    {
        zeLogError("zeFeatureTracker::Update >  no texture defined for output ");
        return false;
    }
    m_pTextureOut->SetFBO(m_pFBO);
    m_pFBO->AddTexture(m_pTextureOut->GetWidth(), m_pTextureOut->GetHeight(),
                       m_pTextureOut->GetTexParam(), m_pTextureOut->GetGLId(), m_AttachPoint);
    m_pTextureOut->SetFBOAttachPoint(m_AttachPoint);
    return true;
}

// The name is stored in any case, the texture only when its own name is equal. A null texture also
// ends in the error branch and leaves m_pTextureOut as it was; while that is null,
// InitTextureOutput returns false.
void zeFeatureTrackerSystem::SetLiveOut(zeText0 name, zeTexture* texture)
{
    m_LiveOutName = name;
    if (texture != nullptr && texture->GetName() == name)
        m_pTextureOut = texture;
    else
        zeLogError(zeText0("zeFeatureTrackerSystem:: texture assigned no matching with:") + name);
}

void zeFeatureTrackerSystem::ClearFeatures()
{
    if (m_pData == nullptr)
        return;
    m_pData->DeleteFeatures();
}

// Leaves m_pData alone, because Init calls this when the new video format is already stored there.
// It does not reset m_bInit either, so Track tests the pointers as well as that flag.
void zeFeatureTrackerSystem::Release()
{
    KLTFreeFeatureHistory(m_pFeatureHistory);
    m_pFeatureHistory = nullptr;
    KLTFreeTrackingContext(m_pTC);
    m_pTC = nullptr;
    KLTFreeFeatureList(m_pFeatureList);
    m_pFeatureList = nullptr;
    KLTFreeFeatureTable(m_pFeatureTable);
    m_pFeatureTable = nullptr;
    FreeArray(m_pImg1);
    FreeArray(m_pImg2);
    FreeArray(m_pImgSum);
    FreeArray(m_pImgDiff0);
    FreeArray(m_pImgDiff);
}

bool zeFeatureTrackerSystem::Finish()
{
    // The feature records belong to the system, not to the data.
    ClearFeatures();
    delete m_pData;
    m_pData = nullptr;
    Release();
    m_BufferSize = 0;
    m_pBuffer = nullptr;
    return true;
}

// ---- Images ----------------------------------------------------------------------------

bool zeFeatureTrackerSystem::Pixels(unsigned format, int& bytes) const
{
    bytes = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
    return bytes != 0;
}

void zeFeatureTrackerSystem::CopyBufferToImg(const unsigned char* buffer, unsigned char* image,
                                             unsigned format)
{
    int bytes = 0;
    if (buffer == nullptr || image == nullptr || !Pixels(format, bytes))
        return;
    // The weights turn RGB into brightness, and the cast cuts the fraction: pure red (255, 0, 0)
    // gives 76.245, stored as 76. A fourth byte, in GL_RGBA, is stepped over.
    const size_t n = static_cast<size_t>(m_SizeX) * m_SizeY;
    for (size_t i = 0; i < n; i++, buffer += bytes)
        image[i] = static_cast<unsigned char>(0.299 * static_cast<float>(buffer[0]) +
                                              0.587 * static_cast<float>(buffer[1]) +
                                              0.114 * static_cast<float>(buffer[2]));
}

void zeFeatureTrackerSystem::AddBufferToImg(const unsigned char* buffer, unsigned format)
{
    int bytes = 0;
    if (buffer == nullptr || m_pImgSum == nullptr || !Pixels(format, bytes))
        return;
    const size_t n = static_cast<size_t>(m_SizeX) * m_SizeY;
    for (size_t i = 0; i < n; i++, buffer += bytes)
        m_pImgSum[i] += static_cast<float>(0.299 * static_cast<float>(buffer[0]) +
                                           0.587 * static_cast<float>(buffer[1]) +
                                           0.114 * static_cast<float>(buffer[2]));
}

void zeFeatureTrackerSystem::CalcImg1Average()
{
    if (m_NSamples <= 0 || m_pImg1 == nullptr || m_pImgSum == nullptr)
        return;
    const size_t n = static_cast<size_t>(m_SizeX) * m_SizeY;
    // The sum is cut to a whole number before the integer division: 301.9 summed over 3 frames
    // gives 301 / 3 = 100.
    for (size_t i = 0; i < n; i++)
        m_pImg1[i] = static_cast<unsigned char>(static_cast<int>(m_pImgSum[i]) / m_NSamples);
}

namespace
{

// Taking the smaller from the larger keeps the distance within a byte: 10 and 250 give 240 in
// either order, where a plain 10 - 250 would wrap to 16.
void AbsDiff(const unsigned char* a, const unsigned char* b, unsigned char* out, size_t n)
{
    if (a == nullptr || b == nullptr || out == nullptr)
        return;
    for (size_t i = 0; i < n; i++)
        out[i] = static_cast<unsigned char>(a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]);
}

} // namespace

void zeFeatureTrackerSystem::CalcImgDiff0(const unsigned char* a, const unsigned char* b)
{
    AbsDiff(a, b, m_pImgDiff0, static_cast<size_t>(m_SizeX) * m_SizeY);
}

void zeFeatureTrackerSystem::CalcImgDiff(const unsigned char* a, const unsigned char* b)
{
    AbsDiff(a, b, m_pImgDiff, static_cast<size_t>(m_SizeX) * m_SizeY);
}

// ---- State machine ---------------------------------------------------------------------

void zeFeatureTrackerSystem::Track(unsigned char* buffer, unsigned format)
{
    // A system whose initialisation failed holds nothing to track with.
    if (m_bInit == 0 || m_pTC == nullptr || m_pFeatureList == nullptr)
        return;
    if (m_bStarted)
        ContinueTracking(buffer, format);
    else
        StartTracking(buffer, format);
}

// Sums the first m_NSamples frames. The call after them forms the average and does not look at its
// own frame: with m_NSamples 1 the first call sums, the second starts, and the third is the first
// to reach ContinueTracking. In diff mode the choice of features waits until there is a frame to
// compare with the background.
void zeFeatureTrackerSystem::StartTracking(unsigned char* buffer, unsigned format)
{
    if (m_SampleCount < m_NSamples)
    {
        AddBufferToImg(buffer, format);
        m_SampleCount++;
        return;
    }
    CalcImg1Average();
    if (!m_bDiffMode)
    {
        KLTSelectGoodFeatures(m_pTC, m_pImg1, m_SizeX, m_SizeY, m_pFeatureList);
        if (m_NFrames > 0)
            KLTStoreFeatureList(m_pFeatureList, m_pFeatureTable, 0);
    }
    m_bFirstDiffFrame = true;
    m_bStarted = true;
}

void zeFeatureTrackerSystem::StartTrackingDiffMode()
{
    CalcImgDiff0(m_pImg2, m_pImg1);
    KLTSelectGoodFeatures(m_pTC, m_pImgDiff0, m_SizeX, m_SizeY, m_pFeatureList);
    if (m_NFrames > 0)
        KLTStoreFeatureList(m_pFeatureList, m_pFeatureTable, 0);
}

void zeFeatureTrackerSystem::ContinueTracking(unsigned char* buffer, unsigned format)
{
    CopyBufferToImg(buffer, m_pImg2, format);
    // The first frame in diff mode supplies the starting difference image and the features chosen
    // on it; tracking begins with the next frame.
    if (m_bDiffMode && m_bFirstDiffFrame)
    {
        StartTrackingDiffMode();
        m_bFirstDiffFrame = false;
        return;
    }
    CalcImgDiff(m_pImg2, m_pImg1);
    if (m_bDiffMode)
    {
        KLTTrackFeatures(m_pTC, m_pImgDiff0, m_pImgDiff, m_SizeX, m_SizeY, m_pFeatureList);
        if (m_bReplaceLost)
            KLTReplaceLostFeatures(m_pTC, m_pImgDiff, m_SizeX, m_SizeY, m_pFeatureList);
    }
    else
    {
        KLTTrackFeatures(m_pTC, m_pImg1, m_pImg2, m_SizeX, m_SizeY, m_pFeatureList);
        // Even with m_bReplaceLost off, lost features are replaced when m_FrameCount is 0: on the
        // first tracked frame and again after each turn of the table. The diff mode branch has no
        // such refill.
        if (m_bReplaceLost || m_FrameCount == 0)
            KLTReplaceLostFeatures(m_pTC, m_pImg2, m_SizeX, m_SizeY, m_pFeatureList);
    }
    // m_FrameCount is the next table row to write. With m_NFrames 50, fifty calls fill rows 0 to
    // 49; the 51st stores nothing and sets the count to 0, and the one after it writes row 0
    // again. The first call also overwrites the row 0 stored when the features were selected.
    if (m_NFrames > 0 && m_FrameCount < m_NFrames && m_pFeatureList->nFeatures > 0)
    {
        KLTStoreFeatureList(m_pFeatureList, m_pFeatureTable, m_FrameCount);
        m_FrameCount++;
    }
    else
        m_FrameCount = 0;
    m_bFirstDiffFrame = false;
}

// ---- Tracking data -----------------------------------------------------------------------

void zeFeatureTrackerSystem::NewData(zeVideoSample* sample)
{
    // The returns before ClearFeatures, here and for a frame of the wrong size, leave the previous
    // frame's records and matrices standing.
    if (sample == nullptr || sample->m_pSampleBuffer == nullptr || m_pData == nullptr)
        return;
    zeBucket* bucket = static_cast<zeBucket*>(sample->m_pSampleBuffer);
    // The bucket's size is tested along with the format because the image loops read three bytes
    // for each of m_SizeX x m_SizeY pixels, whatever the sample says about itself.
    const zeVideoFormat& in = sample->m_VideoFormat;
    // A frame of another size than the first one is not read (a texture
    // switched to another size, for one).
    if (m_bInit != 0 && (in.m_Width != m_SizeX || in.m_Height != m_SizeY ||
                         bucket->GetSize() < static_cast<long>(m_SizeX) * m_SizeY * 3))
    {
        if (!m_bSizeRefused)
            zeLogError(zeText0("zeFeatureTrackerSystem::NewData > ") + m_Name + " > a frame of " +
                       IntToStr(in.m_Width) + " x " + IntToStr(in.m_Height) +
                       " is not tracked: the system tracks " + IntToStr(m_SizeX) + " x " +
                       IntToStr(m_SizeY));
        m_bSizeRefused = true;
        return;
    }
    m_bSizeRefused = false;
    m_pData->GetVideoFormat() = in;
    m_BufferSize = static_cast<int32_t>(bucket->GetSize());
    m_pBuffer = bucket->GetBuffer();
    if (m_pBuffer == nullptr)
        return;

    Track(m_pBuffer, GL_RGB);

    ClearFeatures();
    m_pData->ResetMatrix();
    const float W = static_cast<float>(m_pData->GetVideoFormat().m_Width);
    const float H = static_cast<float>(m_pData->GetVideoFormat().m_Height);
    if (W == 0.0f || H == 0.0f)
    {
        zeLogError("zeFeatureTrackerSystem::NewData  > video format invalid, width or height are "
                   "null");
        return;
    }

    float sumX = 0, sumY = 0, n = 0, sumSpeed = 0, sumAcc = 0, sumTorque = 0;
    // Positions are fractions of the picture, so the maximum starts at 0 and the minimum at 1 for
    // the valid features to move. With no valid feature, these starting values go to PublishFrame.
    float maxX = 0, maxY = 0, minX = 1, minY = 1;
    zeTrackerFeatureArray* features = m_pData->GetFeatures();
    const int count = GetNFeatures();
    for (int i = 0; i < count; i++)
    {
        const zeKLTFeature& k = m_pFeatureList->feature[i];
        // Lost features get a record too, with valid false, so slot i means the same in the KLT
        // list, the table and the records. Sums, extremes and matrices take only features with val
        // >= 0.
        zeTrackerFeature* f = new zeTrackerFeature();
        f->x = f->px = k.x / W;
        f->y = f->py = k.y / H;
        f->val = k.val;
        f->valid = k.val >= 0;
        if (k.val >= 0)
        {
            // The motion since the older of the two newest stored frames.
            if (m_pFeatureTable != nullptr && m_FrameCount > 1 && i < m_pFeatureTable->nFeatures &&
                m_FrameCount - 1 < m_pFeatureTable->nFrames &&
                m_pFeatureTable->At(i, m_FrameCount - 1).val >= 0 &&
                m_pFeatureTable->At(i, m_FrameCount - 2).val >= 0)
            {
                // Row m_FrameCount - 1 is the frame just stored, so the row before it holds the
                // previous position. With W 640, a move from 160 to 176 gives px 0.25, x 0.275 and
                // vx 0.025.
                const zeKLTFeature& old = m_pFeatureTable->At(i, m_FrameCount - 2);
                f->px = old.x / W;
                f->py = old.y / H;
                f->vx = f->x - f->px;
                f->vy = f->y - f->py;
                const float len = Length(f->vx, f->vy);
                // A step of 0.0001 or less, or of 0.1 or more, sets the previous position to the
                // current one; vx and vy are not changed here. Written as a negation, the test
                // also catches NaN.
                if (!(len > 0.0001f && len < 0.1f))
                {
                    f->px = f->x;
                    f->py = f->y;
                }
            }
            sumX += f->x;
            sumY += f->y;
            n += 1;
            maxX = std::max(maxX, f->x);
            maxY = std::max(maxY, f->y);
            minX = std::min(minX, f->x);
            minY = std::min(minY, f->y);
            m_pData->SetPositionMatrix(f->x, f->y, 1);

            f->UpdateMotion();
            const float speed = Length(f->vx, f->vy);
            const float acc = Length(f->ax, f->ay);
            sumSpeed += speed;
            sumAcc += acc;
            sumTorque += Length(f->tx, f->ty);
            // Speeds are fractions of the picture: at W 640, 0.05 is 32 pixels sideways. Features
            // outside the range are left out of this matrix but are already counted in the sums
            // above.
            if (speed >= 0.001f && speed <= 0.05f)
                m_pData->SetMotionMatrix(f->x, f->y, 1);
            if (acc >= 0.001f)
                m_pData->SetAccelerationMatrix(f->x, f->y, 1);
        }
        features->Add(f);
    }

    // The second pass runs only when PublishFrame returns true. It fills a separate matrix with
    // its own threshold, 0.01 and no upper bound, and skips the lost features that are also in the
    // array.
    if (m_pData->PublishFrame(static_cast<int>(n), zeVector2<float>(sumX, sumY), sumSpeed, sumAcc,
                              sumTorque, zeVector2<float>(maxX, maxY),
                              zeVector2<float>(minX, minY)))
    {
        for (int i = 0; i < static_cast<int>(features->Count()); i++)
        {
            const zeTrackerFeature* f = features->Get(i);
            if (f->val < 0)
                continue;
            if (Length(f->vx, f->vy) >= 0.01f)
                m_pData->SetMotionMatrixC(f->x, f->y, 1);
        }
    }
    // Comes last, when the frame's records, matrices and totals have all been handed over; the
    // early returns above skip it.
    m_pData->Record();
}
