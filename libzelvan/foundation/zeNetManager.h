// The network resource: keeps the list of network objects. The system's own
// network traffic (OSC, TUIO) is carried by its device plug-ins; the TCP
// server classes are in zeNetServer.h.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

class zeNetObject : public zeAbstract
{
};

class zeNetManager : public zeAbstract
{
public:
    // The manager's identity in the resource manager: an object of type
    // resource, of resource type network, named and labelled "netmanager".
    static constexpr int32_t IdentityObjectType = 5;
    static constexpr int32_t IdentityResourceType = 3;
    static constexpr const char* IdentityName = "netmanager";

    zeNetManager();
    ~zeNetManager() override;

    zeNetManager(const zeNetManager&) = delete;
    zeNetManager& operator=(const zeNetManager&) = delete;

    // Both empty the list of network objects (which are not owned).
    bool Init() override;
    bool Finish() override;

    int32_t GetObjectType() const { return m_ObjectType; }
    int32_t GetResourceType() const { return m_ResourceType; }
    const zeText0& GetName() const { return m_Name; }
    const zeText0& GetLabelName() const { return m_LabelName; }

    zeNetObjects* GetNetObjects() { return &m_NetObjects; }

private:
    int32_t m_ObjectType;
    int32_t m_ResourceType;
    zeText0 m_Name;
    zeText0 m_LabelName;
    zeNetObjects m_NetObjects;
};
