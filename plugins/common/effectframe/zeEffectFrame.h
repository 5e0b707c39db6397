// The frame every pre-, post- and master-effect plug-in library shares.
//
// The factory pair. A library holds one object class of one kind and writes,
// once, at namespace scope:
//
//   ZE_EFFECT_PLUGIN(PostEffect, zeWarpMeshFactory, zeWarpMesh)
//
// which defines the factory class (Create makes one object, Destroy deletes
// one; null does nothing) and exports, with C linkage, Create<Kind>Factory
// (the library's one factory, made on the first call, the same one until
// Destroy<Kind>Factory) and Destroy<Kind>Factory (deletes it; a second call
// does nothing). The object's constructor names it after the library's file
// name: the loaders find the library again by that name when they delete the
// object.
//
// Device-code actions. An effect binds the values of its "codes" parameter
// to numbered actions (zeEffect::LoadCodes: value i is action i, its first
// sub-value a label, every further one the name of a device code). Each
// frame the plug-in's Interaction walks the bindings with
// zeFrameWalkDeviceCodes: for every action in increasing number and every
// bound (device, code) in binding order, the device's status is read and,
// when it is not 0 (either sign), the action runs with the device's value
// for that code. Two active codes on one action run it twice.
#ifndef ZE_PLUGINS_ZEEFFECTFRAME_H
#define ZE_PLUGINS_ZEEFFECTFRAME_H

#include "config/zeConfig.h"
#include "config/zeValue.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeEffect.h"
#include "resources/zeMasterPlugin.h"
#include "resources/zePluginExport.h"
#include "resources/zePostPlugin.h"
#include "resources/zePrePlugin.h"

class zeGLManager;
class zeRenderManager;
class zeTexture;

// The exports of a frame plug-in: its named factory class and the two
// factory functions.
#define ZE_EFFECT_PLUGIN(Kind, FactoryClass, Class)                                                \
    ZE_PLUGIN_FACTORY_CLASS(Kind, FactoryClass, Class)

// Whether the walk reads the device's value of a firing code.
enum zeFrameCodeValue
{
    ZE_FRAME_VALUE_READ,
    ZE_FRAME_VALUE_SKIP
};

// Runs action(number, value) for every bound code whose status is not 0, in
// action order and binding order. An entry whose device slot is empty or gone
// is skipped. With ZE_FRAME_VALUE_SKIP the value is never read (passed as 0).
// Nothing happens when the effect holds no code lists or without devices.
template <class Action>
void zeFrameWalkDeviceCodes(const zeEffect& effect, zeIODeviceManager* devices,
                            zeFrameCodeValue read, Action&& action)
{
    zeDeviceCodeList* lists = effect.GetDeviceCodes();
    if (lists == nullptr || devices == nullptr)
        return;
    zeIODevicesArray& list = devices->IODevices();
    const int count = effect.GetDeviceCodesCount();
    for (int i = 0; i < count; i++)
    {
        for (zeDeviceCode* entry = lists[i].m_pFirst; entry != nullptr; entry = entry->m_pNext)
        {
            zeIODevice* device = list.Get(entry->m_iDevice);
            if (device == nullptr)
                continue;
            const signed char status = device->GetStatus(entry->m_iCode);
            const int value = read == ZE_FRAME_VALUE_READ ? device->GetValue(entry->m_iCode) : 0;
            if (status != 0)
                action(i, value);
        }
    }
}

// Runs f(effect) on every effect of one of the effect manager's lists, from
// the first up to the list's first empty slot.
template <class List, class F>
void zeFrameEveryEffect(List& list, F&& f)
{
    for (int i = 0; i < static_cast<int>(list.Count()); i++)
    {
        zeEffect* effect = list.Get(i);
        if (effect == nullptr)
            return;
        f(*effect);
    }
}

// A parameter reference from a plug-in's own enumerator (an enumerator alone
// would pick the configuration's by-position overloads).
inline zeParamReference zeRef(int reference)
{
    return zeParamReference(reference);
}

// The render and GL managers of the object's resource manager; null when it
// has none (or is not a project's resource manager).
zeRenderManager* zeFrameRenderManager(const zeZelvanObject& object);
zeGLManager* zeFrameGLManager(const zeZelvanObject& object);

// A datum as a number at the tempo angle: its function evaluated at angle
// when it holds one, else its number.
double zeFrameEvalAt(const zeData& data, double angle);
// The data of the parameter bound to reference, evaluated at angle.
double zeFrameEvalAt(zeConfig& config, zeParamReference reference, double angle);
// The texture object a texture parameter's data holds; null when none.
zeTexture* zeFrameTexture(zeConfig& config, zeParamReference reference);

// The placement functions of a plug-in: three references each for the
// translation, the rotation and the scale, x, y and z in consecutive
// references starting at translate, rotate and scale.
//
// zeFrameAddPlacement defines the nine parameters, in the order
// "translatex" to "translatez", "rotatex" to "rotatez", "scalex" to "scalez",
// as functions of the tempo (0 by default, 1 for the scale).
void zeFrameAddPlacement(zeConfigDefinition* def, int translate, int rotate, int scale);
// Multiplies the current matrix by the placement at the tempo angle: the
// translation, the rotations about x, y and z (degrees), then the scale.
void zeFramePlace(zeConfig& config, double angle, int translate, int rotate, int scale);

#endif
