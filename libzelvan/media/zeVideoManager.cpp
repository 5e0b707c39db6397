/*
 * Runs the program's live cameras and carries their frames from capture to texture. Init reads the
 * configuration, opens a camera for each preferred device found and prepares circular and folder
 * based video buffers; it has to run first, because the camera methods return null, zero or false
 * while m_pLiveSystems is null. Each Update then gives back the frames posted by the previous one,
 * takes new frames out of the camera pools, uploads them as textures, feeds the circular buffers
 * and posts a sample event per frame. A camera's index in m_pLiveSystems ties these parts
 * together, serving as event device code and as lookup code. Two static helpers turn nanoseconds
 * or frame counts into timecode text.
 */
#include "media/zeVideoManager.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "config/zeConfig.h"
#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"
#include "media/zeLiveSystem.h"
#include "objects/zeEvent.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Shared by the camera, circular buffer and video buffer textures: linear filtering and repeated
// edges.
const zeTexParam kDefaultParam = {GL_TEXTURE_2D, GL_RGBA,   GL_LINEAR,
                                  GL_LINEAR,     GL_REPEAT, GL_REPEAT};
const char* const kStars = "*******************************************";
const char* const kHashes = "###########################################";

// A text shorter than the prefix compares as different, so no length check is needed before the
// call.
bool StartsWith(const zeText0& text, const char* prefix)
{
    const std::string t = static_cast<const char*>(text);
    return t.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Only the start of the name is tested, in all lower or all upper case: "Rtsp" is not matched,
// while a plain name that begins with "http" is.
bool IsStreamAddress(const zeText0& name)
{
    for (const char* prefix : {"rtsp", "RTSP", "http", "HTTP", "https", "HTTPS"})
        if (StartsWith(name, prefix))
            return true;
    return false;
}

// Sub-value k as an integer, 0 when the value is too short.
int SubInt(zeValue& value, int k)
{
    return value.GetSubValueCount() > k ? value.GetSubValue(k).Int() : 0;
}

// Sub-value k as text, empty when the value is too short, so the configuration loops can read
// optional fields without counting them first.
zeText0 SubText(zeValue& value, int k)
{
    return value.GetSubValueCount() > k ? value.GetSubValue(k).Text() : zeText0();
}

// Zero is written out as "00" rather than formatted. The cast to int loses nothing for the callers
// here, which pass hours, minutes or seconds.
zeText0 TwoDigits(unsigned long long value, const char* after)
{
    if (value == 0)
        return zeText0("00") + after;
    return IntToStr(static_cast<int>(value), 2) + after;
}

} // namespace

zeVideoManager::zeVideoManager() : m_pLiveSystems(nullptr), m_bAutoReconnect(false)
{
    SetResourceType(ZE_RESOURCE_VIDEO);
    SetName("videomanager");
    SetLabelName("videomanager");
    m_CircularVideoBuffers.Init(0, nullptr);
    m_VideoBufferPaths.Init(0, nullptr);
}

zeVideoManager::~zeVideoManager()
{
    // The qualified call makes plain that this class's own Finish runs. If Finish was called
    // earlier, the pointer is null and the path list is empty, so nothing is released twice.
    zeVideoManager::Finish();
}

// Fails only when there is no resource manager. Without a loaded configuration it still creates
// the live systems and returns true, leaving cameras to be opened later through GetCameraByName.
bool zeVideoManager::Init()
{
    m_bAutoReconnect = false;
    zeResourceManager* manager = Manager();
    if (manager == nullptr)
        return false;
    zeResource::Init();
    // A second Init keeps the existing live systems object and the cameras it holds.
    if (m_pLiveSystems == nullptr)
        m_pLiveSystems = new zeLiveSystems();

    zeConfig& config = GetConfig();
    if (config.IsConfigLoaded())
    {
        ZEDebug2->Message(zeText0("In zeVideoManager::Init from config file ") +
                          "***********************\nInitializing Live...\n");

        // Preferred devices.
        const int reconnect = config.GetParamIndex("autoreconnect");
        // An absent parameter has a negative index, which leaves reconnection off.
        if (reconnect >= 0)
            m_bAutoReconnect = SubInt(config.GetParam(reconnect).GetValue(-1), 0) != 0;
        zeCaptureDevices preferred;
        zeLogMessage("Setting preferred devices");
        const int devices = config.GetParamIndex("preferreddevices");
        // The index test sits in the loop condition, so a missing parameter simply gives no
        // passes. The circular buffer and video buffer loops below do the same.
        for (int v = 0; devices >= 0 && v < config.GetValuesCount(devices); v++)
        {
            zeValue& value = config.GetParam(devices).GetValue(v);
            // Sub-value layout of one device: 0 label, 1 name, 2 colour mode, 5 bit count, 6 and 7
            // width and height of the format. Values 3, 4, 8 and 9 go to the constructor alone,
            // while 5 is used both there and in the format.
            zeCaptureDevice device(SubText(value, 1), "", "", 0, SubInt(value, 3), SubInt(value, 4),
                                   SubInt(value, 5), SubInt(value, 8), SubInt(value, 9));
            device.SetLabelName(SubText(value, 0));
            zeVideoFormat format;
            format.m_ColorMode = static_cast<zeColorMode>(SubInt(value, 2));
            format.m_Width = SubInt(value, 6);
            format.m_Height = SubInt(value, 7);
            format.m_BitCount = SubInt(value, 5);
            device.SetVideoFormat(format);
            device.SetPreffered(true);
            preferred.Add(device);
            zeLogMessage(zeText0("Added preferred device setting: Device Name: ") +
                         device.GetName());
        }
        zeLogMessage("Finally load live systems grabber for each device....");
        // The framework must have the preferred list before the reload, because the reload copies
        // the framework's devices into m_CaptureDevices and the loop below picks its cameras from
        // that copy.
        m_pLiveSystems->GetVideoFramework()->SetPreferredDevices(&preferred);
        GetCaptureDevices(true);
        for (int i = 0; i < static_cast<int>(m_CaptureDevices.Count()); i++)
        {
            zeCaptureDevice device = m_CaptureDevices.Get(i);
            if (!device.IsPreferred())
                continue;
            // A device that cannot be opened is logged and skipped; the remaining cameras are
            // still tried and Init goes on.
            if (CreateCamera(device) == nullptr)
                zeLogError(zeText0("zeVideoManager::Init > could not create Camera: ") +
                           device.GetName() + " Label: " + device.GetLabelName());
        }

        // Circular video buffers.
        // Buffers build their GL textures at once: without a texture manager
        // ready (no GL context) none is made.
        zeTextureManager* textures = manager->GetTextureMan();
        // The error is logged only if the configuration asks for such buffers, so a run without
        // them stays quiet.
        if (textures != nullptr && !static_cast<zeAbstract*>(textures)->Initialized())
        {
            if (config.GetParamIndex("circularbuffer") >= 0 ||
                config.GetParamIndex("videobuffer") >= 0)
                zeLogError("zeVideoManager::Init > no texture manager ready: no circular or video "
                           "buffers are made.");
            // From here a null pointer means that no buffer textures may be made, whether the
            // manager is absent or not ready. Both sections below test it.
            textures = nullptr;
        }
        const int circular = config.GetParamIndex("circularbuffer");
        for (int v = 0; circular >= 0 && v < config.GetValuesCount(circular); v++)
        {
            zeValue& value = config.GetParam(circular).GetValue(v);
            const zeText0 input = SubText(value, 0);
            const zeText0 name = SubText(value, 1);
            const zeText0 format = SubText(value, 2);
            // Sub-values 3 to 9 are kept in the order of the labels below and passed to the
            // buffer's Init in that same order, so the two arrays and that call must change
            // together.
            const int numbers[7] = {SubInt(value, 3), SubInt(value, 4), SubInt(value, 5),
                                    SubInt(value, 6), SubInt(value, 7), SubInt(value, 8),
                                    SubInt(value, 9)};
            const char* const labels[7] = {"frames:",  "width:",       "height:",      "xsource:",
                                           "ysource:", "sourcewidth:", "sourceheight:"};
            zeLogMessage("zeVideoManager::Init > CircularVideoBuffer");
            zeLogMessage(zeText0("zeVideoManager::Init > videobufferinput:") + input);
            zeLogMessage(zeText0("zeVideoManager::Init > videobuffername:") + name);
            zeLogMessage(zeText0("zeVideoManager::Init > videobufferformat:") + format);
            for (int k = 0; k < 7; k++)
                zeLogMessage(zeText0("zeVideoManager::Init > ") + labels[k] + IntToStr(numbers[k]));
            // The settings are logged before this test, so an entry that is skipped can still be
            // seen in the log.
            if (input.Length() == 0 || textures == nullptr)
                continue;
            const int id =
                textures->AddTexture(ZE_TEXTURE_CIRCULARVIDEOBUFFER, name, kDefaultParam);
            // The cast yields null if the texture under this id is of another type, and the entry
            // is then skipped.
            zeCircularVideoBuffer* buffer =
                id >= 0 ? dynamic_cast<zeCircularVideoBuffer*>(
                              textures->GetTexture(static_cast<unsigned int>(id)))
                        : nullptr;
            if (buffer == nullptr)
                continue;
            buffer->Init(input, format, manager, numbers[0], numbers[1], numbers[2], numbers[3],
                         numbers[4], numbers[5], numbers[6]);
            // Finish does not delete these buffers: they were obtained from the texture manager,
            // and this list serves Update as the set to feed.
            m_CircularVideoBuffers.Add(buffer);
            // Update passes samples only to buffers that are recording, so without this call the
            // buffer would stay without frames.
            buffer->StartRecording(-1);
        }

        // Video buffer paths: a folder, then blocks of eleven sub-values,
        // one per buffer.
        const int folders = config.GetParamIndex("videobuffer");
        for (int v = 0; folders >= 0 && v < config.GetValuesCount(folders); v++)
        {
            zeValue& value = config.GetParam(folders).GetValue(v);
            const zeText0 folder = SubText(value, 0);
            // The manager owns the path object and deletes it in Finish. It is added to the list
            // even when no buffer can be made for it.
            zeVideoBufferPath* path = new zeVideoBufferPath();
            path->Init(manager, folder);
            m_VideoBufferPaths.Add(path);
            // The folder takes one sub-value and the rest are divided by eleven, rounding down: 23
            // values give 22 / 11 = 2 blocks, while 20 give 19 / 11 = 1 and the last 8 are
            // ignored.
            const int blocks =
                value.GetSubValueCount() > 0 ? (value.GetSubValueCount() - 1) / 11 : 0;
            for (int b = 0; b < blocks && folder.Length() > 0 && textures != nullptr; b++)
            {
                // Start of the block after the folder: block 0 begins at sub-value 1, block 1 at
                // 12.
                const int o = 11 * b + 1;
                const int id =
                    textures->AddTexture(ZE_TEXTURE_VIDEOBUFFER, SubText(value, o), kDefaultParam);
                zeVideoBuffer* buffer = id >= 0 ? dynamic_cast<zeVideoBuffer*>(textures->GetTexture(
                                                      static_cast<unsigned int>(id)))
                                                : nullptr;
                if (buffer == nullptr)
                    continue;
                // Negative settings become 0 before the conversion; a -1 turned straight into
                // unsigned would be a huge number.
                auto u = [&](int k)
                {
                    const int n = SubInt(value, o + k);
                    return static_cast<unsigned int>(n > 0 ? n : 0);
                };
                // Within a block, offset 0 is the texture name used above, 1 a text, 2 to 7
                // unsigned numbers and 8 to 10 signed ones that may stay negative.
                buffer->Init(folder, SubText(value, o + 1), manager, u(2), u(3), u(4), u(5), u(6),
                             u(7), SubInt(value, o + 8), SubInt(value, o + 9),
                             SubInt(value, o + 10));
                path->m_VideoBuffers.Add(buffer);
            }
        }
    }
    m_bInitialized = true;
    return true;
}

// Can be called repeatedly, since everything released is also cleared. Afterwards the camera
// methods find a null m_pLiveSystems and return their empty results.
bool zeVideoManager::Finish()
{
    if (m_pLiveSystems != nullptr)
    {
        // The cameras are unloaded while their container still exists; the container is deleted
        // next.
        m_pLiveSystems->UnloadLiveSystems();
        delete m_pLiveSystems;
        m_pLiveSystems = nullptr;
    }
    for (int i = 0; i < static_cast<int>(m_VideoBufferPaths.Count()); i++)
    {
        zeVideoBufferPath* path = m_VideoBufferPaths.Get(i);
        if (path != nullptr)
        {
            path->Finish();
            delete path;
        }
    }
    m_VideoBufferPaths.Empty();
    return true;
}

// ---- Device-like interface ---------------------------------------------------------------------

bool zeVideoManager::SetStatus(int code, signed char state)
{
    // Code 0 with state 1 reads the capture devices again. Other combinations are ignored and also
    // report true.
    if (code == 0 && state == 1)
        GetCaptureDevices(true);
    return true;
}

bool zeVideoManager::GetStatus(int code)
{
    return m_pLiveSystems != nullptr && m_pLiveSystems->GetStatus(code);
}

// The code is a camera index. The result is the buffer size of that camera's current video format,
// or -1 when there is no such camera or it has no graph.
int zeVideoManager::GetValue(int code)
{
    zeLiveSystem* camera = GetCamera(code);
    if (camera == nullptr || camera->GetVideoGraph() == nullptr)
        return -1;
    return static_cast<int>(camera->GetVideoGraph()->GetVideoFormat().m_BufferSize);
}

// Turns a camera label into the index that GetValue, GetPointer and GetCamera take. The first
// match wins if labels repeat; -1 means none.
int zeVideoManager::GetCode(zeText0 name)
{
    for (int i = 0; i < GetCameraCount(); i++)
    {
        zeLiveSystem* camera = GetCamera(i);
        if (camera != nullptr && camera->GetLabelName() == name)
            return i;
    }
    return -1;
}

// Returns the camera's own zeVideoSample, refilled on each call with the current format and the
// retrieved bucket's buffer. The caller must not delete it, and gets null while no bucket is held.
void* zeVideoManager::GetPointer(int code)
{
    zeLiveSystem* camera = GetCamera(code);
    if (camera == nullptr || camera->GetBucketsPool() == nullptr ||
        camera->GetVideoGraph() == nullptr)
        return nullptr;
    zeBucket* bucket = camera->GetBucketsPool()->RetreivedBucket();
    zeVideoSample* sample = camera->GetVideoSample();
    if (bucket == nullptr || sample == nullptr)
        return nullptr;
    sample->SetVideoSample(camera->GetVideoGraph()->GetVideoFormat(), bucket->GetBuffer());
    return sample;
}

// ---- Cameras -----------------------------------------------------------------------------------

zeLiveSystem* zeVideoManager::CreateCamera(const zeCaptureDevice& device)
{
    zeLogMessage(zeText0("zeVideoManager::CreateCamera > ") + device.GetLabelName() +
                 " for device:" + device.GetName() + " path:" + device.GetPath() +
                 " (Width)x(Height):" + IntToStr(device.GetSourceWidth()) + "x" +
                 IntToStr(device.GetSourceHeight()));
    if (m_pLiveSystems == nullptr)
        return nullptr;
    zeLiveSystem* camera = new zeLiveSystem(device);
    // Until it joins the list the camera belongs to this method, so a failed Init deletes it here.
    if (!camera->Init())
    {
        delete camera;
        return nullptr;
    }
    zeLogMessage("zeVideoManager::CreateCamera > Capture Device ");
    zeLogMessage(zeText0("zeVideoManager::CreateCamera > Capture Device ") +
                 camera->GetDeviceName() + " initialized");
    zeTexture* texture = nullptr;
    zeTextureManager* textures = Manager() != nullptr ? Manager()->GetTextureMan() : nullptr;
    if (textures != nullptr)
    {
        // The texture is added under the camera's label. Update compares the texture's name with
        // each circular buffer's input, which is how a configured buffer finds its camera.
        const int id =
            textures->AddTexture(ZE_TEXTURE_PLAIN, camera->GetLabelName(), kDefaultParam);
        if (id >= 0)
            texture = textures->GetTexture(static_cast<unsigned int>(id));
    }
    // A missing texture does not fail the call: the camera is still added, and Update posts its
    // frames without uploading them.
    if (texture != nullptr)
    {
        camera->SetTexture(texture);
        zeLogMessage(zeText0("zeVideoManager::CreateCamera > texture added ok: ") +
                     texture->GetName());
    }
    else
        zeLogError(zeText0("zeVideoManager::CreateCamera > texture not added. ") +
                   camera->GetLabelName());
    // The position in this list becomes the camera's index for GetCamera and for the device code
    // of its frame events.
    m_pLiveSystems->Add(camera);
    zeLogMessage(zeText0("Added LiveSystem: Label Name: ") + camera->GetLabelName() +
                 " Device Name:" + camera->GetDeviceName());
    return camera;
}

// Looks first among the loaded cameras, then among the known capture devices, and last treats the
// name as a stream address. A name may be a device's label, name or path, so asking twice for an
// open camera returns the same object.
zeLiveSystem* zeVideoManager::GetCameraByName(const zeText0& name, bool load,
                                              zeCaptureDevice customCD)
{
    zeLogMessage(kStars);
    zeLogMessage("Searching camera");
    zeLogMessage(kStars);
    zeLogMessage("zeVideoManager::GetCameraByName > Check if we have the camera loaded");
    // "default" is a wildcard: it accepts the first loaded camera that has a graph, or else the
    // first capture device that is present.
    const bool any = name == "default";
    for (int i = 0; m_pLiveSystems != nullptr && i < static_cast<int>(m_pLiveSystems->Count()); i++)
    {
        zeLiveSystem* camera = m_pLiveSystems->Get(i);
        if (camera == nullptr)
            continue;
        const zeCaptureDevice device = camera->GetCaptureDevice();
        if (device.GetLabelName() == name || device.GetName() == name || device.GetPath() == name ||
            (any && camera->GetVideoGraph() != nullptr))
        {
            zeLogMessage(zeText0("zeVideoManager::GetCameraByName > camera already loaded, "
                                 "returning: ") +
                         name);
            return camera;
        }
    }

    zeLogMessage(kStars);
    zeLogMessage("Searching capture devices");
    zeLogMessage(zeText0("Capture devices#: ") +
                 IntToStr(static_cast<int>(m_CaptureDevices.Count())));
    zeLogMessage(kStars);
    zeLogMessage(zeText0("zeVideoManager::GetCameraByName > founded: camera: ") + name);
    zeRenderManager* render = Manager() != nullptr ? Manager()->GetRenderMan() : nullptr;
    const bool pow2 = render != nullptr && render->IsTextureNonPowerOf2Disabled();
    for (int i = 0; i < static_cast<int>(m_CaptureDevices.Count()); i++)
    {
        const zeCaptureDevice found = m_CaptureDevices.Get(i);
        if (!(found.GetName() == name || found.GetLabelName() == name || found.GetPath() == name ||
              (any && found.IsPresent())))
            continue;
        zeLogMessage(zeText0("zeVideoManager::GetCameraByName > founded: camera: ") + name);
        // Without load, a matching device is logged but not opened, and the search moves on.
        if (!load)
            continue;
        zeCaptureDevice device = found;
        // When the renderer has non power of two textures disabled, the frame is set to 256 x 256
        // at 24 bits. A usable custom format below replaces this choice.
        if (pow2)
        {
            device.GetVideoFormat().m_Width = 256;
            device.GetVideoFormat().m_Height = 256;
            device.GetVideoFormat().m_BitCount = 24;
            device.GetVideoFormat().m_ColorMode = ZE_COLORMODE_NONE;
        }
        zeLogMessage(zeText0("zeVideoManager::GetCameraByName > customCD: WxH:") +
                     IntToStr(customCD.GetSourceWidth()) + "x" +
                     IntToStr(customCD.GetSourceHeight()));
        const zeVideoFormat& custom = customCD.GetVideoFormat();
        // The custom device counts only if its format or its source size has both sides set; a
        // width with a zero height is ignored.
        if ((custom.m_Width != 0 && custom.m_Height != 0) ||
            (customCD.GetSourceWidth() > 0 && customCD.GetSourceHeight() > 0))
        {
            device = customCD;
            // The name and label of the device found are put back over the custom ones, because
            // CreateCamera names the texture by the label and later searches compare both.
            device.SetName(found.GetName());
            device.SetLabelName(found.GetLabelName());
            if (pow2)
            {
                zeVideoFormat& f = device.GetVideoFormat();
                // A side that is already a power of two is kept: 512 & 511 is 0. For 640, 640 &
                // 639 is 512, so the side goes through NextPowerOf2. Zero and negative sides are
                // passed to it as 0.
                for (int32_t* side : {&f.m_Width, &f.m_Height})
                    if (!(*side > 0 && (*side & (*side - 1)) == 0))
                        *side = static_cast<int32_t>(zeTexture::NextPowerOf2(
                            static_cast<unsigned int>(*side > 0 ? *side : 0)));
            }
        }
        // Reached when a device named "default" was matched by its label or path; it takes the
        // requested name so that the camera can be told apart.
        if (device.GetName() == "default" && !any)
            device.SetName(name);
        return CreateCamera(device);
    }

    if (IsStreamAddress(name))
    {
        zeLogMessage(kHashes);
        zeLogMessage("Adding rtsp/http stream as CaptureDevice...");
        zeLogMessage(kHashes);
        zeCaptureDevice stream;
        stream.SetName(name);
        // The label uses the number of devices before this one is added: with two devices known,
        // the stream becomes LIVEIN2.
        stream.SetLabelName(zeText0("LIVEIN") +
                            IntToStr(static_cast<int>(m_CaptureDevices.Count())));
        // Name and path both hold the address, so a later request for the same address finds the
        // loaded camera in the first search.
        stream.SetPath(name);
        stream.SetVideoFormat(customCD.GetVideoFormat());
        m_CaptureDevices.Add(stream);
        return CreateCamera(stream);
    }
    return nullptr;
}

zeLiveSystem* zeVideoManager::GetCamera(int index)
{
    return m_pLiveSystems != nullptr ? m_pLiveSystems->Get(index) : nullptr;
}

int zeVideoManager::GetCameraCount()
{
    return m_pLiveSystems != nullptr ? static_cast<int>(m_pLiveSystems->Count()) : 0;
}

// Returns the manager's own list by reference. A reload replaces its whole content with the
// framework's list, which also drops stream entries the framework does not know. If loading gives
// null, the old list stays.
zeCaptureDevices& zeVideoManager::GetCaptureDevices(bool reload)
{
    if (reload && m_pLiveSystems != nullptr && m_pLiveSystems->GetVideoFramework() != nullptr)
    {
        zeCaptureDevices* found = m_pLiveSystems->GetVideoFramework()->LoadCaptureDevices();
        if (found != nullptr)
            m_CaptureDevices = *found;
    }
    return m_CaptureDevices;
}

// Null when no manager is set or it is of another type, so callers test the result before using
// it.
zeResourceManager* zeVideoManager::Manager() const
{
    return dynamic_cast<zeResourceManager*>(GetResourceManager());
}

// The index selects a path, not a buffer; the result is the first buffer of that path, or null if
// it has none.
zeVideoBuffer* zeVideoManager::GetVideoBuffer(int i)
{
    zeVideoBufferPath* path = m_VideoBufferPaths.Get(i);
    if (path == nullptr || path->m_VideoBuffers.Count() == 0)
        return nullptr;
    return path->m_VideoBuffers.Get(0);
}

// ---- Frame update ------------------------------------------------------------------------------

void zeVideoManager::Update(zeEventList* events)
{
    // The manager's id marks the events it posts and those it takes back, so nothing is done while
    // the id is still -1.
    if (m_pLiveSystems == nullptr || GetId() == -1)
        return;
    if (m_bAutoReconnect)
        m_pLiveSystems->UpdateLiveSystems();

    // The frames posted by the previous Update are released.
    for (int c = 0; c < static_cast<int>(m_pLiveSystems->Count()); c++)
    {
        zeLiveSystem* camera = m_pLiveSystems->Get(c);
        if (camera == nullptr || !camera->m_bPostedPending)
            continue;
        camera->m_bPostedPending = false;
        // The posted sample lets go of the bucket before the pool takes it back, so it is not left
        // pointing at a frame that may be refilled.
        camera->m_PostedSample.m_pSampleBuffer = nullptr;
        if (camera->GetBucketsPool() != nullptr)
            camera->GetBucketsPool()->DestroyRetreivedBucket();
    }

    // Events addressed to the manager are taken off the list. Their
    // payload is not the manager's to free: only the camera's retrieved
    // frame is released.
    if (events != nullptr)
    {
        // The lock object lives to the end of this block and so covers the whole walk, including
        // the deletions.
        zeEventListLock hold(events);
        zeEvent* event = events->First();
        while (event != nullptr)
        {
            // Read before the deletion below, since the event's own link cannot be relied on
            // afterwards.
            zeEvent* next = event->m_pNext;
            if (event->m_iDeviceId == GetId())
            {
                // The device code is the camera index that this method stored when it posted the
                // event.
                zeLiveSystem* camera = GetCamera(event->m_iDeviceCode);
                if (camera != nullptr && camera->GetBucketsPool() != nullptr)
                    camera->GetBucketsPool()->DestroyRetreivedBucket();
                events->Delete(event);
            }
            event = next;
        }
    }

    for (int c = 0; c < static_cast<int>(m_pLiveSystems->Count()); c++)
    {
        zeLiveSystem* camera = m_pLiveSystems->Get(c);
        if (camera == nullptr)
            continue;
        zeBucketsPool* pool = camera->GetBucketsPool();
        // A camera whose pool is not full has no frame to take and waits for a later Update.
        if (pool == nullptr || !pool->IsFull())
            continue;
        zeBucket* bucket = pool->RetreiveBucket();
        zeVideoGraph* graph = camera->GetVideoGraph();
        if (bucket == nullptr || graph == nullptr)
            continue;
        const zeVideoFormat format = graph->GetVideoFormat();
        zeVideoSample* sample = new zeVideoSample(format, bucket);
        graph->GetState();
        zeTexture* texture = camera->GetTexture();
        bool swapped = false;
        if (texture != nullptr && format.m_Width > 0 && format.m_Height > 0)
        {
            // Rebuilt only when the frame's size changes (both sides compared),
            // not when the texture's built size differs from the frame's.
            if (texture->GetGLId() == 0 || camera->m_BuiltWidth != format.m_Width ||
                camera->m_BuiltHeight != format.m_Height)
            {
                texture->BuildEmpty(static_cast<unsigned int>(format.m_Width),
                                    static_cast<unsigned int>(format.m_Height));
                camera->m_BuiltWidth = format.m_Width;
                camera->m_BuiltHeight = format.m_Height;
            }
            unsigned char* buffer = bucket->GetBuffer();
            if (buffer != nullptr)
            {
                // The bucket stays locked while its bytes are swapped in place and uploaded.
                bucket->Lock();
                const long pitch = zeGsGraph::RowBytes(format.m_Width);
                // The upload needs pitch times height bytes in the bucket. If it holds fewer, the
                // upload is skipped and the texture keeps its previous content.
                const long available = bucket->GetSize();
                const int pixel = format.m_BitCount / 8;
                // The swap applies to frames whose red mask is the low byte. At least three bytes
                // per pixel are required because the loop touches bytes p and p + 2.
                if (format.m_BitCount >= 1 && format.m_BitCount <= 64 && format.m_RedMask == 0xFF &&
                    format.m_BufferSize != 0 && pixel >= 3)
                {
                    swapped = true;
                    // Red and blue change places, row by row within the
                    // frame's bytes.
                    const long limit = std::min(static_cast<long>(format.m_BufferSize), available);
                    const long used = static_cast<long>(format.m_Width) * pixel;
                    // Rows are padded to a multiple of four bytes: 638 pixels of 3 bytes use 1914,
                    // and (1914 + 3) & ~3 gives 1916. The loop stops before a row whose used bytes
                    // would pass the limit, so the last row may lack its padding.
                    const long rowbytes = (used + 3) & ~3L;
                    for (long row = 0; row + used <= limit; row += rowbytes)
                        for (long p = row; p < row + used; p += pixel)
                            std::swap(buffer[p], buffer[p + 2]);
                }
                // The frame's own rows, never read beyond the bucket.
                if (available >= pitch * format.m_Height)
                    texture->SetBuffer(static_cast<unsigned int>(format.m_Width),
                                       static_cast<unsigned int>(format.m_Height), buffer, GL_RGB,
                                       GL_UNSIGNED_BYTE);
                bucket->Unlock();
            }
            // Starts as true when there are no circular buffers at all, so the warning below
            // appears only if some exist and none takes this camera.
            bool used = m_CircularVideoBuffers.Count() == 0;
            const zeText0 name = texture->GetName();
            for (int b = 0; b < static_cast<int>(m_CircularVideoBuffers.Count()); b++)
            {
                zeCircularVideoBuffer* circular = m_CircularVideoBuffers.Get(b);
                if (circular == nullptr || !(circular->GetVideoInput() == name))
                    continue;
                used = true;
                // A matching buffer that is not recording gets no sample, yet still counts as a
                // user of the texture.
                if (circular->IsRecording())
                    circular->LoadSample(sample);
            }
            if (!used)
                zeLogWarning(zeText0("zeVideoManager::Update > ") + name +
                             " texture not used in any circular video buffers.");
        }
        // This sample served only the circular buffers. The event below carries a sample that is
        // part of the camera and outlives this pass.
        delete sample;
        // The new frame goes on the list as a sample event for the effects
        // that take live frames: the camera's own sample, its buffer pointer
        // the bucket, which stays held until the next Update. Its bytes are
        // red first whatever the source's order (swapped above).
        if (events != nullptr && camera->GetVideoSample() != nullptr && format.m_Width > 0 &&
            format.m_Height > 0)
        {
            // The masks are changed on a copy, since they must describe the swapped bytes while
            // the graph's own format stays as it is.
            zeVideoFormat posted = format;
            if (swapped)
            {
                posted.m_RedMask = 0xFF0000;
                posted.m_BlueMask = 0x0000FF;
            }
            camera->m_PostedSample.SetVideoSample(posted, bucket);
            // Makes the next Update release the bucket. When no event is posted, the else branch
            // gives the bucket back at once.
            camera->m_bPostedPending = true;
            camera->m_PostedFrames++;
            // The event carries the address of a camera member, so whoever takes the event must
            // not free its payload.
            events->Add(GetId(), c, -1, camera->m_PostedFrames, 0, 0, &camera->m_PostedSample);
        }
        else
            pool->DestroyRetreivedBucket();
    }

    for (int i = 0; i < static_cast<int>(m_VideoBufferPaths.Count()); i++)
    {
        zeVideoBufferPath* path = m_VideoBufferPaths.Get(i);
        if (path == nullptr || path->LoadCompleted())
            continue;
        // Each unfinished path gets one such call per Update, which spreads the loading over many
        // frames.
        path->UpdateImages(1);
        // Progress is logged at multiples of 100, and a count of 0 qualifies too.
        if (path->GetImagesProcessed() % 100 == 0)
            zeLogMessage(path->GetPath() + ":" + IntToStr(path->GetImagesProcessed()));
        if (path->LoadCompleted())
            zeLogMessage(zeText0("LoadCompleted:") + path->GetPath() + ":" +
                         IntToStr(path->GetImagesProcessed()));
    }
}

// ---- Timecodes ---------------------------------------------------------------------------------

zeText0 zeVideoManager::NanosecondsToTimecode(unsigned long long n)
{
    // Each unit is divided out and its share subtracted, largest first, with a year taken as 365
    // days. For 3,723,450,000,000 ns this leaves 1 hour, 2 minutes, 3 seconds and 450
    // milliseconds.
    const unsigned long long ms = 1000000ULL;
    const unsigned long long second = 1000000000ULL;
    const unsigned long long minute = 60 * second;
    const unsigned long long hour = 60 * minute;
    const unsigned long long day = 24 * hour;
    const unsigned long long year = 365 * day;
    const unsigned long long years = n / year;
    n -= years * year;
    const unsigned long long days = n / day;
    n -= days * day;
    const unsigned long long hours = n / hour;
    n -= hours * hour;
    const unsigned long long minutes = n / minute;
    n -= minutes * minute;
    const unsigned long long seconds = n / second;
    n -= seconds * second;
    const unsigned long long millis = n / ms;
    zeText0 text;
    if (years != 0)
        text += IntToStr(years) + " years ";
    if (days != 0)
        text += IntToStr(days) + " days ";
    text += TwoDigits(hours, ":");
    text += TwoDigits(minutes, ":");
    text += TwoDigits(seconds, ".");
    // The last field holds hundredths of a second, cut off rather than rounded: 987 milliseconds
    // give 98.
    text += millis != 0 ? IntToStr(static_cast<int>(millis / 10), 2) : zeText0("00");
    return text;
}

zeText0 zeVideoManager::FramesToTimecode(unsigned long long frames, double framesPerSecond)
{
    // The negated comparison also catches NaN. Zero, negative and infinite rates all return the
    // zero timecode, and the inner call ends at once because 25 passes this test.
    if (!(framesPerSecond > 0.0) || std::isinf(framesPerSecond))
        return FramesToTimecode(0, 25.0);
    const double perMs = framesPerSecond / 1000.0;
    const double perSecond = framesPerSecond;
    const double perMinute = perSecond * 60.0;
    const double perHour = perMinute * 60.0;
    const double perDay = perHour * 24.0;
    const double perYear = perDay * 365.0;
    double r = static_cast<double>(frames);
    long long parts[5] = {0, 0, 0, 0, 0};
    // Lengths in frames, largest unit first. At 25 frames per second a minute is 1500 frames, so
    // 1530 frames give 1 minute, then 1 second from the remaining 30, and 5 frames are left over.
    const double units[5] = {perYear, perDay, perHour, perMinute, perSecond};
    for (int k = 0; k < 5; k++)
    {
        const double count = std::floor(r / units[k]);
        parts[k] = static_cast<long long>(count);
        // Whole frames are taken off: a fractional rate leaves its fraction.
        r -= static_cast<double>(static_cast<long long>(count * units[k]));
    }
    // What remains after the seconds is the frame number within the current second, written as the
    // field after them.
    const double frame = std::floor(r);
    r -= frame;
    const long long millis = static_cast<long long>(std::floor(r / perMs));
    zeText0 text;
    if (parts[0] > 0)
        text += IntToStr(parts[0]) + " years ";
    if (parts[1] > 0)
        text += IntToStr(parts[1]) + " days ";
    text += parts[2] > 0 ? IntToStr(parts[2]) + ":" : zeText0("00:");
    text += TwoDigits(static_cast<unsigned long long>(parts[3]), ":");
    text += TwoDigits(static_cast<unsigned long long>(parts[4]), ":");
    text += frame > 0 ? IntToStr(static_cast<long long>(frame), 2) + "." : zeText0("00.");
    text += millis > 0 ? IntToStr(millis) : zeText0("000");
    return text;
}
