// The time resource: the register through which objects make and register
// their relative timers, so that timers can be found, re-based and dropped by
// the id of their owner object or by their own timer id. It also offers the
// master clock.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "resources/zeResource.h"

class zeTimeManager : public zeResource
{
public:
    // An object of kind resource, of resource type time, named "Time
    // Manager" and labelled "timemanager".
    zeTimeManager();
    // Deletes the timers it made; registered timers of other owners are left
    // alone.
    ~zeTimeManager() override;

    zeTimeManager(const zeTimeManager&) = delete;
    zeTimeManager& operator=(const zeTimeManager&) = delete;

    // Empties the register without deleting any timer.
    bool Init() override;
    // Unregisters and deletes the timers made by NewTimer.
    bool Finish() override;

    // The object kind (GetType).
    int32_t GetObjectType() const { return GetType(); }

    // The elapsed time of the master timer in ms.
    uint32_t GetTicks();

    // A new stopped timer (ids -1, no reference timer), registered. The
    // manager owns it and deletes it at Finish, at its destruction or through
    // DeleteTimer; its user must not delete it.
    zeTimer* NewTimer();
    // Registers a timer of another owner; the manager never deletes it. An
    // owner that deletes a registered timer calls RemoveTimer first.
    void AddTimer(zeTimer* timer);
    // Unregisters every entry of timer; the timer itself is not deleted.
    // Returns true when the timer was registered.
    bool RemoveTimer(zeTimer* timer);
    // Unregisters timer and deletes it when this manager made it. A timer of
    // another owner is only unregistered (false); null or a timer already
    // deleted is ignored (false).
    bool DeleteTimer(zeTimer* timer);
    // True when this manager made timer and it still exists.
    bool OwnsTimer(const zeTimer* timer) const;

    // Re-bases every registered timer on its clock.
    void FixTimers();
    // Moves the master timer to ms and re-bases every registered timer.
    void SetDuration(uint32_t ms);
    // Unregister the timers with the given id (a timer made by this manager
    // stays alive until Finish or DeleteTimer).
    void ClearByObjectId(int32_t id);
    void ClearByTimerId(int32_t id);
    void FixByObjectId(int32_t id);

    zeTimers m_Timers;

private:
    // Removes every registered timer matching pred, keeping the others' order.
    template <class Pred>
    void RemoveWhere(Pred pred);
    void DeleteOwnedTimers();

    // The timers made by NewTimer, owned by the manager.
    zeTimers m_OwnedTimers;
};
