// The input/output device plug-ins: the factory base that a input/output device plug-in library
// implements, the record of one loaded library and the pair of functions by
// which a manager creates and deletes input/output device objects by plug-in name.
//
// A library of this kind lives at modules folder + "/iodevices/" + name + ".so"
// and exports CreateIODeviceFactory and DestroyIODeviceFactory (see zePluginExport.h).
#pragma once

#include "foundation/zeArrays.h"
#include "resources/zePluginRecord.h"

class zeIODevice;

// Implemented by every input/output device plug-in: makes and deletes its objects.
class zeIODeviceFactory
{
public:
    virtual ~zeIODeviceFactory();
    // A new object of the plug-in's class.
    virtual zeIODevice* Create() = 0;
    // Deletes the object (nothing for null).
    virtual void Destroy(zeIODevice* object) = 0;
};

class zeIODevicePlugin : public zePluginRecord<zeIODeviceFactory, zeIODevice>
{
public:
    // Loads the library at path.
    explicit zeIODevicePlugin(zeText0 path);
    ~zeIODevicePlugin() override;

    static const zePluginKind& Kind();
};

// A new object of the plug-in named name; the library is loaded once per
// path and kept in list. Null for "nil", a refused name, a library that cannot
// be loaded or that makes nothing.
zeIODevice* zeNewIODevice(zeText0 name, zeIODevicePluginsArray& list);
// Deletes an object made by zeNewIODevice through its library's factory, found
// again from the object's plug-in name; the library is released after its
// last object. False (the object left alive) when no record of list made it.
bool zeDeleteIODevice(zeIODevice* object, zeIODevicePluginsArray& list);
