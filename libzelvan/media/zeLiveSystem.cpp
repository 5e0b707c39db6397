/*
 * Runs camera captures, each with its own graph and buckets pool, and keeps a list of them in step
 * with the devices the framework reports. Init builds pool, graph and sample, and Finish releases
 * them, so a capture can be restarted. UpdateLiveSystems pairs devices with live systems by index
 * and uses those two calls to start or stop captures. UnloadLiveSystems has to run before the list
 * is destroyed, because the destructor frees only the framework.
 */
#include "media/zeLiveSystem.h"

#include "media/zeBucketsPool.h"
#include "media/zeGsFramework.h"
#include "media/zeGsGraph.h"

zeLiveSystem::zeLiveSystem()
    : m_Type(ZE_LIVESYSTEM_DEFAULT), m_pBucketsPool(nullptr), m_pVideoGraph(nullptr),
      m_pVideoSample(nullptr), m_pTexture(nullptr)
{
}

zeLiveSystem::zeLiveSystem(zeCaptureDevice device)
    : m_Type(device.GetPath().Length() > 0 ? ZE_LIVESYSTEM_DEVICEPATH : ZE_LIVESYSTEM_DEFAULT),
      m_CaptureDevice(device), m_pBucketsPool(nullptr), m_pVideoGraph(nullptr),
      m_pVideoSample(nullptr), m_pTexture(nullptr)
{
}

zeLiveSystem::~zeLiveSystem()
{
    Finish();
}

bool zeLiveSystem::Init()
{
    // A restart releases the old capture first; the assignments below would otherwise leak it.
    if (m_pBucketsPool != nullptr || m_pVideoGraph != nullptr || m_pVideoSample != nullptr)
        Finish();
    m_pBucketsPool = new zeBucketsPool();
    m_pVideoGraph = new zeGsGraph();
    if (!m_pVideoGraph->InitGraph() ||
        !m_pVideoGraph->BuildLiveGraph(m_pBucketsPool, m_CaptureDevice))
    {
        Finish();
        return false;
    }
    // Read back after the build, so that the device carries the format the graph reports.
    m_CaptureDevice.SetVideoFormat(m_pVideoGraph->GetVideoFormat());
    m_pVideoGraph->Play();
    m_pVideoSample = new zeVideoSample(m_pVideoGraph->GetVideoFormat(), nullptr);
    return m_pBucketsPool != nullptr && m_pVideoGraph != nullptr && m_pVideoSample != nullptr;
}

void zeLiveSystem::Finish()
{
    // The graph goes first: its streaming stops before the pool it fills.
    if (m_pVideoGraph != nullptr)
    {
        m_pVideoGraph->FinishGraph();
        delete m_pVideoGraph;
        m_pVideoGraph = nullptr;
    }
    // Deleting null is harmless and each pointer deleted here is reset, so Finish may run twice,
    // as it does when UnloadLiveSystems calls it just before the destructor.
    delete m_pBucketsPool;
    m_pBucketsPool = nullptr;
    // A sample event still on a list finds no bucket in the posted sample.
    m_PostedSample.m_pSampleBuffer = nullptr;
    m_bPostedPending = false;
    delete m_pVideoSample;
    m_pVideoSample = nullptr;
    m_BuiltWidth = 0;
    m_BuiltHeight = 0;
}

zeLiveSystems::zeLiveSystems() : m_pVideoFramework(new zeGsFramework())
{
    Init(0, nullptr);
}

zeLiveSystems::~zeLiveSystems()
{
    delete m_pVideoFramework;
    m_pVideoFramework = nullptr;
}

bool zeLiveSystems::LoadLiveSystems(zeCaptureDevices* devices)
{
    m_pVideoFramework->SetPreferredDevices(devices);
    zeCaptureDevices* found = m_pVideoFramework->LoadCaptureDevices();
    return found != nullptr && found->Count() > 0;
}

bool zeLiveSystems::UpdateLiveSystems()
{
    zeCaptureDevices* devices = m_pVideoFramework->UpdateCaptureDevices();
    const int before = static_cast<int>(Count());
    if (devices == nullptr)
        return false;
    for (int i = 0; i < static_cast<int>(devices->Count()); i++)
    {
        zeCaptureDevice d = devices->Get(i);
        // Device i belongs to live system i; devices beyond the end of the list are passed over.
        zeLiveSystem* live = i < static_cast<int>(Count()) ? Get(i) : nullptr;
        if (live == nullptr)
            continue;
        if (d.IsPresent())
        {
            zeCaptureDevice c = live->GetCaptureDevice();
            // An empty slot, with neither path nor presence, takes the device found at its index.
            if (c.GetPath().Length() == 0 && !c.IsPresent())
            {
                live->SetCaptureDevice(d);
                if (m_pVideoFramework->CheckCaptureDevice(i))
                {
                    m_pVideoFramework->SetPreferredFormat(d);
                    live->Init();
                }
            }
            else if (c.GetPath() == d.GetPath() && !c.IsPresent())
            {
                // The same device is back. If it cannot be opened yet, its flag stays false and
                // the next update tries again. A device with another path matches neither branch
                // and leaves the slot alone.
                if (m_pVideoFramework->CheckCaptureDevice(i))
                {
                    // GetCaptureDevice returns by value, so the changed device has to be handed
                    // back.
                    c.Present(true);
                    live->SetCaptureDevice(c);
                    live->Init();
                }
            }
        }
        else
        {
            zeCaptureDevice c = live->GetCaptureDevice();
            // Both must hold: the device is reported gone and its graph no longer runs. A capture
            // that still runs is not torn down because its device is missing from the list.
            if (c.IsPresent() && live->GetVideoGraph() != nullptr &&
                !live->GetVideoGraph()->IsRunning())
            {
                live->Finish();
                c.Present(false);
                live->SetCaptureDevice(c);
            }
        }
    }
    return static_cast<int>(Count()) > before;
}

bool zeLiveSystems::UnloadLiveSystems()
{
    m_pVideoFramework->CleanCaptureDevices();
    for (int i = 0; i < static_cast<int>(Count()); i++)
    {
        zeLiveSystem* live = Get(i);
        if (live != nullptr)
        {
            live->Finish();
            delete live;
        }
    }
    Empty();
    return Count() == 0;
}

bool zeLiveSystems::GetStatus(int index)
{
    zeLiveSystem* live = Get(index);
    return live != nullptr && live->GetCaptureDevice().IsPresent();
}
