// The post-effect plug-ins: the factory base that a post-effect plug-in library
// implements, the record of one loaded library and the pair of functions by
// which a manager creates and deletes post-effect objects by plug-in name.
//
// A library of this kind lives at modules folder + "/posteffects/" + name + ".so"
// and exports CreatePostEffectFactory and DestroyPostEffectFactory (see zePluginExport.h).
#pragma once

#include "foundation/zeArrays.h"
#include "resources/zePluginRecord.h"

class zePostEffect;

// Implemented by every post-effect plug-in: makes and deletes its objects.
class zePostEffectFactory
{
public:
    virtual ~zePostEffectFactory();
    // A new object of the plug-in's class.
    virtual zePostEffect* Create() = 0;
    // Deletes the object (nothing for null).
    virtual void Destroy(zePostEffect* object) = 0;
};

class zePostPlugin : public zePluginRecord<zePostEffectFactory, zePostEffect>
{
public:
    // Loads the library at path.
    explicit zePostPlugin(zeText0 path);
    ~zePostPlugin() override;

    static const zePluginKind& Kind();
};

// A new object of the plug-in named name; the library is loaded once per
// path and kept in list. Null for "nil", a refused name, a library that cannot
// be loaded or that makes nothing.
zePostEffect* zeNewPostEffect(zeText0 name, zePostPluginsArray& list);
// Deletes an object made by zeNewPostEffect through its library's factory, found
// again from the object's plug-in name; the library is released after its
// last object. False (the object left alive) when no record of list made it.
bool zeDeletePostEffect(zePostEffect* object, zePostPluginsArray& list);
