// The featuretracker plug-in library: its factory and the two exported
// functions.
#include "resources/zePluginExport.h"
#include "resources/zeResourcePlugin.h"

#include "zeFeatureTracker.h"

ZE_PLUGIN_FACTORY(Resource, zeFeatureTracker)
