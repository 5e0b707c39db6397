// The master effect plug-ins: the factory base that a master effect plug-in library
// implements, the record of one loaded library and the pair of functions by
// which a manager creates and deletes master effect objects by plug-in name.
//
// A library of this kind lives at modules folder + "/mastereffects/" + name + ".so"
// and exports CreateMasterEffectFactory and DestroyMasterEffectFactory (see zePluginExport.h).
#pragma once

#include "foundation/zeArrays.h"
#include "resources/zePluginRecord.h"

class zeMasterEffect;

// Implemented by every master effect plug-in: makes and deletes its objects.
class zeMasterEffectFactory
{
public:
    virtual ~zeMasterEffectFactory();
    // A new object of the plug-in's class.
    virtual zeMasterEffect* Create() = 0;
    // Deletes the object (nothing for null).
    virtual void Destroy(zeMasterEffect* object) = 0;
};

class zeMasterPlugin : public zePluginRecord<zeMasterEffectFactory, zeMasterEffect>
{
public:
    // Loads the library at path.
    explicit zeMasterPlugin(zeText0 path);
    ~zeMasterPlugin() override;

    static const zePluginKind& Kind();
};

// A new object of the plug-in named name; the library is loaded once per
// path and kept in list. Null for "nil", a refused name, a library that cannot
// be loaded or that makes nothing.
zeMasterEffect* zeNewMasterEffect(zeText0 name, zeMasterPluginsArray& list);
// Deletes an object made by zeNewMasterEffect through its library's factory, found
// again from the object's plug-in name; the library is released after its
// last object. False (the object left alive) when no record of list made it.
bool zeDeleteMasterEffect(zeMasterEffect* object, zeMasterPluginsArray& list);
