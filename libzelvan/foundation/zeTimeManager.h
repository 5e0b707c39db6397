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

class zeTimeManager : public zeAbstract
{
public:
    // Identity of the time resource for the resource manager.
    static constexpr int32_t TimeManagerObjectType = 5;   // object kind: resource
    static constexpr int32_t TimeManagerResourceType = 5; // resource kind: time
    static constexpr const char* TimeManagerName = "Time Manager";
    static constexpr const char* TimeManagerLabelName = "timemanager";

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

    int32_t GetObjectType() const { return m_ObjectType; }
    int32_t GetResourceType() const { return m_ResourceType; }
    const zeText0& GetName() const { return m_Name; }
    const zeText0& GetLabelName() const { return m_LabelName; }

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

    int32_t m_ObjectType;
    int32_t m_ResourceType;
    zeText0 m_Name;
    zeText0 m_LabelName;
    // The timers made by NewTimer, owned by the manager.
    zeTimers m_OwnedTimers;
};
