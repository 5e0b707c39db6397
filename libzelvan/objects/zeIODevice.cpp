/*
 * Gives a device fallback answers for the operations its plug-in leaves out. Each fallback writes
 * its arguments to the debug log and touches no device state, so a value passed to a setter here
 * cannot be read back through a getter. The constructor sets the object kind before the
 * constructor body of a derived device runs.
 */
#include "objects/zeIODevice.h"

zeIODevice::zeIODevice()
{
    SetType(ZE_ZOB_IODEVICE);
}

zeIODevice::~zeIODevice() {}

void zeIODevice::SetValue(int code, int value)
{
    ZEDebug2->Message(zeText0(" zeIODevice::SetValue [NI] > cd: ") + IntToStr(code) +
                      " vl: " + IntToStr(value));
}

void zeIODevice::SetValue(int code, float value)
{
    ZEDebug2->Message(zeText0(" zeIODevice::SetValue [NI] > cd: ") + IntToStr(code) +
                      " vl: " + FloatToStr(value));
}

void zeIODevice::SetValue(int code, zeData value)
{
    ZEDebug2->Message(zeText0(" zeIODevice::SetValue [NI] > cd: ") + IntToStr(code) +
                      " data: " + value.ToText());
}

void zeIODevice::SetValue(int code, long size, void* pointer)
{
    // The address is logged as a plain number; the memory behind it is not read or kept.
    ZEDebug2->Message(zeText0(" zeIODevice::SetValue [NI] > cd: ") + IntToStr(code) + " s: " +
                      IntToStr(size) + " pointer: " + IntToStr(reinterpret_cast<long>(pointer)));
}

void* zeIODevice::GetPointer(int code)
{
    ZEDebug2->Message(zeText0(" zeIODevice::GetPointer [NI] > devcode: ") + IntToStr(code));
    return nullptr;
}

zeData zeIODevice::GetValue(int code, zeDataType type)
{
    ZEDebug2->Message(zeText0(" zeIODevice::GetValue [NI] > cd: ") + IntToStr(code) +
                      " p_type: " + IntToStr(static_cast<int>(type)));
    return zeData();
}

int zeIODevice::GetValue(int code, int index)
{
    // A real value of 0 and this fallback look the same to the caller; the log line alone tells
    // them apart.
    ZEDebug2->Message(zeText0(" zeIODevice::GetValue [NI] > devcode: ") + IntToStr(code) +
                      " i: " + IntToStr(index));
    return 0;
}

int zeIODevice::GetNValues(int code)
{
    ZEDebug2->Message(zeText0(" zeIODevice::GetNValues [NI] > devcode: ") + IntToStr(code));
    return 0;
}
