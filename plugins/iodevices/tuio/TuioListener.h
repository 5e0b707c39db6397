// What a TUIO client tells the objects that listen to it. Every callback runs
// on the client's receive thread, outside the client's cursor and object
// locks, with an object that stays valid for the duration of the call.
#pragma once

#include "TuioContainer.h"
#include "TuioTime.h"

namespace TUIO
{

class TuioListener
{
public:
    virtual ~TuioListener() {}

    virtual void addTuioObject(TuioObject* object) = 0;
    virtual void updateTuioObject(TuioObject* object) = 0;
    // The object is in state TUIO_REMOVED at its last position; the client
    // deletes it after the call.
    virtual void removeTuioObject(TuioObject* object) = 0;
    virtual void addTuioCursor(TuioCursor* cursor) = 0;
    virtual void updateTuioCursor(TuioCursor* cursor) = 0;
    // As removeTuioObject.
    virtual void removeTuioCursor(TuioCursor* cursor) = 0;
    // After each frame the client accepted.
    virtual void refresh(TuioTime frameTime) = 0;
};

} // namespace TUIO
