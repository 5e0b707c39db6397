// The network resource: keeps the list of network objects. The system's own
// network traffic (OSC, TUIO) is carried by its device plug-ins; the TCP
// server classes are in zeNetServer.h.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "resources/zeResource.h"

class zeNetObject : public zeAbstract
{
};

class zeNetManager : public zeResource
{
public:
    // An object of kind resource, of resource type network, named and
    // labelled "netmanager".
    zeNetManager();
    ~zeNetManager() override;

    zeNetManager(const zeNetManager&) = delete;
    zeNetManager& operator=(const zeNetManager&) = delete;

    // Both empty the list of network objects (which are not owned).
    bool Init() override;
    bool Finish() override;

    // The object kind (GetType).
    int32_t GetObjectType() const { return GetType(); }

    zeNetObjects* GetNetObjects() { return &m_NetObjects; }

private:
    zeNetObjects m_NetObjects;
};
