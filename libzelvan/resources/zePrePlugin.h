// The pre-effect plug-ins: the factory base that a pre-effect plug-in library
// implements, the record of one loaded library and the pair of functions by
// which a manager creates and deletes pre-effect objects by plug-in name.
//
// A library of this kind lives at modules folder + "/preeffects/" + name + ".so"
// and exports CreatePreEffectFactory and DestroyPreEffectFactory (see zePluginExport.h).
#pragma once

#include "foundation/zeArrays.h"
#include "resources/zePluginRecord.h"

class zePreEffect;

// Implemented by every pre-effect plug-in: makes and deletes its objects.
class zePreEffectFactory
{
public:
    virtual ~zePreEffectFactory();
    // A new object of the plug-in's class.
    virtual zePreEffect* Create() = 0;
    // Deletes the object (nothing for null).
    virtual void Destroy(zePreEffect* object) = 0;
};

class zePrePlugin : public zePluginRecord<zePreEffectFactory, zePreEffect>
{
public:
    // Loads the library at path.
    explicit zePrePlugin(zeText0 path);
    ~zePrePlugin() override;

    static const zePluginKind& Kind();
};

// A new object of the plug-in named name; the library is loaded once per
// path and kept in list. Null for "nil", a refused name, a library that cannot
// be loaded or that makes nothing.
zePreEffect* zeNewPreEffect(zeText0 name, zePrePluginsArray& list);
// Deletes an object made by zeNewPreEffect through its library's factory, found
// again from the object's plug-in name; the library is released after its
// last object. False (the object left alive) when no record of list made it.
bool zeDeletePreEffect(zePreEffect* object, zePrePluginsArray& list);
