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

// The factory of a library is one object of the library, shared by every
// record that loaded it (two managers may load the same plug-in: a scene's
// children and the console's effects). Each record that took the factory
// counts itself in; only the last one out may let the library delete it.
void zePluginFactoryAcquire(zePluginHandle handle);
// True when the caller was the last user of the library's factory.
bool zePluginFactoryRelease(zePluginHandle handle);

// True for "nil" in any mix of case: an empty slot.
bool zePluginIsNil(const zeText0& name);
// True when the name is a plain file name: no "/", no "\" and no "..".
bool zePluginNameIsPlain(const zeText0& name);
// modules folder + kindFolder + name + suffix.
zeText0 zePluginPath(const char* kindFolder, const zeText0& name);
// Byte-wise comparison without regard to case (ASCII letters).
bool zePluginSameName(const zeText0& a, const zeText0& b);
