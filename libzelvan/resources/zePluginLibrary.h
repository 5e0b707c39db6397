// Loading plug-in libraries: the small platform layer over the dynamic loader
// and the path rule shared by the six plug-in kinds.
//
// A plug-in is named by a plain file name. Its library is found at
//   modules folder + kind folder + name + ".so"
// for example ../../plugins/effects/branchswarm.so with the default modules
// folder (zeDataManager::GetModulesDir, read anew on every call). The name
// "nil", in any case, stands for an empty slot and loads nothing. A name that
// holds a path separator or ".." is refused: it could reach any library on the
// machine.
//
// A plug-in library exports exactly two functions with C linkage for its kind
// (see zePluginExport.h for the macro that writes them).
#pragma once

#include "foundation/zeText0.h"

// The loader's handle of a loaded library; null when nothing is loaded.
typedef void* zePluginHandle;

// The file suffix of plug-in libraries on this platform.
extern const char* const ZE_PLUGIN_SUFFIX;

// Loads the library at path (all symbols bound at once, kept local to the
// library). Null on failure; zePluginLastError then tells why.
zePluginHandle zeLoadPlugin(zeText0 path);
// Releases the library and sets the handle to null; nothing for a null handle.
void zeUnloadPlugin(zePluginHandle& handle);
// The address of an exported symbol, null when the library does not export it.
void* zePluginSymbol(zePluginHandle handle, const char* name);
// The loader's text for the last failure of zeLoadPlugin on this thread.
zeText0 zePluginLastError();

// A library has one factory, while each owner (an effect manager per scene,
// the console's, a device manager, a resource manager) keeps records of its
// own: the factory must outlive every record that took it. Each record that
// got the factory from a library counts itself in with zePluginShareFactory,
// and counts itself out with zePluginReleaseFactory, which answers true when
// no record uses the library's factory any more, so that it may be
// destroyed. zePluginFactoryInUse tells whether any record uses it.
void zePluginShareFactory(zePluginHandle library);
bool zePluginReleaseFactory(zePluginHandle library);
bool zePluginFactoryInUse(zePluginHandle library);

// True for "nil" in any mix of case: an empty slot.
bool zePluginIsNil(const zeText0& name);
// True when the name is a plain file name: no "/", no "\" and no "..".
bool zePluginNameIsPlain(const zeText0& name);
// modules folder + kindFolder + name + suffix.
zeText0 zePluginPath(const char* kindFolder, const zeText0& name);
// Byte-wise comparison without regard to case (ASCII letters).
bool zePluginSameName(const zeText0& a, const zeText0& b);
