/*
 * Gives resources their start and end: Init passes a nameless resource or one whose base Init
 * fails, and otherwise lets the connectors decide. Resource elements carry a manager pointer they
 * do not own.
 */
#include "resources/zeResource.h"

zeResource::zeResource() : m_ResourceType(ZE_RESOURCE_NONE)
{
    SetType(ZE_ZOB_RESOURCE);
}

zeResource::~zeResource() {}

bool zeResource::Init()
{
    // The name is tested first, so a resource without a configuration name never runs the base
    // Init; both cases count as success, and only a connector failure returns false.
    if (GetConfigName().Length() == 0 || !zeZelvanObject::Init())
    {
        ZEDebug2->Message(zeText0("No ") + GetName() + " configuration file defined. Continue.");
        return true;
    }
    if (!CreateConnectors())
    {
        ZEDebug2->Error(zeText0("Errors creating connectors or loading param values for ") +
                        GetConfigName() + " configuration file");
        return false;
    }
    return true;
}

bool zeResource::Finish()
{
    return true;
}

zeResourceElement::zeResourceElement() : m_pResourceManager(nullptr) {}

zeResourceElement::zeResourceElement(const zeResourceElement& other)
    : zeAbstract(other), m_pResourceManager(other.m_pResourceManager)
{
}

zeResourceElement& zeResourceElement::operator=(const zeResourceElement& other)
{
    zeAbstract::operator=(other);
    m_pResourceManager = other.m_pResourceManager;
    return *this;
}

zeResourceElement::~zeResourceElement() {}

bool zeResourceElement::Init(zeResourceManager* manager)
{
    SetResourceManager(manager);
    zeAbstract::Init();
    return true;
}
