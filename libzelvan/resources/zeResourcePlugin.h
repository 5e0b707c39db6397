// The resource plug-ins: the factory base that a resource plug-in library
// implements, the record of one loaded library and the pair of functions by
// which a manager creates and deletes resource objects by plug-in name.
//
// A library of this kind lives at modules folder + "/resources/" + name + ".so"
// and exports CreateResourceFactory and DestroyResourceFactory (see zePluginExport.h).
#pragma once

#include "foundation/zeArrays.h"
#include "resources/zePluginRecord.h"

class zeResource;

// Implemented by every resource plug-in: makes and deletes its objects.
class zeResourceFactory
{
public:
    virtual ~zeResourceFactory();
    // A new object of the plug-in's class.
    virtual zeResource* Create() = 0;
    // Deletes the object (nothing for null).
    virtual void Destroy(zeResource* object) = 0;
};

class zeResourcePlugin : public zePluginRecord<zeResourceFactory, zeResource>
{
public:
    // Loads the library at path.
    explicit zeResourcePlugin(zeText0 path);
    ~zeResourcePlugin() override;

    static const zePluginKind& Kind();
};

// A new object of the plug-in named name; the library is loaded once per
// path and kept in list. Null for "nil", a refused name, a library that cannot
// be loaded or that makes nothing.
zeResource* zeNewResource(zeText0 name, zeResourcePluginsArray& list);
// Deletes an object made by zeNewResource through its library's factory, found
// again from the object's plug-in name; the library is released after its
// last object. False (the object left alive) when no record of list made it.
bool zeDeleteResource(zeResource* object, zeResourcePluginsArray& list);
