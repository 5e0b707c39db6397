// zeKinect: the depth camera device (plug-in "depthcam"), a Kinect-like
// camera read through OpenNI (zeDepthCamera).
//
// Init opens the camera with a depth and an image generator at 640 x 480, 30
// frames per second, and publishes its frames as the textures "KINECTDEPTH"
// and "KINECTRGB". While "update_on" is 1 or more every Update waits for the
// camera's next frames (so the frame loop runs at the camera's rate), turns
// the depth frame cut to the depth window ("offset_min" .. "offset_max") and
// the pixel rectangle ("offset_left", "offset_right", "offset_top",
// "offset_bottom") into grey levels, keeps a three-frame 64 x 64 history of
// it with texture filters ("kinectdepth0dest0" .. "kinectdepth0dest2", with
// the data folder's shaders/Copy.cfg), compares successive frames
// ("kinectdepth0diff1", "kinectdepth0diff2", with shaders/Diff.cfg) and
// publishes the cells that changed in the newest comparison as tracking data
// (zeTrackerSystemData) on outlet 0, one feature per cell.
//
// Without a camera Init logs that none was found and fails; the device then
// does nothing in its frames.
//
// Device codes: the "code" parameter lists the codes effects may ask for
// (sub-value 0 the name, sub-value 1 a number); the device knows the names of
// DeviceCodeOf. An unknown name makes Init fail.
//
// The parameter members are written and read under m_ParamsLock. Finish
// closes the camera (OpenNI's reading threads stop and are joined) and drops
// the code table; the frame buffers, the bucket and the tracking data go with
// the device.
#pragma once

#include <cstdint>

#include "foundation/zeLock.h"
#include "foundation/zeText0.h"
#include "math/zeVector.h"
#include "objects/zeIODevice.h"
#include "zeDepthCamera.h"

class zeBucket;
class zeTexture;
class zeTextureFilter;
class zeTrackerSystemData;

// One code of the device's code table.
struct zeKinectCode
{
    zeText0 name;
    int index = 0;
    int deviceCode = -1;
    int number = 0;
    int state = 0;
    int value = 0;
};

class zeKinect : public zeIODevice
{
public:
    // A device reading the camera OpenNI finds.
    zeKinect();
    // A device reading through `camera`, which it owns.
    explicit zeKinect(zeDepthCamera* camera);
    ~zeKinect() override;

    using zeIODevice::Init;
    bool Init() override;
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;

    signed char GetStatus(int code) override;
    int GetValue(int code) override;
    using zeIODevice::GetValue;
    bool SetStatus(int code, signed char state) override;
    int GetCode(zeText0 name) override;

    // Copies the parameters into the members, under the lock.
    void UpdateParameters();
    // Logs the last OpenNI status when it is an error; false then.
    bool CheckError();

    // The device's number for a code name (any case); -1 for a name it does
    // not know.
    static int DeviceCodeOf(const zeText0& name);

    // What the device holds, for those that inspect it.
    struct ParamValues
    {
        zeVector3<float> referencePoint, referencePointDimension;
        zeVector2<float> offsetRange;
        zeVector4<float> offsetRect;
        float offsetRadius, objectRadMin, objectRadMax;
        int calibrateBase, baseCameraI, baseCameraJ;
        int umbralCameraPresenciaZNear, umbralCameraPresenciaZFar, umbralCameraPresenciaYOffset;
        int umbralTrackeoYOffset, umbralTrackeoZNear, umbralTrackeoZFar;
        float trackeoFactorAngulo;
        int umbralObjetoZNear;
        float viewScaleFactor, viewFovy;
        zeVector4<double> objectColor[6]; // 1 bottom, 1 top, 2 bottom, 2 top, 3 bottom, 3 top
        float objectMinSurface, objectMaxSurface, objectMinVolume, objectMaxVolume;
        int updateOn;
    };
    // A copy of the refreshed values, taken under the lock.
    ParamValues GetParamValues();
    unsigned int GetCodeCount() const { return m_nCodes; }
    const zeKinectCode* GetCodeRecord(int code) const;
    zeTrackerSystemData* GetTrackerSystemData() { return m_pTrackerSystemData; }
    zeDepthCamera* GetCamera() { return m_pCamera; }
    zeTexture* GetDepthTexture() { return m_pDepthTexture; }
    zeTexture* GetRGBTexture() { return m_pRGBTexture; }
    zeTexture* GetDiffTexture() { return m_pDestDiff2Texture; }
    // The depth frame as converted by the last Update (RGB, 3 bytes a pixel).
    const unsigned char* GetDepthBuffer() const { return m_pDepthBuffer; }

private:
    void ReadColourFrame();
    void ReadDepthFrame(const ParamValues& p);
    // Makes the filters not made yet, in chain order.
    void MakeFilters();
    void ApplyFilters();
    // Reads the newest comparison back and publishes the changed cells.
    void PublishChanges();
    void FillTrackingData(const unsigned char* rgba, int width, int height);
    void ClearFeatures();
    void FreeCodes();
    // A texture of the texture manager at the output size; null (logged)
    // when it cannot be added.
    zeTexture* AddCameraTexture(const char* name);

    // The parameters, as the last refresh read them.
    zeVector3<float> m_ReferencePoint;
    zeVector3<float> m_ReferencePointDimension;
    zeVector2<float> m_OffsetRange;
    zeVector4<float> m_OffsetRect;
    float m_OffsetRadius;
    float m_ObjectRadMin;
    float m_ObjectRadMax;
    int32_t m_CalibrateBase;
    int32_t m_BaseCameraI;
    int32_t m_BaseCameraJ;
    int32_t m_UmbralCameraPresenciaZNear;
    int32_t m_UmbralCameraPresenciaZFar;
    int32_t m_UmbralCameraPresenciaYOffset;
    int32_t m_UmbralTrackeoYOffset;
    int32_t m_UmbralTrackeoZNear;
    int32_t m_UmbralTrackeoZFar;
    float m_TrackeoFactorAngulo;
    int32_t m_UmbralObjetoZNear;
    float m_ViewScaleFactor;
    float m_ViewFovy;
    zeVector4<double> m_ObjectColor1Bottom;
    zeVector4<double> m_ObjectColor1Top;
    zeVector4<double> m_ObjectColor2Bottom;
    zeVector4<double> m_ObjectColor2Top;
    zeVector4<double> m_ObjectColor3Bottom;
    zeVector4<double> m_ObjectColor3Top;
    float m_ObjectMinSurface;
    float m_ObjectMaxSurface;
    float m_ObjectMinVolume;
    float m_ObjectMaxVolume;
    zeTrackerSystemData* m_pTrackerSystemData;
    zeLock m_ParamsLock;
    int32_t m_UpdateOn;
    zeKinectCode* m_Codes;
    uint32_t m_nCodes;

    zeDepthCamera* m_pCamera;
    XnDepthPixel m_DepthPixel;
    XnStatus m_Status;
    XnMapOutputMode m_OutputMode;

    zeTexture* m_pDepthTexture;
    zeTexture* m_pRGBTexture;
    unsigned char* m_pDepthBuffer;
    unsigned char* m_pRGBBuffer;
    unsigned int m_DepthBufferSize;
    unsigned int m_RGBBufferSize;
    zeTexture* m_pDestDiff2Texture;
    zeTextureFilter* m_pTFDest0Texture;
    zeTextureFilter* m_pTFDest1Texture;
    zeTextureFilter* m_pTFDest2Texture;
    zeTextureFilter* m_pTFDestDiff1Texture;
    zeTextureFilter* m_pTFDestDiff2Texture;
    zeBucket* m_pBucketDiff2;
};
