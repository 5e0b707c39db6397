/*
 * Runs a KLT feature tracking system as a configurable resource. One table, s_Params, drives the
 * configuration definition, the index setup in Init and the per-frame read in UpdateParameters, so
 * the three stay in step. Init builds the tracking systems from the configuration. Update then
 * refreshes the parameters, reads a texture back as RGB, initialises the first system once a
 * usable frame is there, brings its context into line through SyncContext and hands it the sample.
 * That sample lives for one Update; the systems live until Finish.
 */
#include "zeFeatureTracker.h"

#include <GL/gl.h>

#include <cmath>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "config/zeValue.h"
#include "foundation/zeTimer.h"
#include "media/zeBucketsPool.h"
#include "media/zeMovie.h"
#include "media/zeVideoFormat.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "zeFeatureTrackerSystem.h"

namespace
{

// One row per parameter: its declaration, its default and the field it fills. At most one of the
// two member pointers is set, and UpdateParameters picks the conversion by which one it is. The
// texture row has neither, so it must be skipped there, as writing through a null member pointer
// is undefined.
struct ParamDecl
{
    const char* name;
    int reference;
    const char* valueType; // "TXT", "INT" or "FLOAT"
    const char* value;
    int32_t zeFeatureTracker::*intField;
    float zeFeatureTracker::*floatField;
};

typedef zeFeatureTracker FT;

// Declaration order.
const ParamDecl s_Params[] = {
    {"texture", FT::TEXTURE, "TXT", "default", nullptr, nullptr},
    {"num_feat", FT::NUM_FEAT, "INT", "100", &FT::m_NumFeat, nullptr},
    {"replace_lost_feat", FT::REPLACE_LOST_FEAT, "INT", "1", &FT::m_ReplaceLostFeat, nullptr},
    {"diff_mode", FT::DIFF_MODE, "INT", "0", &FT::m_DiffMode, nullptr},
    {"num_samples", FT::NUM_SAMPLES, "INT", "1", &FT::m_NumSamples, nullptr},
    {"min_dist", FT::MIN_DIST, "FLOAT", "10.0", nullptr, &FT::m_MinDist},
    {"min_eigen", FT::MIN_EIGEN, "FLOAT", "1.0", nullptr, &FT::m_MinEigen},
    {"light_sens", FT::LIGHT_SENS, "INT", "1", &FT::m_LightSens, nullptr},
    {"num_frames", FT::NUM_FRAMES, "INT", "50", &FT::m_NumFrames, nullptr},
    {"sample_rate", FT::SAMPLE_RATE, "INT", "1", &FT::m_SampleRate, nullptr},
    {"borderx", FT::BORDERX, "INT", "2", &FT::m_BorderX, nullptr},
    {"bordery", FT::BORDERY, "INT", "2", &FT::m_BorderY, nullptr},
    {"pyramid_levels", FT::PYRAMID_LEVELS, "INT", "2", &FT::m_PyramidLevels, nullptr},
    {"subsampling", FT::SUBSAMPLING, "INT", "4", &FT::m_Subsampling, nullptr},
    {"max_iterations", FT::MAX_ITERATIONS, "INT", "10", &FT::m_MaxIterations, nullptr},
    {"window_width", FT::WINDOW_WIDTH, "INT", "5", &FT::m_WindowWidth, nullptr},
    {"window_height", FT::WINDOW_HEIGHT, "INT", "5", &FT::m_WindowHeight, nullptr},
    {"min_displacement", FT::MIN_DISPLACEMENT, "FLOAT", "0.10000001", nullptr,
     &FT::m_MinDisplacement},
    {"min_determinant", FT::MIN_DETERMINANT, "FLOAT", "0.0099999978", nullptr,
     &FT::m_MinDeterminant},
    {"max_residue", FT::MAX_RESIDUE, "FLOAT", "1.0", nullptr, &FT::m_MaxResidue},
    {"min_segment_len", FT::MIN_SEGMENT_LEN, "FLOAT", "0.0", nullptr, &FT::m_MinSegmentLen},
    {"max_segment_len", FT::MAX_SEGMENT_LEN, "FLOAT", "0.4", nullptr, &FT::m_MaxSegmentLen},
    {"update_on", FT::UPDATE_ON, "INT", "0", &FT::m_UpdateOn, nullptr},
};

// The update counter runs from 1 to 200000 and then starts again at 1, which keeps it from
// overflowing. A sample rate that does not divide 200000 gets one uneven gap at the turn: with
// rate 3 the count 199998 is tracked, and the next one, 3, comes five updates later.
const int kCounterCycle = 200000;

zeResourceManager* Resources(zeZelvanObject* object)
{
    return dynamic_cast<zeResourceManager*>(object->GetResourceManager());
}

// The subsampling values the tracking layer takes.
bool ValidSubsampling(int s)
{
    return s == 2 || s == 4 || s == 8 || s == 16 || s == 32;
}

} // namespace

// The initial values repeat the defaults in s_Params, so both places have to change together. They
// hold until the first Update, where UpdateParameters overwrites them from the configuration.
zeFeatureTracker::zeFeatureTracker()
    : m_NumFeat(100), m_ReplaceLostFeat(1), m_DiffMode(0), m_NumSamples(1), m_MinDist(10.0f),
      m_MinEigen(1.0f), m_LightSens(1), m_NumFrames(50), m_SampleRate(1), m_BorderX(2),
      m_BorderY(2), m_PyramidLevels(2), m_Subsampling(4), m_MaxIterations(10), m_WindowWidth(5),
      m_WindowHeight(5), m_MinDisplacement(0.10000001f), m_MinDeterminant(0.0099999978f),
      m_MaxResidue(1.0f), m_MinSegmentLen(0.0f), m_MaxSegmentLen(0.4f), m_UpdateOn(0),
      m_UpdateCounter(0), m_RefusedSubsampling(0), m_RefusedSampleRate(1)
{
    SetName("featuretracker");
}

zeFeatureTracker::~zeFeatureTracker()
{
    zeFeatureTracker::Finish();
}

zeConfigDefinition* zeFeatureTracker::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
    if (def == nullptr)
        return def;
    for (const ParamDecl& p : s_Params)
        def->Add(p.name, p.reference == TEXTURE ? ZE_PARAM_TEXTURE : ZE_PARAM_NUM, p.reference,
                 zeValue(p.value, p.valueType), "");
    return def;
}

bool zeFeatureTracker::Init()
{
    if (GetConfigName().Length() == 0)
        return false;
    if (!zeResource::Init())
        return false;
    if (m_Config.GetConfigDefinition() != nullptr)
        for (const ParamDecl& p : s_Params)
            m_Config.DefineParamIndex(p.reference, p.name);
    m_UpdateCounter = 0;

    const int position = m_Config.GetParamIndex("trackersystems");
    zeLogMessage("In zeFeatureTracker::Init ***********************************************");
    zeLogMessage("Initializing Tracker's System...");
    const int n = position >= 0 ? m_Config.GetValuesCount(position) : 0;
    if (position >= 0)
        m_Config.SetCurrentParamIndex(position);
    zeResourceManager* resources = Resources(this);
    zeTextureManager* textures = resources != nullptr ? resources->GetTextureMan() : nullptr;
    for (int i = 0; i < n; i++)
    {
        m_Config.SetCurrentValueIndex(position, i);
        zeValue& value = m_Config.GetCurrentValue();
        zeFeatureTrackerSystem* system = new zeFeatureTrackerSystem();
        system->SetName(value.GetSubValue(0).Text());
        system->SetLive(value.GetSubValue(1).Text());
        system->SetActive(static_cast<unsigned>(value.GetSubValue(2).Int()));
        const zeText0 out = value.GetSubValue(3).Text();
        if (out.Length() > 0)
        {
            // The texture stays null when there is no texture manager or AddTexture returns a
            // negative id. SetLiveOut then logs an error, but the system is still added to the
            // list and can track without an output picture.
            zeTexture* texture = nullptr;
            const int id =
                textures != nullptr ? textures->AddTexture(0u, out, ZE_TEXPARAM_2D_DEFAULT) : -1;
            if (id >= 0)
                texture = textures->GetTexture(static_cast<unsigned>(id));
            system->SetLiveOut(out, texture);
        }
        // The list owns the systems until Finish deletes them. Init only appends, so Finish has to
        // come before a second Init; otherwise the old first system would stay the one Update
        // uses.
        m_TrackerSystems.Add(system);
    }
    return true;
}

bool zeFeatureTracker::Finish()
{
    for (int i = 0; i < static_cast<int>(m_TrackerSystems.Count()); i++)
    {
        zeFeatureTrackerSystem* system = m_TrackerSystems.Get(i);
        if (system == nullptr)
            continue;
        system->Finish();
        delete system;
    }
    m_TrackerSystems.Empty();
    return true;
}

void zeFeatureTracker::UpdateParameters()
{
    for (const ParamDecl& p : s_Params)
    {
        if (p.reference == TEXTURE)
            continue;
        const int position = m_Config.GetParamIndex(p.name);
        zeData& datum = m_Config.GetParam(position).GetValue(-1).GetSubValue(0);
        // The member pointer names the field to write: the num_feat row holds &FT::m_NumFeat, so
        // this->*p.intField is m_NumFeat. min_eigen has a branch of its own, which reads it by
        // reference number as a double and narrows it.
        if (p.intField != nullptr)
            this->*p.intField = datum.Int();
        else if (p.reference == MIN_EIGEN)
            m_MinEigen = static_cast<float>(m_Config.Double(zeParamReference(MIN_EIGEN)));
        else
            this->*p.floatField = datum.Float();
    }
}

// The order of the tests matters: pause and stop follow the timer first, then the end of the
// stream is handled, then play. At the end the movie is paused and moved to 0, so with the timer
// running the last test can start it again in the same call, while with the timer paused or
// stopped it waits at the beginning.
void zeFeatureTracker::ControlMovie(zeTexture* texture)
{
    zeMovie* movie = dynamic_cast<zeMovie*>(texture);
    if (movie == nullptr)
        return;
    if (movie->GetPlayMode() == zeTextureAnimated::ZE_PLAYMODE_STREAM)
    {
        if (zeIsTimerPaused())
        {
            movie->Pause();
            zeLogPush("TRACKER PAUSE MOVIE!!");
        }
        if (zeIsTimerStopped() && movie->IsPlaying())
        {
            movie->Stop();
            zeLogPush("TRACKER STOP MOVIE!!");
        }
        if (movie->IsEOS())
        {
            movie->Pause();
            movie->Seek(0, 1.0f);
            zeLogPush("TRACKER LOOP MOVIE!!");
        }
        if (!movie->IsPlaying() && zeIsTimerPlaying())
        {
            movie->Play();
            zeLogPush("TRACKER PLAY MOVIE!!");
        }
    }
    if (movie->IsPlaying())
        movie->GetGLId(static_cast<unsigned int>(movie->GetPosition()));
}

// Init gives the context fixed starting values; this replaces them from the parameters before each
// tracked frame. The context must not be null, which Update checks first.
void zeFeatureTracker::SyncContext(zeFeatureTrackerSystem* system)
{
    KLT_TrackingContext tc = system->GetTrackingContext();
    // The casts cut fractions: a min_eigen of 1.9 counts as 1, and one of 0.5 as 0.
    tc->min_eigenvalue = static_cast<int>(m_MinEigen);
    tc->mindist = static_cast<int>(m_MinDist);
    if (tc->borderx != m_BorderX || tc->bordery != m_BorderY || tc->window_width != m_WindowWidth ||
        tc->window_height != m_WindowHeight || tc->min_displacement != m_MinDisplacement ||
        tc->min_determinant != m_MinDeterminant || tc->max_residue != m_MaxResidue)
    {
        tc->borderx = m_BorderX;
        tc->bordery = m_BorderY;
        tc->window_width = m_WindowWidth;
        tc->window_height = m_WindowHeight;
        tc->min_displacement = m_MinDisplacement;
        tc->min_determinant = m_MinDeterminant;
        tc->max_residue = m_MaxResidue;
        const zeText0 p = "zeFeatureTracker::Update > ";
        zeLogPush(p + "Updating tracking context");
        zeLogPush(p + "TC->borderx : " + IntToStr(tc->borderx));
        zeLogPush(p + "TC->bordery : " + IntToStr(tc->bordery));
        zeLogPush(p + "TC->window_width : " + IntToStr(tc->window_width));
        zeLogPush(p + "TC->window_height : " + IntToStr(tc->window_height));
        zeLogPush(p + "TC->min_displacement : " + FloatToStr(tc->min_displacement));
        zeLogPush(p + "TC->min_determinant : " + FloatToStr(tc->min_determinant));
        zeLogPush(p + "TC->max_residue : " + FloatToStr(tc->max_residue));
    }
    // A subsampling the tracking layer does not take is refused: the context
    // keeps its own (logged once per refused value).
    int subsampling = m_Subsampling;
    if (!ValidSubsampling(subsampling))
    {
        // Just the last refused value is remembered: 3 on every frame is logged once, but 3, 5, 3
        // in turn is logged three times.
        if (m_RefusedSubsampling != subsampling)
            zeLogError(zeText0("zeFeatureTracker::Update > subsampling ") + IntToStr(subsampling) +
                       " refused: it must be 2, 4, 8, 16 or 32");
        m_RefusedSubsampling = subsampling;
        subsampling = tc->subsampling;
    }
    // A refused subsampling has been replaced by the context's own value, so it does not lead into
    // this branch by itself. The pyramid is changed only when one of the three settings differs.
    if (tc->nPyramidLevels != m_PyramidLevels || tc->subsampling != subsampling ||
        tc->max_iterations != m_MaxIterations)
    {
        tc->nPyramidLevels = m_PyramidLevels;
        tc->subsampling = subsampling;
        tc->max_iterations = m_MaxIterations;
        KLTChangeTCPyramid(tc, 15);
    }
}

// With update_on below 1 the method returns right after the parameters are read, so the switch
// itself can still be turned on again. Until then the counter stands still, and neither the movie
// control nor the base class's Update runs.
void zeFeatureTracker::Update(zeEventList* events)
{
    UpdateParameters();
    if (m_UpdateOn < 1)
        return;
    if (m_UpdateCounter > kCounterCycle - 1)
        m_UpdateCounter = 0;
    m_UpdateCounter++;

    // Events of other objects stay on the list: they are not this object's
    // to take.

    zeVideoSample* sample = nullptr;
    zeBucket* bucket = nullptr;
    zeData& data = m_Config[zeParamReference(TEXTURE)].GetData();
    data.GetGLId();
    zeTexture* source = data.Texture();
    if (source != nullptr && source->GetType() == 2)
        ControlMovie(source);
    zeTexture* frame = nullptr;
    if (data.Type() == ZE_DATA_IMAGESAMPLE)
        frame = data.Texture();
    else if (data.Type() == ZE_DATA_IMAGESAMPLE_FILTERED)
        frame = data.TextureDestination();
    if (frame != nullptr && frame->GetWidth() > 0 && frame->GetHeight() > 0)
    {
        sample = new zeVideoSample();
        sample->m_VideoFormat.m_Width = static_cast<int32_t>(frame->GetWidth());
        sample->m_VideoFormat.m_Height = static_cast<int32_t>(frame->GetHeight());
        // Three bytes per pixel to match GL_RGB, which NewData also assumes: 640 x 480 gives
        // 921600. The width is widened first, so the product is computed as a long.
        const long size = static_cast<long>(frame->GetWidth()) * frame->GetHeight() * 3;
        sample->m_VideoFormat.m_BufferSize = static_cast<uint32_t>(size);
        bucket = new zeBucket();
        bucket->BuildBucket(size, 0);
        frame->GetBuffer(bucket->GetBuffer(), GL_RGB, GL_UNSIGNED_BYTE);
        sample->m_pSampleBuffer = bucket;
    }

    // A sample rate below 1 tracks every frame (logged once per value).
    int rate = m_SampleRate;
    if (rate < 1)
    {
        if (m_RefusedSampleRate != rate)
            zeLogError(zeText0("zeFeatureTracker::Update > sample_rate ") + IntToStr(rate) +
                       " refused: tracking every frame");
        m_RefusedSampleRate = rate;
        rate = 1;
    }
    zeFeatureTrackerSystem* system = m_TrackerSystems.Get(0);
    if (sample != nullptr && m_UpdateCounter % rate == 0 && system != nullptr &&
        system->IsActive() != 0)
    {
        // The picture size is known only now, which is why the system is initialised here and not
        // in Init. A failed attempt is made again on the next tracked frame, and the texture
        // output is set up only after a success. The last argument turns the parameter round:
        // light_sens 0 asks for lighting-insensitive tracking.
        if (system->IsInit() == 0 &&
            system->Init(m_NumFeat, sample, static_cast<unsigned>(m_ReplaceLostFeat), 1u,
                         static_cast<unsigned>(m_DiffMode), m_NumFrames, m_NumSamples,
                         static_cast<int>(m_MinDist), m_MinEigen, m_LightSens == 0 ? 1u : 0u))
            system->InitTextureOutput(Resources(this));
        if (system->GetTrackingContext() != nullptr)
            SyncContext(system);
        else
            zeLogError("error TC (tracking context) is void");
        system->m_MinSegmentLen = m_MinSegmentLen;
        system->m_MaxSegmentLen = m_MaxSegmentLen;
        system->NewData(sample);

        zeOutlet* outlet = m_Outlets.Count() > 0 ? m_Outlets.Get(0) : nullptr;
        if (outlet != nullptr)
        {
            zeData* out = outlet->GetData();
            if (out != nullptr && system->GetData() != nullptr)
            {
                out->SetPointer(system->GetData(), sizeof(zeTrackerSystemData));
                outlet->Update(true);
            }
            else
                zeLogError(zeText0("FeatureTracker::Update > Outlet unitiliazed i:") + IntToStr(0));
        }
    }
    // The sample merely points at the bucket, so both are deleted here, the bucket's memory first.
    // Nothing may read the pixels after this; NewData has finished tracking by now.
    if (sample != nullptr)
    {
        bucket->EmptyBucket();
        delete bucket;
        delete sample;
    }
    zeZelvanObject::Update(events);
}
