// The depth camera's frame: camera frames into textures, the 64 x 64 history
// and comparison filters, and the tracking data of the changed cells.
#include <GL/glew.h>

#include <cstring>

#include "foundation/zeDebug.h"
#include "math/zeMath.h"
#include "media/zeBucketsPool.h"
#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureFilterIndex.h"
#include "resources/zeResourceManager.h"
#include "zeKinect.h"

namespace
{

// The filter chain, in the order the filters are made: member, filter text,
// the line pushed when it is made and the one when it is not (if any).
struct zeKinectFilterDef
{
    // A pointer to member rather than a pointer, so one static table serves any device:
    // MakeFilters resolves it against its own object.
    zeTextureFilter* zeKinect::*member;
    // Source texture name or names, then the config, the size and the name of the destination
    // texture, which a later row may take as a source.
    const char* text;
    const char* taken;
    const char* notTaken;
};

// Grows a byte buffer to at least size bytes.
void Reserve(unsigned char*& buffer, unsigned int& capacity, unsigned int size)
{
    // A null buffer is allocated even for size 0; a buffer that is already large enough is kept,
    // so a smaller frame does not shrink it.
    if (buffer != nullptr && capacity >= size)
        return;
    // The old bytes are dropped, not carried over, so a caller has to write the whole frame
    // afterwards.
    delete[] buffer;
    buffer = new unsigned char[size];
    capacity = size;
}

} // namespace

void zeKinect::Update(zeEventList* events)
{
    // Refreshed even while updating is off; otherwise a change of "update_on" would not be
    // noticed.
    UpdateParameters();
    // What this frame reads of the parameters, taken whole under the lock.
    const ParamValues p = GetParamValues();
    if (p.updateOn > 0)
    {
        // Either read may return early without ending the frame; the filters then run on what the
        // depth texture already holds.
        ReadColourFrame();
        ReadDepthFrame(p);
        if (m_pDepthTexture != nullptr)
        {
            MakeFilters();
            ApplyFilters();
            // MakeFilters sets this texture once the newest comparison's filter is loaded; until
            // then there is nothing to publish.
            if (m_pDestDiff2Texture != nullptr)
                PublishChanges();
        }
    }
    zeZelvanObject::Update(events);
}

void zeKinect::ReadColourFrame()
{
    if (!m_pCamera->HasImage())
        return;
    // The status has to be stored before CheckError, which takes no argument and judges the last
    // one.
    m_Status = m_pCamera->WaitForImage();
    if (!CheckError())
    {
        ZEDebug2->Error("Kinect Failed to update data.");
        return;
    }
    unsigned int w = 0, h = 0;
    const XnRGB24Pixel* map = m_pCamera->GetImageMap(w, h);
    if (map == nullptr)
        return;
    // The frame's own size: the image generator keeps the mode OpenNI gave it.
    const unsigned int size = w * h * 3;
    // Three bytes a pixel: a 640 x 480 frame takes 921600 bytes.
    Reserve(m_pRGBBuffer, m_RGBBufferSize, size);
    std::memcpy(m_pRGBBuffer, map, size);
    if (m_pRGBTexture != nullptr)
        m_pRGBTexture->BuildFromBuffer(w, h, m_pRGBBuffer, GL_RGB, GL_UNSIGNED_BYTE);
}

// Turns each depth pixel into one grey level written to all three channels. The buffer is filled
// even when there is no texture to upload it to, since GetDepthBuffer hands it out too.
void zeKinect::ReadDepthFrame(const ParamValues& p)
{
    if (!m_pCamera->HasDepth())
        return;
    m_Status = m_pCamera->WaitForDepth();
    if (!CheckError())
    {
        ZEDebug2->Error("Kinect Failed to update data.");
        return;
    }
    unsigned int w = 0, h = 0;
    const XnDepthPixel* map = m_pCamera->GetDepthMap(w, h);
    if (map == nullptr)
        return;
    Reserve(m_pDepthBuffer, m_DepthBufferSize, w * h * 3);

    // The depth window and the pixel rectangle; a negative radius blanks the
    // whole image.
    const float near = p.offsetRange.X();
    const float far = p.offsetRange.Y();
    const int left = static_cast<int>(p.offsetRect.X());
    const int right = static_cast<int>(p.offsetRect.Y());
    const int top = static_cast<int>(p.offsetRect.Z());
    const int bottom = static_cast<int>(p.offsetRect.W());
    // The window test uses the float limit, the grey level this truncated one: with a near limit
    // of 500.5, depth 501 passes and counts from 500.
    const int base = static_cast<int>(near);
    const bool open = p.offsetRadius >= 0.0f;
    unsigned char* out = m_pDepthBuffer;
    for (int j = 0; j < static_cast<int>(h); j++)
    {
        // The rectangle includes its border rows and columns, so top 10 and bottom 10 leave one
        // row open.
        const bool row = open && j >= top && j <= bottom;
        // Input and output advance for blanked pixels as well, which keeps the two in step.
        for (int i = 0; i < static_cast<int>(w); i++, map++, out += 3)
        {
            const float d = static_cast<float>(*map);
            unsigned char g = 0;
            // The depth window excludes both limits. The distance from the near limit is cut to
            // its low 8 bits and halved, so grey runs from 0 to 127 and repeats every 256 depth
            // units. With near at 500, depth 700 gives 200 and grey 100, while depth 800 gives
            // 300, cut to 44, and grey 22.
            if (row && i >= left && i <= right && d > near && d < far)
                g = static_cast<unsigned char>(
                    (static_cast<unsigned int>(static_cast<int>(*map) - base) & 0xFFu) >> 1);
            out[0] = out[1] = out[2] = g;
        }
    }
    if (m_pDepthTexture != nullptr)
        m_pDepthTexture->BuildFromBuffer(w, h, m_pDepthBuffer, GL_RGB, GL_UNSIGNED_BYTE);
}

void zeKinect::MakeFilters()
{
    // The order matters: a row's sources are the depth texture or destinations of rows above it,
    // so both comparisons come after the copies they read.
    static const zeKinectFilterDef kFilters[] = {
        {&zeKinect::m_pTFDest2Texture, "KINECTDEPTH shaders/Copy.cfg res:64x64 kinectdepth0dest2",
         "filter loaded m_pTFDest2Texture", nullptr},
        {&zeKinect::m_pTFDest1Texture,
         "kinectdepth0dest2 shaders/Copy.cfg res:64x64 kinectdepth0dest1",
         "filter loaded m_pTFDest1Texture", "filter NOT loaded m_pTFDest1Texture"},
        {&zeKinect::m_pTFDest0Texture,
         "kinectdepth0dest1 shaders/Copy.cfg res:64x64 kinectdepth0dest0",
         "filter loaded m_pTFDest0Texture", "filter NOT loaded m_pTFDest0Texture"},
        {&zeKinect::m_pTFDestDiff2Texture,
         "kinectdepth0dest1 kinectdepth0dest2 shaders/Diff.cfg res:64x64 kinectdepth0diff2",
         "filter loaded m_pTFDestDiff2Texture", "filter NOT loaded m_pTFDestDiff2Texture"},
        {&zeKinect::m_pTFDestDiff1Texture,
         "kinectdepth0dest0 kinectdepth0dest1 shaders/Diff.cfg res:64x64 kinectdepth0diff1",
         "filter loaded m_pTFDestDiff1Texture", nullptr},
    };
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    zeShaderManager* shaders = rm != nullptr ? rm->GetShaderMan() : nullptr;
    zeTextureFilterIndex* index = shaders != nullptr ? shaders->GetTextureFilterIndex() : nullptr;
    // Without an index, or while the depth texture has no width, nothing is made and the next
    // updating frame tries again.
    if (index == nullptr || m_pDepthTexture->GetWidth() == 0)
        return;
    for (const zeKinectFilterDef& f : kFilters)
    {
        // A reference to the device's own member, so the assignment below stores the filter in the
        // device.
        zeTextureFilter*& member = this->*f.member;
        // Loaded filters are skipped; one that failed is tried again in each later call, and its
        // failure does not stop the rows after it.
        if (member != nullptr)
            continue;
        // The filter of this very text: one made before (by this device or
        // another) is shared, never a neighbour of the index.
        member = index->LoadFilterLine(f.text);
        if (member != nullptr)
            ZEDebug2->Push(f.taken);
        else if (f.notTaken != nullptr)
            ZEDebug2->Push(f.notTaken);
        // Kept for PublishChanges, which reads the changed cells from this destination.
        if (member != nullptr && f.member == &zeKinect::m_pTFDestDiff2Texture)
            m_pDestDiff2Texture = member->GetDestTex()->GetTexture(0);
    }
}

void zeKinect::ApplyFilters()
{
    // Oldest first, so that each copy takes the frame before it.
    zeTextureFilter* const chain[] = {m_pTFDest0Texture, m_pTFDest1Texture, m_pTFDest2Texture,
                                      m_pTFDestDiff1Texture, m_pTFDestDiff2Texture};
    // After frame N, dest0 holds N-2, dest1 N-1 and dest2 N. The comparisons run last, so diff2
    // compares N-1 with N and diff1 compares N-2 with N-1. Copying the newest first would spread
    // frame N through all three.
    for (zeTextureFilter* filter : chain)
        if (filter != nullptr)
            filter->Apply(0u);
}

void zeKinect::PublishChanges()
{
    const int w = static_cast<int>(m_pDestDiff2Texture->GetWidth());
    const int h = static_cast<int>(m_pDestDiff2Texture->GetHeight());
    if (m_pBucketDiff2 == nullptr)
    {
        ZEDebug2->Push("zeOpenCV::UpdateParameters > zeBucket Object created to receive "
                       "TextureFilters Data.");
        m_pBucketDiff2 = new zeBucket();
    }
    // Four bytes a cell for the RGBA read-back: 64 x 64 cells take 16384 bytes. The bucket object
    // is kept between frames and only its contents are rebuilt.
    m_pBucketDiff2->BuildBucket(static_cast<long>(w) * h * 4, 0);
    unsigned char* pixels = m_pBucketDiff2->GetBuffer();
    if (pixels != nullptr)
        m_pDestDiff2Texture->GetBuffer(pixels, GL_RGBA, GL_UNSIGNED_BYTE);

    if (m_pTrackerSystemData == nullptr)
    {
        ZEDebug2->Push("zeDepthCam::UpdateParameters > creating zeTrackerSystemData() Object.");
        m_pTrackerSystemData = new zeTrackerSystemData();
        ZEDebug2->Push("zeDepthCam::UpdateParameters > zeTrackerSystemData() Object OK.");
        ZEDebug2->Push(zeText0("zeDepthCam::UpdateParameters > m_pDestDiff2Texture->GetWidth().") +
                       IntToStr(w) + " m_pDestDiff2Texture->GetHeight()." + IntToStr(h));
    }
    // Called even when the pixels are null: the frame then goes out with no features instead of
    // repeating the previous ones.
    FillTrackingData(pixels, w, h);

    zeOutlet* outlet = m_Outlets.Count() > 0 ? m_Outlets.Get(0) : nullptr;
    if (outlet != nullptr && outlet->GetData() != nullptr)
    {
        // The same object goes out frame after frame, cleared and refilled by FillTrackingData.
        outlet->GetData()->SetPointer(m_pTrackerSystemData, sizeof(zeTrackerSystemData));
        outlet->Update(true);
    }
    // Emptied only here, after FillTrackingData has finished with the pixels.
    m_pBucketDiff2->EmptyBucket();
}

void zeKinect::ClearFeatures()
{
    m_pTrackerSystemData->DeleteFeatures();
}

// Rebuilds the tracking data from scratch for one frame. The data object must exist already;
// PublishChanges creates it before the call.
void zeKinect::FillTrackingData(const unsigned char* rgba, int width, int height)
{
    zeTrackerSystemData* data = m_pTrackerSystemData;
    zeVideoFormat& format = data->GetVideoFormat();
    format.m_Width = width;
    format.m_Height = height;
    // Counts cells, not bytes: 4096 for 64 x 64.
    format.m_BufferSize = static_cast<uint32_t>(width * height);

    ClearFeatures();
    data->ResetMatrix();

    // One feature per changed cell: at rest where it is, living one frame.
    zeTrackerFeatureArray* features = data->GetFeatures();
    float sumX = 0.0f, sumY = 0.0f;
    float speed = 0.0f, acceleration = 0.0f, torque = 0.0f;
    // Positions lie from 0 to just below 1, so the first feature can replace these starting
    // values. With no changed cell the maximum goes out as (0, 0) and the minimum as (1, 1).
    float maxX = 0.0f, maxY = 0.0f, minX = 1.0f, minY = 1.0f;
    int n = 0;
    for (int j = 0; rgba != nullptr && j < height; j++)
        for (int i = 0; i < width; i++)
        {
            // Only the red byte decides. Cell (3, 2) of a row width of 64 is at byte 4 * (64 * 2 +
            // 3) = 524.
            if (rgba[4 * (width * j + i)] == 0)
                continue;
            zeTrackerFeature* f = new zeTrackerFeature();
            // Position as a fraction of the grid: column 32 of 64 gives 0.5 and the last column
            // 63/64. The previous position is set equal, so the feature starts without
            // displacement.
            f->x = f->px = static_cast<float>(i) / static_cast<float>(width);
            f->y = f->py = static_cast<float>(j) / static_cast<float>(height);
            f->val = 0;
            f->valid = true;
            sumX += f->x;
            sumY += f->y;
            n++;
            maxX = f->x > maxX ? f->x : maxX;
            maxY = f->y > maxY ? f->y : maxY;
            minX = f->x < minX ? f->x : minX;
            minY = f->y < minY ? f->y : minY;
            data->SetPositionMatrix(f->x, f->y, 1);
            // A new feature has no motion yet: every difference is 0.
            f->UpdateMotion();
            const zeVector2<float> v(f->vx, f->vy), a(f->ax, f->ay), t(f->tx, f->ty);
            speed += v.Length();
            acceleration += a.Length();
            torque += t.Length();
            if (a.Length() >= 0.001f)
                data->SetAccelerationMatrix(f->x, f->y, 1);
            features->Add(f);
        }

    // Sums go out beside the count, not averages. Changed cells (16, 32) and (48, 32) of 64 x 64
    // give a count of 2, a sum of (1.0, 1.0), a maximum of (0.75, 0.5) and a minimum of (0.25,
    // 0.5).
    data->PublishFrame(n, zeVector2<float>(sumX, sumY), speed, acceleration, torque,
                       zeVector2<float>(maxX, maxY), zeVector2<float>(minX, minY));
}
