/*
 * Runs a depth camera as a configurable device. Init binds the parameters, takes a first reading
 * of them, brings the camera up step by step with a texture for each of its two pictures, and
 * builds a table from the "code" parameter. UpdateParameters and GetParamValues share one lock, so
 * a reader gets a consistent copy of the settings. Finish drops the table and closes the camera,
 * while the buffers and tracking data stay until the destructor.
 */
#include "zeKinect.h"

#include <GL/glew.h>

#include <strings.h>

#include "config/zeConfig.h"
#include "foundation/zeDebug.h"
#include "media/zeBucketsPool.h"
#include "media/zeTrackerData.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// The device's parameters in declaration order: name, type, reference
// number, default and the type of the default ("" for a colour without one).
struct zeKinectParamDef
{
    const char* name;
    zeParamType type;
    // The number that Ref wraps and UpdateParameters reads by, not the row's position: the first
    // row carries 10.
    int index;
    const char* value;
    const char* valueType;
};

// Rows may stand in any order, because Init looks them up by number. Each number must be unique,
// and one above 42 would also need a higher bound in Init's binding loop.
const zeKinectParamDef kParams[] = {
    {"reference_point_x", ZE_PARAM_FUNCTION, 10, "0.0", "FUNCTION"},
    {"reference_point_y", ZE_PARAM_FUNCTION, 11, "0.0", "FUNCTION"},
    {"reference_point_z", ZE_PARAM_FUNCTION, 12, "0.0", "FUNCTION"},
    {"reference_point_tilt", ZE_PARAM_FUNCTION, 13, "0.0", "FUNCTION"},
    {"offset_min", ZE_PARAM_FUNCTION, 0, "0.0", "FUNCTION"},
    {"offset_max", ZE_PARAM_FUNCTION, 1, "10000.0", "FUNCTION"},
    {"offset_left", ZE_PARAM_FUNCTION, 2, "0.0", "FUNCTION"},
    {"offset_right", ZE_PARAM_FUNCTION, 3, "1.0", "FUNCTION"},
    {"offset_top", ZE_PARAM_FUNCTION, 4, "0.0", "FUNCTION"},
    {"offset_bottom", ZE_PARAM_FUNCTION, 5, "1.0", "FUNCTION"},
    {"offset_radius", ZE_PARAM_FUNCTION, 6, "1000.0", "FUNCTION"},
    {"reference_point_deep", ZE_PARAM_FUNCTION, 7, "0.0", "FUNCTION"},
    {"reference_point_width", ZE_PARAM_FUNCTION, 8, "0.0", "FUNCTION"},
    {"reference_point_height", ZE_PARAM_FUNCTION, 9, "0.0", "FUNCTION"},
    {"object_rad_min", ZE_PARAM_FUNCTION, 14, "5.0", "FUNCTION"},
    {"object_rad_max", ZE_PARAM_FUNCTION, 15, "15.0", "FUNCTION"},
    {"calibrate_base", ZE_PARAM_NUM, 16, "0", "INT"},
    {"base_camera_i", ZE_PARAM_NUM, 17, "320", "INT"},
    {"base_camera_j", ZE_PARAM_NUM, 18, "240", "INT"},
    {"umbral_camera_presencia_z_near", ZE_PARAM_NUM, 19, "800", "INT"},
    {"umbral_camera_presencia_z_far", ZE_PARAM_NUM, 20, "2000", "INT"},
    {"umbral_camera_presencia_y_offset", ZE_PARAM_NUM, 21, "10", "INT"},
    {"umbral_trackeo_y_offset", ZE_PARAM_NUM, 22, "5", "INT"},
    {"umbral_trackeo_z_near", ZE_PARAM_NUM, 23, "900", "INT"},
    {"umbral_trackeo_z_far", ZE_PARAM_NUM, 24, "2500", "INT"},
    {"trackeo_factor_angulo", ZE_PARAM_FUNCTION, 25, "0.0", "FUNCTION"},
    {"umbral_objeto_z_near", ZE_PARAM_NUM, 26, "1300", "INT"},
    {"view_scalefactor", ZE_PARAM_FUNCTION, 27, "0.7", "FUNCTION"},
    {"view_fovy", ZE_PARAM_FUNCTION, 28, "45", "FUNCTION"},
    {"object_color1_bottom", ZE_PARAM_COLOR, 30, "INVALID", ""},
    {"object_color1_top", ZE_PARAM_COLOR, 29, "INVALID", ""},
    {"object_color2_bottom", ZE_PARAM_COLOR, 32, "INVALID", ""},
    {"object_color2_top", ZE_PARAM_COLOR, 31, "INVALID", ""},
    {"object_color3_bottom", ZE_PARAM_COLOR, 34, "INVALID", ""},
    {"object_color3_top", ZE_PARAM_COLOR, 33, "INVALID", ""},
    {"object_min_surface", ZE_PARAM_NUM, 35, "500", "FLOAT"},
    {"object_max_surface", ZE_PARAM_NUM, 36, "2000", "FLOAT"},
    {"object_min_volume", ZE_PARAM_NUM, 37, "500", "FLOAT"},
    {"object_max_volume", ZE_PARAM_NUM, 38, "2000", "FLOAT"},
    {"texture1", ZE_PARAM_TEXTURE, 39, "default", "TXT"},
    {"texture2", ZE_PARAM_TEXTURE, 40, "default", "TXT"},
    {"texture3", ZE_PARAM_TEXTURE, 41, "default", "TXT"},
    {"update_on", ZE_PARAM_NUM, 42, "0", "INT"},
};

// The reference number no refresh reads: "reference_point_tilt".
const int kUnboundIndex = 13;

// The codes the device answers for.
const char* const kDeviceCodes[] = {"DEPTH", "RGB", "TRACKING"};

zeParamReference Ref(int index)
{
    return zeParamReference(index);
}

} // namespace

// Supplies a real camera on the heap, since the destructor deletes whatever camera the device
// holds.
zeKinect::zeKinect() : zeKinect(new zeDepthCamera()) {}

// Takes ownership of the camera, which must come from new because the destructor deletes it, and
// must not be null when Init runs. The numeric settings stay zero until Init calls
// UpdateParameters.
zeKinect::zeKinect(zeDepthCamera* camera)
    : m_OffsetRadius(0.0f), m_ObjectRadMin(0.0f), m_ObjectRadMax(0.0f), m_CalibrateBase(0),
      m_BaseCameraI(0), m_BaseCameraJ(0), m_UmbralCameraPresenciaZNear(0),
      m_UmbralCameraPresenciaZFar(0), m_UmbralCameraPresenciaYOffset(0), m_UmbralTrackeoYOffset(0),
      m_UmbralTrackeoZNear(0), m_UmbralTrackeoZFar(0), m_TrackeoFactorAngulo(0.0f),
      m_UmbralObjetoZNear(0), m_ViewScaleFactor(0.0f), m_ViewFovy(0.0f), m_ObjectMinSurface(0.0f),
      m_ObjectMaxSurface(0.0f), m_ObjectMinVolume(0.0f), m_ObjectMaxVolume(0.0f),
      m_pTrackerSystemData(nullptr), m_UpdateOn(0), m_Codes(nullptr), m_nCodes(0),
      m_pCamera(camera), m_DepthPixel(0), m_Status(XN_STATUS_OK), m_OutputMode{640, 480, 30},
      m_pDepthTexture(nullptr), m_pRGBTexture(nullptr), m_pDepthBuffer(nullptr),
      m_pRGBBuffer(nullptr), m_DepthBufferSize(0), m_RGBBufferSize(0), m_pDestDiff2Texture(nullptr),
      m_pTFDest0Texture(nullptr), m_pTFDest1Texture(nullptr), m_pTFDest2Texture(nullptr),
      m_pTFDestDiff1Texture(nullptr), m_pTFDestDiff2Texture(nullptr), m_pBucketDiff2(nullptr)
{
    // The object's name is its plug-in's: the loader finds the library that
    // made a device by it when the device is released.
    SetName("depthcam");
}

zeKinect::~zeKinect()
{
    // Has to come first: it closes the camera, so generation has stopped before the buffers below
    // are freed and before the camera object itself is deleted.
    Finish();
    // Readers hold the tracking data's address only through the inlets of
    // the frame it was published in; with the device gone nothing publishes
    // it.
    if (m_pTrackerSystemData != nullptr)
    {
        // The features are cleared while the tracking data that holds them still exists.
        ClearFeatures();
        delete m_pTrackerSystemData;
    }
    if (m_pBucketDiff2 != nullptr)
    {
        m_pBucketDiff2->EmptyBucket();
        delete m_pBucketDiff2;
    }
    // Both buffers start as null, and deleting null does nothing, so a device that never allocated
    // them needs no check.
    delete[] m_pDepthBuffer;
    delete[] m_pRGBBuffer;
    delete m_pCamera;
}

// Adds the device's rows to the definition made by the base class, or returns null untouched when
// the base gives none.
zeConfigDefinition* zeKinect::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
    if (def == nullptr)
        return def;
    for (const zeKinectParamDef& p : kParams)
    {
        // The default takes one of three forms. An empty type gives an undefined value, as for the
        // object colours; a texture gives a text value; the rest pass the type by name, so
        // "offset_max" becomes "10000.0" of type "FUNCTION".
        if (p.valueType[0] == '\0')
            def->Add(p.name, p.type, p.index, zeValue(zeText0(p.value), ZE_VALUE_UNDEFINED), "");
        else if (p.type == ZE_PARAM_TEXTURE)
            def->Add(p.name, p.type, p.index, zeValue(zeText0(p.value), ZE_VALUE_TXT), "");
        else
            def->Add(p.name, p.type, p.index, zeValue(zeText0(p.value), zeText0(p.valueType)), "");
    }
    return def;
}

bool zeKinect::Init()
{
    // Drops the table of an earlier Init, so that a repeated call neither leaks it nor leaves old
    // records readable if a later step fails.
    FreeCodes();
    if (!zeZelvanObject::Init())
        return false;
    CreateConnectors();

    // Bound in reference-number order; the tilt is declared but never read.
    for (int index = 0; index <= 42; index++)
        for (const zeKinectParamDef& p : kParams)
            if (p.index == index && index != kUnboundIndex)
                m_Config.DefineParamIndex(p.index, p.name);

    // Set before the camera steps because the depth generator's mode and the size of both textures
    // are taken from it.
    m_OutputMode.nXRes = 640;
    m_OutputMode.nYRes = 480;
    m_OutputMode.nFPS = 30;
    // Must follow the binding loop, since the refresh reads parameters by the numbers bound there.
    UpdateParameters();

    // Each camera step stores its status in m_Status, and CheckError judges it. The steps depend
    // on each other: the generators need the open context, and the mode needs the depth generator.
    // A failed step returns without closing the camera; Finish does that.
    m_Status = m_pCamera->Open();
    if (!CheckError())
    {
        ZEDebug2->Error("Couldn't initialize Kinect Context");
        return false;
    }
    ZEDebug2->Message("Kinect Context Initialized!!");

    m_Status = m_pCamera->CreateDepth();
    if (!CheckError())
    {
        ZEDebug2->Error("Couldn't create DepthGenerator");
        ZEDebug2->Error(zeText0("zeKinect::Init > no depth camera found (") +
                        zeText0(zeDepthCamera::StatusText(m_Status)) + "): the device \"" +
                        GetLabelName() + "\" stays off.");
        return false;
    }
    ZEDebug2->Message("Kinect DepthGenerator Created!!");

    // Asked for only once the generator exists, as the camera reports 0 without one.
    m_DepthPixel = m_pCamera->GetDeviceMaxDepth();
    ZEDebug2->Message(zeText0("m_DepthPixel:") + IntToStr(static_cast<int>(m_DepthPixel)));

    m_Status = m_pCamera->SetDepthOutputMode(m_OutputMode);
    if (!CheckError())
    {
        ZEDebug2->Error("Couldn't set Map Outputmode");
        return false;
    }

    // A texture kept from an earlier Init is reused. Failing to create one is logged by
    // AddCameraTexture but does not stop Init.
    if (m_pDepthTexture == nullptr)
        m_pDepthTexture = AddCameraTexture("KINECTDEPTH");

    m_Status = m_pCamera->CreateImage();
    if (!CheckError())
    {
        ZEDebug2->Error("Couldn't create ImageGenerator");
        return false;
    }
    ZEDebug2->Message("Kinect ImageGenerator Created!!");

    if (m_pRGBTexture == nullptr)
        m_pRGBTexture = AddCameraTexture("KINECTRGB");

    // Comes after both generators are created, so that this one call starts the two together.
    m_Status = m_pCamera->StartGeneratingAll();
    if (!CheckError())
    {
        ZEDebug2->Error("Couldn't start all generators");
        return false;
    }
    ZEDebug2->Message("Kinect All Generators Started!!");

    // The code table, from the "code" parameter.
    const int position = m_Config.GetParamIndex("code");
    // A configuration without the "code" parameter counts as zero codes: m_Codes stays null and
    // Init still succeeds.
    const int n = position >= 0 ? m_Config.GetValuesCount(position) : 0;
    if (n > 0)
        m_Codes = new zeKinectCode[static_cast<size_t>(n)];
    m_nCodes = static_cast<uint32_t>(n);
    for (int i = 0; i < n; i++)
    {
        zeValue& value = m_Config.GetValue(position, i);
        zeKinectCode& code = m_Codes[i];
        // The first sub-value is the name and the optional second one the number. A value holding
        // RGB and 3 gives number 3 and deviceCode 1, the place of "RGB" in kDeviceCodes; without
        // the second sub-value the number is 0.
        code.name = value.GetSubValue(0).Text();
        code.index = i;
        code.number = value.GetSubValueCount() > 1 ? value.GetSubValue(1).Int() : 0;
        code.state = 0;
        code.value = 0;
        code.deviceCode = DeviceCodeOf(code.name);
        // A single name outside kDeviceCodes makes the whole Init fail.
        if (code.deviceCode == -1)
        {
            ZEDebug2->Error(zeText0("(kinect) : no se encuentra el code: ") + code.name);
            return false;
        }
    }
    return true;
}

// Registers a texture of the output mode's size under the given name. Returns null when there is
// no resource manager, no texture manager or no valid index. The destructor does not delete the
// returned texture, which is looked up in the texture manager.
zeTexture* zeKinect::AddCameraTexture(const char* name)
{
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    zeTextureManager* textures = rm != nullptr ? rm->GetTextureMan() : nullptr;
    zeTexParam param = ZE_TEXPARAM_2D_DEFAULT;
    param.internalFormat = GL_RGB;
    // A missing manager is folded into the index -1, so the one test below covers both kinds of
    // failure. Index 0 is treated as a failure too.
    const int index = textures != nullptr ? textures->AddTexture(name, m_OutputMode.nXRes,
                                                                 m_OutputMode.nYRes, param)
                                          : -1;
    if (index <= 0)
    {
        ZEDebug2->Error(zeText0("Couldn't create texture: ") + name);
        return nullptr;
    }
    zeTexture* texture = textures->GetTexture(static_cast<unsigned int>(index));
    ZEDebug2->Message(zeText0(name) + " texture created!!");
    texture->BuildEmpty(m_OutputMode.nXRes, m_OutputMode.nYRes);
    return texture;
}

// Copies the bound parameters into members. The call used follows the declared type: Eval for
// functions, Int for integers, Double for the float limits and EvalColor for colours. The
// evaluation itself happens under the lock, so GetParamValues waits until the refresh is over.
void zeKinect::UpdateParameters()
{
    zeConfig& c = m_Config;
    // Every member is written under the lock, so that whoever reads them
    // under it sees one refresh whole.
    m_ParamsLock.Lock();
    m_OffsetRange =
        zeVector2<float>(static_cast<float>(c.Eval(Ref(0))), static_cast<float>(c.Eval(Ref(1))));
    // The order is left, right, top, bottom, not two corner points; the declared defaults give 0,
    // 1, 0, 1.
    m_OffsetRect =
        zeVector4<float>(static_cast<float>(c.Eval(Ref(2))), static_cast<float>(c.Eval(Ref(3))),
                         static_cast<float>(c.Eval(Ref(4))), static_cast<float>(c.Eval(Ref(5))));
    m_OffsetRadius = static_cast<float>(c.Eval(Ref(6)));
    m_ObjectRadMin = static_cast<float>(c.Eval(Ref(14)));
    m_ObjectRadMax = static_cast<float>(c.Eval(Ref(15)));
    m_CalibrateBase = c.Int(Ref(16));
    m_ReferencePoint =
        zeVector3<float>(static_cast<float>(c.Eval(Ref(10))), static_cast<float>(c.Eval(Ref(11))),
                         static_cast<float>(c.Eval(Ref(12))));
    // Width, height and depth go into x, y and z, although their numbers are 8, 9 and 7.
    m_ReferencePointDimension =
        zeVector3<float>(static_cast<float>(c.Eval(Ref(8))), static_cast<float>(c.Eval(Ref(9))),
                         static_cast<float>(c.Eval(Ref(7))));
    m_BaseCameraI = c.Int(Ref(17));
    m_BaseCameraJ = c.Int(Ref(18));
    m_UmbralCameraPresenciaYOffset = c.Int(Ref(21));
    m_UmbralCameraPresenciaZNear = c.Int(Ref(19));
    m_UmbralCameraPresenciaZFar = c.Int(Ref(20));
    m_UmbralTrackeoYOffset = c.Int(Ref(22));
    m_UmbralTrackeoZNear = c.Int(Ref(23));
    m_UmbralTrackeoZFar = c.Int(Ref(24));
    m_TrackeoFactorAngulo = static_cast<float>(c.Eval(Ref(25)));
    m_UmbralObjetoZNear = c.Int(Ref(26));
    m_UpdateOn = c.Int(Ref(42));
    // In each colour pair the top has the lower number: 29 is the top of colour 1 and 30 its
    // bottom. Swapping them would turn the pair upside down.
    m_ObjectColor1Bottom = c.EvalColor(Ref(30));
    m_ObjectColor1Top = c.EvalColor(Ref(29));
    m_ObjectColor2Bottom = c.EvalColor(Ref(32));
    m_ObjectColor2Top = c.EvalColor(Ref(31));
    m_ObjectColor3Bottom = c.EvalColor(Ref(34));
    m_ObjectColor3Top = c.EvalColor(Ref(33));
    m_ObjectMinSurface = static_cast<float>(c.Double(Ref(35)));
    m_ObjectMaxSurface = static_cast<float>(c.Double(Ref(36)));
    m_ObjectMinVolume = static_cast<float>(c.Double(Ref(37)));
    m_ObjectMaxVolume = static_cast<float>(c.Double(Ref(38)));
    m_ViewScaleFactor = static_cast<float>(c.Eval(Ref(27)));
    m_ViewFovy = static_cast<float>(c.Eval(Ref(28)));
    m_ParamsLock.Unlock();
}

// Returns a copy by value, taken under the lock that UpdateParameters writes under, so the caller
// can use it afterwards without locking. A new setting has to be added to both methods to reach
// readers.
zeKinect::ParamValues zeKinect::GetParamValues()
{
    ParamValues p;
    m_ParamsLock.Lock();
    p.referencePoint = m_ReferencePoint;
    p.referencePointDimension = m_ReferencePointDimension;
    p.offsetRange = m_OffsetRange;
    p.offsetRect = m_OffsetRect;
    p.offsetRadius = m_OffsetRadius;
    p.objectRadMin = m_ObjectRadMin;
    p.objectRadMax = m_ObjectRadMax;
    p.calibrateBase = m_CalibrateBase;
    p.baseCameraI = m_BaseCameraI;
    p.baseCameraJ = m_BaseCameraJ;
    p.umbralCameraPresenciaZNear = m_UmbralCameraPresenciaZNear;
    p.umbralCameraPresenciaZFar = m_UmbralCameraPresenciaZFar;
    p.umbralCameraPresenciaYOffset = m_UmbralCameraPresenciaYOffset;
    p.umbralTrackeoYOffset = m_UmbralTrackeoYOffset;
    p.umbralTrackeoZNear = m_UmbralTrackeoZNear;
    p.umbralTrackeoZFar = m_UmbralTrackeoZFar;
    p.trackeoFactorAngulo = m_TrackeoFactorAngulo;
    p.umbralObjetoZNear = m_UmbralObjetoZNear;
    p.viewScaleFactor = m_ViewScaleFactor;
    p.viewFovy = m_ViewFovy;
    // Colour n, counted from 1, has its bottom in slot 2(n - 1) and its top in the slot after it:
    // colour 2 fills slots 2 and 3.
    p.objectColor[0] = m_ObjectColor1Bottom;
    p.objectColor[1] = m_ObjectColor1Top;
    p.objectColor[2] = m_ObjectColor2Bottom;
    p.objectColor[3] = m_ObjectColor2Top;
    p.objectColor[4] = m_ObjectColor3Bottom;
    p.objectColor[5] = m_ObjectColor3Top;
    p.objectMinSurface = m_ObjectMinSurface;
    p.objectMaxSurface = m_ObjectMaxSurface;
    p.objectMinVolume = m_ObjectMinVolume;
    p.objectMaxVolume = m_ObjectMaxVolume;
    p.updateOn = m_UpdateOn;
    m_ParamsLock.Unlock();
    return p;
}

// Judges m_Status, not an argument, so a caller must store the result of its camera call there
// first. A failure is logged with OpenNI's own text.
bool zeKinect::CheckError()
{
    if (m_Status == XN_STATUS_OK)
        return true;
    ZEDebug2->Error(zeText0("OpenNI Status Error:") + zeDepthCamera::StatusText(m_Status));
    return false;
}

// Gives the name's position in kDeviceCodes without regard to case, so "rgb" gives 1, or -1 for a
// name the device does not know.
int zeKinect::DeviceCodeOf(const zeText0& name)
{
    // The bound comes from the array's size, so a code added to kDeviceCodes is found without a
    // change here.
    for (int i = 0; i < static_cast<int>(sizeof(kDeviceCodes) / sizeof(kDeviceCodes[0])); i++)
        if (strcasecmp(name, kDeviceCodes[i]) == 0)
            return i;
    return -1;
}

// Finds the first "code" value whose name matches, ignoring case; a duplicate further on is never
// reached. The result also indexes m_Codes, which Init fills in the same order. Since the search
// goes through the configuration, a name can still be found after Finish, when GetCodeRecord has
// no record for it.
int zeKinect::GetCode(zeText0 name)
{
    // Read in place: the configuration's current parameter and value stay.
    const int position = m_Config.GetParamIndex("code");
    const int n = position >= 0 ? m_Config.GetValuesCount(position) : 0;
    for (int i = 0; i < n; i++)
    {
        const zeText0 text = m_Config.GetValue(position, i).GetSubValue(0).Text();
        if (strcasecmp(text, name) == 0)
            return i;
    }
    return -1;
}

// Null for a negative or too large code, and for any code while no table exists. The pointer is
// good only until FreeCodes runs, which happens in both Init and Finish.
const zeKinectCode* zeKinect::GetCodeRecord(int code) const
{
    if (m_Codes == nullptr || code < 0 || code >= static_cast<int>(m_nCodes))
        return nullptr;
    return &m_Codes[code];
}

// Returns -1 when the code has no record.
signed char zeKinect::GetStatus(int code)
{
    const zeKinectCode* record = GetCodeRecord(code);
    return record != nullptr ? static_cast<signed char>(record->state) : -1;
}

// The -1 for a missing record looks the same as a stored value of -1; GetCodeRecord tells the two
// apart.
int zeKinect::GetValue(int code)
{
    const zeKinectCode* record = GetCodeRecord(code);
    return record != nullptr ? record->value : -1;
}

bool zeKinect::SetStatus(int, signed char)
{
    return true;
}

// Resetting the pointer and the count makes a second call harmless and lets GetCodeRecord answer
// null instead of reaching freed memory.
void zeKinect::FreeCodes()
{
    delete[] m_Codes;
    m_Codes = nullptr;
    m_nCodes = 0;
}

// May run more than once, as the destructor calls it again: the table is already null by then, and
// a closed camera skips stopping generation.
bool zeKinect::Finish()
{
    FreeCodes();
    // Generation stops and OpenNI's reading threads are joined before the
    // device's buffers can go.
    if (m_pCamera != nullptr)
        m_pCamera->Close();
    return true;
}
