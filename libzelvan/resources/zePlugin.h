// The effect plug-ins: the factory base that a effect plug-in library
// implements, the record of one loaded library and the pair of functions by
// which a manager creates and deletes effect objects by plug-in name.
//
// A library of this kind lives at modules folder + "/effects/" + name + ".so"
// and exports CreateEffectFactory and DestroyEffectFactory (see zePluginExport.h).
#pragma once

#include "foundation/zeArrays.h"
#include "resources/zePluginRecord.h"

class zeEffect;

// Implemented by every effect plug-in: makes and deletes its objects.
class zeEffectFactory
{
public:
    virtual ~zeEffectFactory();
    // A new object of the plug-in's class.
    virtual zeEffect* Create() = 0;
    // Deletes the object (nothing for null).
    virtual void Destroy(zeEffect* object) = 0;
};

class zePlugin : public zePluginRecord<zeEffectFactory, zeEffect>
{
public:
    // Loads the library at path.
    explicit zePlugin(zeText0 path);
    ~zePlugin() override;

    static const zePluginKind& Kind();
};

// A new object of the plug-in named name; the library is loaded once per
// path and kept in list. Null for "nil", a refused name, a library that cannot
// be loaded or that makes nothing.
zeEffect* zeNewEffect(zeText0 name, zePluginsArray& list);
// Deletes an object made by zeNewEffect through its library's factory, found
// again from the object's plug-in name; the library is released after its
// last object. False (the object left alive) when no record of list made it.
bool zeDeleteEffect(zeEffect* object, zePluginsArray& list);
