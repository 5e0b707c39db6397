// The glowtrace plug-in library: its factory and the two exported functions.
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"

#include "zeEffectGlowTrace.h"

ZE_PLUGIN_FACTORY_CLASS(Effect, zeEffectGlowTraceFactory, zeEffectGlowTrace)
