/*
 * Hands each static call straight to ZEDebug2 and keeps no text or count of its own, so callers
 * need no instance, and Init and Finish have nothing to set up or release and just report success.
 */
#include "foundation/zeDebugManager.h"

zeDebugManager::zeDebugManager()
{
    SetResourceType(ZE_RESOURCE_DEBUG);
    SetName("debugmanager");
    SetLabelName("debugmanager");
}

zeDebugManager::~zeDebugManager() {}

bool zeDebugManager::Init()
{
    return true;
}

bool zeDebugManager::Finish()
{
    return true;
}

void zeDebugManager::Error(zeText0 t)
{
    zeAbstract::ZEDebug2->Error(t);
}

void zeDebugManager::Message(zeText0 t)
{
    zeAbstract::ZEDebug2->Message(t);
}

void zeDebugManager::Log(zeText0 t)
{
    zeAbstract::ZEDebug2->Log(t);
}

void zeDebugManager::Push(zeText0 t)
{
    zeAbstract::ZEDebug2->Push(t);
}

zeText0 zeDebugManager::Pop()
{
    return zeAbstract::ZEDebug2->Pop();
}

int zeDebugManager::Count()
{
    return zeAbstract::ZEDebug2->Count();
}
