// The array classes of pointers, plain numbers and texts. Every class here
// is declared with ZE_ARRAY (see zeArray.h). Pointer arrays never own the
// objects they point to; zeTextArray is declared with the text type.
#ifndef ZE_FOUNDATION_ZEARRAYS_H
#define ZE_FOUNDATION_ZEARRAYS_H

#include "foundation/zeArray.h"
#include "foundation/zeText0.h"

// A declaration of the template is enough here: zeVector2fpArray holds only pointers to
// zeVector2<float>, and naming such a pointer does not need the template's body.
template <typename T>
class zeVector2;

// These names stay incomplete types in this header, which keeps it free of their own headers. A
// pointer to one can be stored, copied and compared, but code that reaches into an object or
// deletes it must include the header that defines its class first.
class zeCircularVideoBuffer;
class zeConnection;
class zeConnector;
class zeDataSessionEventKey;
class zeDataSessionKey;
class zeDirectory;
class zeDisplay;
class zeEffect;
class zeEventPacket;
class zeFBO;
class zeFile;
class zeFont;
class zeGuiObject;
class zeIODevice;
class zeIODevicePlugin;
class zeInlet;
class zeLiveSystem;
class zeMasterEffect;
class zeMasterPlugin;
class zeMathFunction;
class zeMathVariable;
class zeNetConnection;
class zeNetObject;
class zeOutlet;
class zePlugin;
class zePostEffect;
class zePostPlugin;
class zePreEffect;
class zePrePlugin;
class zeReactionListener;
class zeRenderClip;
class zeResource;
class zeResourcePlugin;
class zeSceneNode;
class zeShader;
class zeSound;
class zeSoundBuffer;
class zeSoundEffect;
class zeTexture;
class zeTextureBuffer;
class zeTextureFilter;
class zeTextureMemory;
class zeTimer;
class zeTrackerFeature;
class zeVideoBuffer;
class zeVideoBufferPath;
class zeVideoFrame;
class zeZelvanObject;

// Arrays of pointers.
ZE_ARRAY(zeSceneNodePointerArray, zeSceneNode*);
// Since an array does not own its objects, destroying one elsewhere leaves its pointer here
// dangling. Take the pointer out of each array that holds it before the object goes.
ZE_ARRAY(zeReactionListeners, zeReactionListener*);
ZE_ARRAY(zeConnectors, zeConnector*);
ZE_ARRAY(zeConnections, zeConnection*);
ZE_ARRAY(zeInlets, zeInlet*);
ZE_ARRAY(zeOutlets, zeOutlet*);
ZE_ARRAY(zeDataSessionKeys, zeDataSessionKey*);
ZE_ARRAY(zeDataSessionEventKeys, zeDataSessionEventKey*);
// Arrays of different element types are different types: one cannot be passed where another is
// expected, even if a pointer to the one element converts to the other.
ZE_ARRAY(zeEffectsArray, zeEffect*);
ZE_ARRAY(zeEventPacketArray, zeEventPacket*);
ZE_ARRAY(zeFBOArray, zeFBO*);
ZE_ARRAY(zeFileArray, zeFile*);
ZE_ARRAY(zeDirectoryArray, zeDirectory*);
ZE_ARRAY(zeTrackerFeatureArray, zeTrackerFeature*);
ZE_ARRAY(zeFonts, zeFont*);
ZE_ARRAY(zeGuiObjectArray, zeGuiObject*);
ZE_ARRAY(zeIODevicesArray, zeIODevice*);
ZE_ARRAY(zeIODevicePluginsArray, zeIODevicePlugin*);
ZE_ARRAY(zeMasterEffectsArray, zeMasterEffect*);
ZE_ARRAY(zeMasterPluginsArray, zeMasterPlugin*);
ZE_ARRAY(zeMathVariableArray, zeMathVariable*);
ZE_ARRAY(zeMathFunctionArray, zeMathFunction*);
// The elements are pointers to vectors, not vectors: two entries may name the same vector, and a
// change through one then shows through the other.
ZE_ARRAY(zeVector2fpArray, zeVector2<float>*);
ZE_ARRAY(zeZelvanObjects, zeZelvanObject*);
ZE_ARRAY(zeNetObjects, zeNetObject*);
ZE_ARRAY(zeNetConnections, zeNetConnection*);
ZE_ARRAY(zePluginsArray, zePlugin*);
ZE_ARRAY(zePostEffectsArray, zePostEffect*);
ZE_ARRAY(zePostPluginsArray, zePostPlugin*);
ZE_ARRAY(zePreEffectsArray, zePreEffect*);
ZE_ARRAY(zePrePluginsArray, zePrePlugin*);
ZE_ARRAY(zeRenderClips, zeRenderClip*);
ZE_ARRAY(zeDisplays, zeDisplay*);
ZE_ARRAY(zeResources, zeResource*);
ZE_ARRAY(zeResourcePluginsArray, zeResourcePlugin*);
ZE_ARRAY(zeShaderArray, zeShader*);
ZE_ARRAY(zeSoundArray, zeSound*);
ZE_ARRAY(zeSoundEffectArray, zeSoundEffect*);
ZE_ARRAY(zeSoundBufferArray, zeSoundBuffer*);
ZE_ARRAY(zeTextureArray, zeTexture*);
ZE_ARRAY(zeTextureFilterArray, zeTextureFilter*);
ZE_ARRAY(zeTextureBuffers, zeTextureBuffer*);
// The elements here are zeTextureMemory pointers, although the array is called frames.
ZE_ARRAY(zeTextureFrames, zeTextureMemory*);
ZE_ARRAY(zeTimers, zeTimer*);
ZE_ARRAY(zeCircularVideoBuffers, zeCircularVideoBuffer*);
ZE_ARRAY(zeVideoFrames, zeVideoFrame*);
ZE_ARRAY(zeVideoBuffers, zeVideoBuffer*);
ZE_ARRAY(zeLiveSystemPtrs, zeLiveSystem*);
ZE_ARRAY(zeVideoBufferPaths, zeVideoBufferPath*);

// Arrays of plain numbers.
ZE_ARRAY(zeIntArray, unsigned int);
ZE_ARRAY(zeBoolArray, bool);
// A float holds whole numbers exactly only up to 16777216; 16777217 stored here reads back as
// 16777216.
ZE_ARRAY(zeFloatArray, float);

#endif
