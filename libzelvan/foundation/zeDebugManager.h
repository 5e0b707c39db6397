// The log as a resource of the resource manager. Its operations forward to the
// process-wide log, which works before the manager is initialised and after it
// is finished.
#pragma once

#include "foundation/zeAbstract.h"

class zeDebugManager : public zeAbstract
{
public:
    // The manager's identity in the resource manager: an object of type
    // resource, of resource type debug, named and labelled "debugmanager".
    static constexpr int IdentityObjectType = 5;
    static constexpr int IdentityResourceType = 18;
    static constexpr const char* IdentityName = "debugmanager";

    zeDebugManager();
    ~zeDebugManager() override;

    // Neither loads a configuration nor changes the initialized flag.
    bool Init() override;
    bool Finish() override;

    static void Error(zeText0 t);
    static void Message(zeText0 t);
    static void Log(zeText0 t);
    static void Push(zeText0 t);
    static zeText0 Pop();
    static int Count();
};
