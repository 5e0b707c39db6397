// The spatialaudio plug-in library: its factory and the two exported
// functions.
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"

#include "zeEffectSpatialAudio.h"

ZE_PLUGIN_FACTORY_CLASS(Effect, zeEffectSpatialAudioFactory, zeEffectSpatialAudio)
