/*
 * Shows a movie file as an animated texture. Init creates the graph, Load resolves the path,
 * builds the pipeline and pauses it, and GetFrame then moves decoded pictures into the texture. In
 * stream mode GetFrame takes the next picture of a playing graph; otherwise it seeks to the frame
 * asked for and waits for it. Frames come straight from the graph or, when the pool holds some,
 * from the pool. Init has to come before Load, which fails without a graph.
 */
#include "media/zeMovie.h"

#include <GL/glew.h>

#include <cctype>
#include <string>

#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeFile.h"
#include "media/zeGsGraph.h"

zeMovie::zeMovie() : m_pGraph(nullptr), m_FrameWidth(0), m_FrameHeight(0)
{
    m_Type = ZE_TEXTURE_FILM;
    m_PlayMode = ZE_PLAYMODE_STREAM;
}

zeMovie::~zeMovie()
{
    zeMovie::Finish();
}

bool zeMovie::Init(zeText0 name, unsigned int zeid, zeResourceManager* manager, zeTexParam param)
{
    zeTextureAnimated::Init(name, zeid, manager, param);
    if (m_pGraph == nullptr)
        m_pGraph = new zeGsGraph();
    m_PlayMode = ZE_PLAYMODE_STREAM;
    return true;
}

bool zeMovie::Finish()
{
    // The graph was built with the address of m_Pool, so it has to go while the pool still exists.
    delete m_pGraph;
    m_pGraph = nullptr;
    zeTextureAnimated::Finish();
    return true;
}

bool zeMovie::SupportedFile(zeText0 name)
{
    static const char* const extensions[] = {".avi", ".mov",  ".mpg", ".mp4", ".ogg", ".ogm",
                                             ".ogv", ".webm", ".web", ".mpv", ".mkv", ".m2v"};
    zeText0 slashed = name;
    slashed.ReplaceChar("\\", "/");
    std::string extension = static_cast<const char*>(zeFile(slashed).GetExtension());
    // Lower case makes .MP4 match .mp4. The cast keeps tolower defined for bytes above 127, which
    // are negative where char is signed.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e : extensions)
        if (extension == e)
            return true;
    return false;
}

bool zeMovie::LoadMovieFile(zeText0 path)
{
    const std::string p = static_cast<const char*>(path);
    // The size is tested first: for a shorter path, size() - 3 would wrap around and compare would
    // throw.
    const bool quicktime = p.size() >= 3 && p.compare(p.size() - 3, 3, "mov") == 0;
    if (m_pGraph == nullptr)
        return false;
    if (!m_pGraph->InitGraph())
        return false;
    const bool built = quicktime ? m_pGraph->BuildLiveQTVideoGraph(path, &m_Pool)
                                 : m_pGraph->BuildLiveVideoGraph(path, &m_Pool);
    if (!built)
        return false;
    // Pausing comes first because GStreamer can normally answer a duration query only after
    // preroll. GetFramesLength also caches the length that frame seeks depend on.
    m_pGraph->Pause();
    const unsigned int length = m_pGraph->GetFramesLength();
    const zeVideoFormat format = m_pGraph->GetVideoFormat();
    // The rate is held in hundredths: 2500 gives 25 frames a second.
    SetFramesPerSecond(static_cast<float>(format.m_FrameRate) / 100.0f);
    m_Param = ZE_TEXPARAM_2D_DEFAULT;
    m_FrameWidth = format.m_Width;
    m_FrameHeight = format.m_Height;
    // Without a picture size no texture is built here, and Upload refuses frames as well.
    if (format.m_Width > 0 && format.m_Height > 0)
        BuildEmpty(static_cast<unsigned int>(format.m_Width),
                   static_cast<unsigned int>(format.m_Height));
    SetFrameCount(length);
    m_bBuildedFromFile = 1;
    m_MoviePath = path;
    return true;
}

bool zeMovie::Load(zeValue* value)
{
    if (value == nullptr)
        return false;
    m_Name = value->GetSubValue(0).Text();
    // Only the copy used to find the file is trimmed; m_Name keeps the text as given.
    zeText0 name = m_Name;
    name.Trim();
    // The checked path, not the name: the kernel would apply a ".." of the
    // name after following a folder link.
    zeText0 path;
    return DataFile(name, path) && LoadMovieFile(path);
}

bool zeMovie::Load(zeParam* param)
{
    if (param == nullptr)
        return false;
    return Load(&param->GetValue(-1));
}

// ---- Playback ----------------------------------------------------------------------------

void zeMovie::Play()
{
    if (m_pGraph == nullptr)
        return;
    m_pGraph->Play();
    // The flags record the request; State later replaces them with what the graph reports.
    m_bPlaying = 1;
    m_bPaused = 0;
}

void zeMovie::Pause()
{
    if (m_pGraph == nullptr)
        return;
    m_pGraph->Pause();
    m_bPlaying = 0;
    m_bPaused = 1;
}

void zeMovie::Continue()
{
    if (m_pGraph == nullptr)
        return;
    // Resuming is the same request as starting: a paused pipeline goes on from where it stands,
    // while after Stop it starts from the beginning.
    m_pGraph->Play();
    m_bPlaying = 1;
    m_bPaused = 0;
}

void zeMovie::Stop()
{
    if (m_pGraph == nullptr)
        return;
    m_pGraph->Stop();
    m_bPlaying = 0;
    m_bPaused = 0;
}

void zeMovie::Seek(long frame, float rate)
{
    // Negative frames become 0, since -1 converted to unsigned would ask for frame 4294967295.
    if (m_pGraph != nullptr)
        m_pGraph->Seek(static_cast<unsigned int>(frame < 0 ? 0 : frame), rate);
}

long zeMovie::GetPosition()
{
    return m_pGraph != nullptr ? static_cast<long>(m_pGraph->GetPosition()) : 0;
}

int zeMovie::State()
{
    // Without a graph the flags keep their last values. With one, a state other than playing or
    // paused clears both.
    if (m_pGraph == nullptr)
        return -1;
    const int state = m_pGraph->GetState();
    m_bPlaying = state == ZE_STREAMSTATE_PLAYING;
    m_bPaused = state == ZE_STREAMSTATE_PAUSED;
    return state;
}

bool zeMovie::IsPlaying()
{
    if (m_pGraph != nullptr)
        State();
    return m_bPlaying != 0;
}

bool zeMovie::IsPaused()
{
    if (m_pGraph != nullptr)
        State();
    return m_bPaused != 0;
}

bool zeMovie::IsEOS()
{
    return m_pGraph != nullptr && m_pGraph->IsEOS();
}

void zeMovie::SetBrightness(float value)
{
    if (m_pGraph != nullptr)
        m_pGraph->SetBrightness(value);
}

void zeMovie::SetContrast(float value)
{
    if (m_pGraph != nullptr)
        m_pGraph->SetContrast(value);
}

void zeMovie::SetSaturation(float value)
{
    if (m_pGraph != nullptr)
        m_pGraph->SetSaturation(value);
}

void zeMovie::SetHue(float value)
{
    if (m_pGraph != nullptr)
        m_pGraph->SetHue(value);
}

void zeMovie::SetVolume(float value)
{
    if (m_pGraph != nullptr && HasAudio())
        m_pGraph->SetVolume(value);
}

void zeMovie::SetBalance(float value)
{
    if (m_pGraph != nullptr && HasAudio())
        m_pGraph->SetBalance(value);
}

// ---- Frames ------------------------------------------------------------------------------

void zeMovie::GetFrame(unsigned int frame)
{
    if (m_pGraph == nullptr)
    {
        zeLogError("zeMovie::GetFrame() m_pGraph is NULL !!!");
        return;
    }
    const int state = m_pGraph->GetState();
    if (m_PlayMode != ZE_PLAYMODE_STREAM)
    {
        // Asked again for the frame the paused pipeline stands on, the movie
        // waits for that frame again instead of starting its decoding over.
        if (state != ZE_STREAMSTATE_PAUSED || m_pGraph->GetPosition() != frame)
        {
            m_pGraph->Seek(frame, 1.0f);
            m_pGraph->Pause();
        }
        // The paused pipeline shows the frame sought once it has decoded it:
        // waited for at most a frame's time, then uploaded in place.
        zeGsGraph* graph = dynamic_cast<zeGsGraph*>(m_pGraph);
        if (graph != nullptr && m_Pool.IsEmpty())
        {
            graph->PullPausedFrame(
                [this](const unsigned char* data, long size) { Upload(data, size); }, 40);
            // Returns whether or not a frame arrived; if none did, the texture keeps its previous
            // picture and a later call can try again.
            return;
        }
    }
    else if (state == ZE_STREAMSTATE_PLAYING && m_Pool.IsEmpty())
    {
        // The next decoded frame goes straight from the decoder's buffer into
        // the texture, without a copy on the way.
        zeGsGraph* graph = dynamic_cast<zeGsGraph*>(m_pGraph);
        if (graph != nullptr)
        {
            graph->PullFrame([this](const unsigned char* data, long size) { Upload(data, size); });
            return;
        }
        m_pGraph->GetFrameBuffer(nullptr);
    }
    // Reached when the pool holds frames, when a stream is not playing, or with another kind of
    // graph. At most one pooled frame is used per call.
    UploadOldestFrame();
}

bool zeMovie::Upload(const unsigned char* data, long size)
{
    // The row size comes from the graph's own function, so that this check and the graph's frame
    // layout stay in agreement.
    const long needed = zeGsGraph::RowBytes(m_FrameWidth) * m_FrameHeight;
    // A frame shorter than its own rectangle is not uploaded (the graph
    // refuses such frames already).
    if (data == nullptr || m_FrameWidth <= 0 || m_FrameHeight <= 0 || size < needed)
        return false;
    SetBuffer(static_cast<unsigned int>(m_FrameWidth), static_cast<unsigned int>(m_FrameHeight),
              data, GL_RGB, GL_UNSIGNED_BYTE);
    return true;
}

bool zeMovie::UploadOldestFrame()
{
    if (m_Pool.IsEmpty())
        return false;
    zeBucket* bucket = m_Pool.RetreiveBucket();
    bool uploaded = false;
    if (bucket != nullptr)
    {
        unsigned char* buffer = bucket->GetBuffer();
        // Held for the whole upload, because the pixels are read straight from the bucket.
        bucket->Lock();
        uploaded = Upload(buffer, bucket->GetSize());
        bucket->Unlock();
        bucket->EmptyBucket();
    }
    // Runs for a null bucket and a refused frame too, so that each retrieval is paired with a
    // release.
    m_Pool.DestroyRetreivedBucket();
    return uploaded;
}
