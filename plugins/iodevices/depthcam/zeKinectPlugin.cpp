// The depthcam plug-in's exports: the factory of zeKinect devices.
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginExport.h"
#include "zeKinect.h"

ZE_PLUGIN_FACTORY_CLASS(IODevice, zeKinectFactory, zeKinect)
