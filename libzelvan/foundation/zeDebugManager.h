// The log as a resource of the resource manager. Its operations forward to the
// process-wide log, which works before the manager is initialised and after it
// is finished.
#pragma once

#include "foundation/zeAbstract.h"
#include "resources/zeResource.h"

class zeDebugManager : public zeResource
{
public:
    // An object of kind resource, of resource type debug, named and labelled
    // "debugmanager".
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
