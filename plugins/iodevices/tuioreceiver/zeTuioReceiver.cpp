/*
 * Runs the listener as a device and turns its cursor paths into tracking data. Init reads the
 * parameters and creates the listener, and Finish deletes it. Each Update first clears the outlet
 * flags, then collects the paths, rebuilds the tracking data from them and publishes its address,
 * and last lets the listener write its outlets and events. The tracking data outlives the
 * listener, so Update also works after Finish, with an empty path frame.
 */
#include "zeTuioReceiver.h"

#include "config/zeConfig.h"
#include "foundation/zeDebug.h"
#include "objects/zeConnector.h"
#include "resources/zePluginExport.h"

zeTuioReceiver::zeTuioReceiver() : m_pTuioListener(nullptr), m_pTrackerSystemData(nullptr)
{
    SetName("tuioreceiver");
}

zeTuioReceiver::~zeTuioReceiver()
{
    Finish();
    // Readers hold the data's address only through the inlets updated in the
    // frame it was published; with the device gone nothing publishes it.
    if (m_pTrackerSystemData != nullptr)
    {
        ClearFeatures();
        delete m_pTrackerSystemData;
        m_pTrackerSystemData = nullptr;
    }
}

zeConfigDefinition* zeTuioReceiver::GetDefinition(zeConfigDefinition* definition)
{
    // A null definition from the base class is passed on unchanged.
    zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("port", ZE_PARAM_NUM, PARAM_PORT, zeValue("3333", "NUM"), "");
    // Init recognises this default text and takes it as no host given.
    def->Add("host", ZE_PARAM_TEXT, PARAM_HOST, zeValue(zeText0("INVALID"), ZE_VALUE_UNDEFINED),
             "");
    def->Add("verbose", ZE_PARAM_NUM, PARAM_VERBOSE, zeValue("1", "NUM"), "");
    return def;
}

bool zeTuioReceiver::Init()
{
    if (!zeZelvanObject::Init())
        return false;
    CreateConnectors();

    m_Config.DefineParamIndex(PARAM_INLET, "inlet");
    m_Config.DefineParamIndex(PARAM_OUTLET, "outlet");
    m_Config.DefineParamIndex(PARAM_PORT, "port");
    m_Config.DefineParamIndex(PARAM_HOST, "host");
    m_Config.DefineParamIndex(PARAM_VERBOSE, "verbose");

    const int port = m_Config.Int(zeParamReference(PARAM_PORT));
    // The receiver listens on loopback unless the project names an address.
    zeText0 host = m_Config.Text(zeParamReference(PARAM_HOST));
    host.Trim();
    if (host == "INVALID")
        host = "";
    ZEDebug2->Message(zeText0("Initializing listener on port: ") + IntToStr(port));

    // The old listener is deleted first, since its port must be closed before the new one binds.
    // The result is true even when binding fails; the listener logs that.
    delete m_pTuioListener;
    m_pTuioListener = new zeNetTUIOListener(&GetOutlets(), host, port);
    return true;
}

bool zeTuioReceiver::Finish()
{
    delete m_pTuioListener;
    m_pTuioListener = nullptr;
    return true;
}

void zeTuioReceiver::Update(zeEventList* events)
{
    zeOutlets& outlets = GetOutlets();
    for (unsigned i = 0; i < outlets.Count(); i++)
    {
        zeOutlet* outlet = outlets.Get(static_cast<int>(i));
        if (outlet == nullptr)
            continue;
        // Old messages and update flags go before anything is published. Done later, this would
        // wipe the flags that the tracker and cursor outlets set below.
        outlet->GetMessages().Empty();
        outlet->Update(false);
    }

    // Must exist before RebuildTrackingData, which uses the pointer without a check.
    if (m_pTrackerSystemData == nullptr)
    {
        ZEDebug2->Push("zeTuioReceiver::UpdateParameters > creating zeTrackerSystemData() Object.");
        m_pTrackerSystemData = new zeTrackerSystemData();
        ZEDebug2->Message("zeTuioReceiver::UpdateParameters > zeTrackerSystemData() Object OK.");
    }

    // The cursors' paths, from which the tracking data is built.
    if (m_pTuioListener != nullptr)
        m_pTuioListener->CollectPaths(m_PathFrame);
    else
        m_PathFrame.Clear();
    RebuildTrackingData();

    zeOutlet* tracker = m_pTuioListener != nullptr ? m_pTuioListener->GetTrackerOutlet() : nullptr;
    if (tracker != nullptr && tracker->GetData() != nullptr)
    {
        // Published after the rebuild, so readers find this frame's features behind the address.
        // The device keeps ownership and deletes the object in its destructor.
        tracker->GetData()->SetPointer(m_pTrackerSystemData, sizeof(zeTrackerSystemData));
        tracker->Update(true);
    }

    if (m_pTuioListener != nullptr)
    {
        // Read anew each frame, so a changed parameter takes effect while running. Only exactly 1
        // turns the log lines on; until the first Update the listener logs by its own default,
        // which is on.
        m_pTuioListener->SetVerbose(m_Config.Int(zeParamReference(PARAM_VERBOSE)) == 1);
        m_pTuioListener->updateOutlets();
        m_pTuioListener->updateEvents(events);
    }

    zeZelvanObject::Update(events);
}

void zeTuioReceiver::ClearFeatures()
{
    m_pTrackerSystemData->DeleteFeatures();
}

void zeTuioReceiver::RebuildTrackingData()
{
    zeTrackerSystemData* data = m_pTrackerSystemData;
    // The previous frame's features are deleted before the list is sized again, as the list holds
    // the only pointers this class keeps to them.
    ClearFeatures();
    data->ResetMatrix();

    // One feature per path point, at rest where it was seen. The list is
    // sized once: it holds every point of every cursor's bounded path.
    const int count = static_cast<int>(m_PathFrame.points.size());
    zeTrackerFeatureArray* features = data->GetFeatures();
    // Each slot is filled by the loop with a feature of its own. With no cursors count is 0, the
    // loop is skipped, and an empty frame is still published with sums 0, maxima 0 and minima 1.
    features->Init(count, nullptr);
    for (int i = 0; i < count; i++)
    {
        const zeTuioPathFrame::Point& p = m_PathFrame.points[static_cast<size_t>(i)];
        zeTrackerFeature* f = new zeTrackerFeature();
        f->x = f->px = p.x;
        f->y = f->py = p.y;
        f->vx = f->vy = f->pvx = f->pvy = 0.0f;
        f->ax = f->ay = f->pax = f->pay = 0.0f;
        f->tx = f->ty = 0.0f;
        f->valid = true;
        f->val = 0;
        data->SetPositionMatrix(p.x, p.y, 1);
        features->GetRef(i) = f;
    }

    // The points are at rest: every average is 0.
    data->PublishFrame(count, zeVector2<float>(m_PathFrame.sumX, m_PathFrame.sumY), 0.0f, 0.0f,
                       0.0f, zeVector2<float>(m_PathFrame.maxX, m_PathFrame.maxY),
                       zeVector2<float>(m_PathFrame.minX, m_PathFrame.minY));
}

// The device offers no codes to query: the getters answer -1 for every code, and SetStatus accepts
// a value without storing it.
signed char zeTuioReceiver::GetStatus(int)
{
    return -1;
}

int zeTuioReceiver::GetValue(int)
{
    return -1;
}

bool zeTuioReceiver::SetStatus(int, signed char)
{
    return true;
}

int zeTuioReceiver::GetCode(zeText0)
{
    return -1;
}

ZE_PLUGIN_FACTORY_CLASS(IODevice, zeTuioReceiverFactory, zeTuioReceiver)
