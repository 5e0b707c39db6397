// The quicksketch2 plug-in library: its factory and the two exported functions.
#include "resources/zeEffect.h"
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"

#include "zeEffectQuickSketch2.h"

ZE_PLUGIN_FACTORY_CLASS(Effect, zeEffectQuickSketch2Factory, zeEffectQuickSketch2)
