#include "foundation/zeNetManager.h"

zeNetManager::zeNetManager()
{
    SetResourceType(ZE_RESOURCE_NET);
    SetName("netmanager");
    SetLabelName("netmanager");
    m_NetObjects.Init(0, nullptr);
}

zeNetManager::~zeNetManager() {}

bool zeNetManager::Init()
{
    m_NetObjects.Init(0, nullptr);
    return true;
}

bool zeNetManager::Finish()
{
    m_NetObjects.Init(0, nullptr);
    return true;
}
