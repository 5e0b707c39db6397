// The base of every input/output device (object kind ZE_ZOB_IODEVICE):
// keyboards and mice fed by the host, and plug-ins such as the OSC and TUIO
// receivers and senders, a depth camera or a remote-control channel.
//
// A device plug-in implements at least Init, Finish, Update(events),
// GetStatus, GetValue(code), SetStatus and GetCode (usually GetDefinition
// too). The other operations of the base only log a line marked "[NI]" and
// return a neutral value (null, 0 or an empty datum), which callers treat as
// "no value".
//
// Update(events) runs on the frame thread. A device that walks the event list
// holds its lock for the walk (zeEventListLock); its own threads append with
// zeEventList::Add, whose plain-value form refuses the reserved tags.
#ifndef ZE_OBJECTS_ZEIODEVICE_H
#define ZE_OBJECTS_ZEIODEVICE_H

#include "config/zeData.h"
#include "foundation/zeText0.h"
#include "objects/zeEvent.h"
#include "objects/zeZelvanObject.h"

class zeIODevice : public zeZelvanObject
{
public:
    // Object kind ZE_ZOB_IODEVICE.
    zeIODevice();
    ~zeIODevice() override;

    using zeZelvanObject::Init;
    bool Init() override = 0;
    bool Finish() override = 0;
    void Update(zeEventList* events) override = 0;

    // The state of the code as a switch value (ZE_ON / ZE_OFF).
    virtual signed char GetStatus(int code) = 0;
    virtual void SetValue(int code, int value);
    virtual void SetValue(int code, float value);
    virtual void SetValue(int code, zeData value);
    virtual void SetValue(int code, long size, void* pointer);
    // Null in the base.
    virtual void* GetPointer(int code);
    virtual int GetValue(int code) = 0;
    // An empty datum in the base.
    virtual zeData GetValue(int code, zeDataType type);
    // 0 in the base.
    virtual int GetValue(int code, int index);
    // 0 in the base.
    virtual int GetNValues(int code);
    virtual bool SetStatus(int code, signed char state) = 0;
    // The device's code for a code name; -1 when the device has none.
    virtual int GetCode(zeText0 name) = 0;
};

#endif
