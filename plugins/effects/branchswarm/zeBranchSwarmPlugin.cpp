// The branchswarm plug-in library: its factory and the two exported functions.
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"

#include "zeEffectBranchSwarm.h"

ZE_PLUGIN_FACTORY(Effect, zeEffectBranchSwarm)
