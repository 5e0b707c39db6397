// The plainswarm plug-in library: its factory and the two exported functions.
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"

#include "zeEffectPlainSwarm.h"

ZE_PLUGIN_FACTORY(Effect, zeEffectPlainSwarm)
