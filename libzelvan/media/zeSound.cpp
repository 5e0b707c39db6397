/*
 * Each sound drives one media graph, and a manager finds sounds by name. A zeSound makes its graph
 * in the constructor, needs Init before LoadFromFile accepts a path, and passes the controls on
 * while the graph exists; Finish nulls the pointer, which is why the forwarding methods test it.
 * The manager looks a name up in m_Sounds first and otherwise creates, initialises and loads a
 * sound, then puts it in both m_Sounds and m_Owned. m_Sounds decides what can be found and m_Owned
 * what Finish deletes, so a sound that only went through AddSound stays with its owner.
 */
#include "media/zeSound.h"

#include <cctype>
#include <string>

#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "media/zeGsGraph.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

// ---- zeSound -----------------------------------------------------------------------------------

zeSound::zeSound()
    : m_pAudioGraph(new zeGsGraph()), m_Volume(1.0f), m_Pitch(1.0f), m_Balance(0.0f),
      m_EchoDelay(0.0f), m_EchoIntensity(0.0f), m_EchoFeedback(0.0f), m_bIsPlaying(false),
      m_DataSize(0), m_ActualSample(0), m_PreviousSample(0)
{
}

zeSound::~zeSound()
{
    delete m_pAudioGraph;
    m_pAudioGraph = nullptr;
}

bool zeSound::Init()
{
    if (m_pAudioGraph != nullptr)
        m_bInitialized = m_pAudioGraph->InitGraph();
    return m_bInitialized;
}

// Only the constructor makes a graph, so a sound cannot be revived: Init after Finish finds no
// graph and returns false.
bool zeSound::Finish()
{
    delete m_pAudioGraph;
    // The null pointer keeps the destructor, or a second Finish, from deleting the graph twice.
    m_pAudioGraph = nullptr;
    m_bInitialized = false;
    return true;
}

void zeSound::Play()
{
    if (m_pAudioGraph != nullptr)
        m_pAudioGraph->Play();
}

void zeSound::Stop()
{
    if (m_pAudioGraph != nullptr)
        m_pAudioGraph->Stop();
}

void zeSound::Pause()
{
    if (m_pAudioGraph != nullptr)
        m_pAudioGraph->Pause();
}

void zeSound::Rewind()
{
    if (m_pAudioGraph != nullptr)
        m_pAudioGraph->Stop();
}

zeStreamState zeSound::State()
{
    const zeStreamState state =
        m_pAudioGraph != nullptr ? m_pAudioGraph->GetState() : ZE_STREAMSTATE_UNKNOWN;
    m_bIsPlaying = state == ZE_STREAMSTATE_PLAYING;
    return state;
}

bool zeSound::IsPlaying()
{
    if (m_pAudioGraph != nullptr)
        m_pAudioGraph->GetState();
    // The state just read from the graph is not stored; zeSound changes this flag only in State(),
    // so a caller that wants a current answer calls State() first.
    return m_bIsPlaying;
}

int zeSound::GetPosition()
{
    return m_pAudioGraph != nullptr ? static_cast<int>(m_pAudioGraph->GetPositionMS()) : 0;
}

int zeSound::GetDuration()
{
    return m_pAudioGraph != nullptr ? static_cast<int>(m_pAudioGraph->GetDuration()) : 0;
}

int zeSound::GetSampleCount()
{
    return m_pAudioGraph != nullptr ? static_cast<int>(m_pAudioGraph->GetSamplesLength()) : 0;
}

void zeSound::Seek(int position, float rate)
{
    // A negative position is raised to 0 before the cast, since -1 as an unsigned int would become
    // a huge position.
    if (m_pAudioGraph != nullptr)
        m_pAudioGraph->Seek(static_cast<unsigned int>(position > 0 ? position : 0), rate);
}

bool zeSound::IsEOS()
{
    return m_pAudioGraph != nullptr && m_pAudioGraph->IsEOS();
}

void zeSound::SetVolume(float value)
{
    if (m_pAudioGraph != nullptr)
        m_pAudioGraph->SetVolume(value);
    m_Volume = value;
}

void zeSound::SetPitch(float value)
{
    if (m_pAudioGraph == nullptr)
        return;
    m_pAudioGraph->SetPitch(value);
    m_Pitch = value;
}

void zeSound::SetBalance(float value)
{
    if (m_pAudioGraph == nullptr)
        return;
    m_pAudioGraph->SetBalance(value);
    m_Balance = value;
}

void zeSound::SetEchoDelay(float value)
{
    if (m_pAudioGraph == nullptr)
        return;
    m_pAudioGraph->SetEchoDelay(value);
    m_EchoDelay = value;
}

void zeSound::SetEchoIntensity(float value)
{
    if (m_pAudioGraph == nullptr)
        return;
    m_pAudioGraph->SetEchoIntensity(value);
    m_EchoIntensity = value;
}

void zeSound::SetEchoFeedback(float value)
{
    if (m_pAudioGraph == nullptr)
        return;
    m_pAudioGraph->SetEchoFeedback(value);
    m_EchoFeedback = value;
}

void zeSound::PlaySample(int)
{
    zeLogError("Not implemented in zeSound, must use an effect as SpatialAudio to get a full "
               "zeSpatialAudio interface.");
}

bool zeSound::LoadFromFile(zeText0 path)
{
    if (m_pAudioGraph == nullptr)
        return false;
    if (!m_pAudioGraph->Initialized())
    {
        zeLogError("zeSound::LoadFromFile >  Error: AudioGraph not initialized.");
        return false;
    }
    if (!m_pAudioGraph->BuildLiveSound(path))
        return false;
    // The file name is recorded only after the graph accepted the file; a failed load leaves the
    // former name in place.
    SetFileName(path);
    return true;
}

zeAudioFormat zeSound::GetAudioFormat()
{
    return m_pAudioGraph != nullptr ? m_pAudioGraph->GetStreamAudioFormat() : zeAudioFormat();
}

bool zeSound::SupportedFile(zeText0 path)
{
    const zeText0 extension = zeFile(path).GetExtension();
    return extension == ".mp3" || extension == ".wav" || extension == ".m4a" || extension == ".ogg";
}

bool zeSpatialAudio::Init()
{
    m_DataSize = 0;
    m_ActualSample = 0;
    m_PreviousSample = 0;
    return true;
}

// ---- zeSoundManager ----------------------------------------------------------------------------

zeSoundManager::zeSoundManager()
{
    SetResourceType(ZE_RESOURCE_SOUND);
    SetName("soundmanager");
    SetLabelName("soundmanager");
    m_Sounds.Init(0, nullptr);
    m_SoundEffects.Init(0, nullptr);
    m_Owned.Init(0, nullptr);
}

zeSoundManager::~zeSoundManager()
{
    // The qualified call names this class's Finish explicitly, and a Finish made earlier does no
    // harm because it left the lists empty.
    zeSoundManager::Finish();
}

zeResourceManager* zeSoundManager::Manager() const
{
    // Gives null both when no resource manager is set and when the one set is not a
    // zeResourceManager, so callers must test the result.
    return dynamic_cast<zeResourceManager*>(GetResourceManager());
}

bool zeSoundManager::Init()
{
    if (Manager() == nullptr)
        return false;
    zeResource::Init();
    // Only the lookup list is cleared. m_Owned keeps the sounds loaded before, so Finish still
    // deletes them.
    m_Sounds.Empty();
    m_bInitialized = true;
    return true;
}

bool zeSoundManager::Finish()
{
    m_Sounds.Empty();
    m_SoundEffects.Empty();
    // Sounds loaded by name have no other owner; those plug-ins added stay
    // theirs.
    for (int i = 0; i < static_cast<int>(m_Owned.Count()); i++)
        delete m_Owned.Get(i);
    m_Owned.Empty();
    return true;
}

namespace
{

bool SameIgnoringCase(const zeText0& a, const zeText0& b)
{
    const std::string x = static_cast<const char*>(a);
    const std::string y = static_cast<const char*>(b);
    if (x.size() != y.size())
        return false;
    // The casts to unsigned char are needed because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    for (size_t i = 0; i < x.size(); i++)
        if (std::tolower(static_cast<unsigned char>(x[i])) !=
            std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

} // namespace

// The id is an index into m_Sounds, and the first entry with a matching name wins. It holds only
// until RemoveSound takes out an entry at or before it. Without load an unknown name gives -1 and
// creates nothing.
int zeSoundManager::GetSoundId(zeText0 name, bool load)
{
    for (int i = 0; i < static_cast<int>(m_Sounds.Count()); i++)
    {
        zeSound* sound = m_Sounds.Get(i);
        if (sound != nullptr && SameIgnoringCase(sound->GetName(), name))
            return i;
    }
    zeResourceManager* manager = Manager();
    if (!load || manager == nullptr)
        return -1;
    const zeText0 data =
        manager->GetDataMan() != nullptr ? manager->GetDataMan()->GetDataPath() : zeText0();
    zeText0 path;
    zeText0 why;
    const bool inside = zeFileManager::CheckedPath(data, name, path, why);
    zeSound* sound = CreateSound(name);
    if (sound == nullptr)
        return -1;
    // A name leaving the data folder is not opened; the sound stays silent
    // like one whose file is missing.
    if (inside)
        sound->LoadFromFile(zeFile(path).GetCompletePath());
    else
        zeLogError(zeText0("zeSoundManager::GetSound > file refused, ") + why + ": " + name);
    m_Owned.Add(sound);
    // The sound is listed even when its file was refused or failed to load, so the next request
    // for that name finds the silent sound and does not try the file again.
    m_Sounds.Add(sound);
    return static_cast<int>(m_Sounds.Count()) - 1;
}

// Because a failed file still yields a listed sound, a non-null result does not prove that there
// is anything to play. An empty name gives null without a log entry.
zeSound* zeSoundManager::GetSound(zeText0 name, bool load)
{
    if (name.Length() == 0)
        return nullptr;
    const int id = GetSoundId(name, load);
    if (id < 0)
    {
        if (load)
            zeLogError(zeText0("ERROR DE SONIDO, no se pudo cargar: ") + name);
        return nullptr;
    }
    return m_Sounds.Get(id);
}

int zeSoundManager::AddSound(zeSound* sound)
{
    if (sound == nullptr)
        return -1;
    m_Sounds.Add(sound);
    return static_cast<int>(m_Sounds.Count()) - 1;
}

int zeSoundManager::RemoveSound(zeSound* sound)
{
    int removed = 0;
    // The walk goes backwards because removing an entry shifts those after it, which have already
    // been visited. A sound this manager loaded stays in m_Owned and is still deleted at Finish.
    for (int i = static_cast<int>(m_Sounds.Count()) - 1; sound != nullptr && i >= 0; i--)
        if (m_Sounds.Get(i) == sound)
        {
            m_Sounds.Remove(i);
            removed++;
        }
    return removed;
}

zeSound* zeSoundManager::CreateSound(zeText0 name)
{
    zeSound* sound = new zeSound();
    sound->SetName(name);
    sound->Init();
    return sound;
}

int zeSoundManager::GetTypeForFile(zeText0 name)
{
    std::string s = static_cast<const char*>(name);
    if (s.size() < 3)
        return 0;
    // Only the last three characters count and no dot is required: "Song.MP3" becomes "mp3" and
    // gives 1, and "clip.mpeg" ends in "peg" and also gives 1.
    s = s.substr(s.size() - 3);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "mp3" || s == "mpg" || s == "peg")
        return 1;
    if (s == "wav")
        return 2;
    if (s == "ogg")
        return 3;
    if (s == "m4a")
        return 4;
    return 0;
}
