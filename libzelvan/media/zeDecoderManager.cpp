/*
 * Gives the two managers their resource type, name and label, and ties the decoder manager's Init
 * to having a resource manager.
 */
#include "media/zeDecoderManager.h"

zeDecoderManager::zeDecoderManager()
{
    SetResourceType(ZE_RESOURCE_DECODER);
    SetName("decodermanager");
    SetLabelName("decodermanager");
}

zeDecoderManager::~zeDecoderManager()
{
    // Qualified, since virtual dispatch no longer reaches derived classes here.
    zeDecoderManager::Finish();
}

bool zeDecoderManager::Init()
{
    return GetResourceManager() != nullptr;
}

bool zeDecoderManager::Finish()
{
    return true;
}

bool zeDecoderManager::OpenVideo(zeText0 filename)
{
    zeLogMessage(zeText0("zeDecoderManager::OpenVideo > filename: ") + filename);
    return false;
}

zeFilterManager::zeFilterManager()
{
    SetResourceType(ZE_RESOURCE_FILTER);
    SetName("filtermanager");
    SetLabelName("filtermanager");
}
