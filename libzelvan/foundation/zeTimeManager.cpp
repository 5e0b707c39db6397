#include "foundation/zeTimeManager.h"

zeTimeManager::zeTimeManager()
{
    SetResourceType(ZE_RESOURCE_TIME);
    SetName("Time Manager");
    SetLabelName("timemanager");
    m_Timers.Init(0, nullptr);
    m_OwnedTimers.Init(0, nullptr);
}

zeTimeManager::~zeTimeManager()
{
    DeleteOwnedTimers();
}

bool zeTimeManager::Init()
{
    m_Timers.Init(0, nullptr);
    return true;
}

bool zeTimeManager::Finish()
{
    DeleteOwnedTimers();
    return true;
}

uint32_t zeTimeManager::GetTicks()
{
    return zeGetTicks();
}

zeTimer* zeTimeManager::NewTimer()
{
    zeTimer* timer = new zeTimer();
    m_OwnedTimers.Add(timer);
    m_Timers.Add(timer);
    return timer;
}

void zeTimeManager::AddTimer(zeTimer* timer)
{
    m_Timers.Add(timer);
}

template <class Pred>
void zeTimeManager::RemoveWhere(Pred pred)
{
    int i = 0;
    while (i < static_cast<int>(m_Timers.Count()))
    {
        zeTimer* timer = m_Timers.Get(i);
        if (timer != nullptr && pred(timer))
            m_Timers.Remove(i);
        else
            i++;
    }
}

bool zeTimeManager::RemoveTimer(zeTimer* timer)
{
    if (timer == nullptr)
        return false;
    const unsigned before = m_Timers.Count();
    RemoveWhere([timer](zeTimer* t) { return t == timer; });
    return m_Timers.Count() != before;
}

bool zeTimeManager::OwnsTimer(const zeTimer* timer) const
{
    if (timer == nullptr)
        return false;
    for (int i = 0; i < static_cast<int>(m_OwnedTimers.Count()); i++)
        if (m_OwnedTimers.Get(i) == timer)
            return true;
    return false;
}

bool zeTimeManager::DeleteTimer(zeTimer* timer)
{
    if (timer == nullptr)
        return false;
    // Compare pointers only: the timer may belong to someone else or may have
    // been deleted already, so it is not read.
    for (int i = 0; i < static_cast<int>(m_OwnedTimers.Count()); i++)
    {
        if (m_OwnedTimers.Get(i) == timer)
        {
            RemoveTimer(timer);
            m_OwnedTimers.Remove(i);
            delete timer;
            return true;
        }
    }
    if (RemoveTimer(timer))
        zeAbstract::ZEDebug2->Warning(
            "zeTimeManager::DeleteTimer > timer not made by the time manager: unregistered, "
            "not deleted");
    return false;
}

void zeTimeManager::DeleteOwnedTimers()
{
    for (int i = 0; i < static_cast<int>(m_OwnedTimers.Count()); i++)
    {
        zeTimer* timer = m_OwnedTimers.Get(i);
        RemoveTimer(timer);
        delete timer;
    }
    m_OwnedTimers.Empty();
}

void zeTimeManager::FixTimers()
{
    for (int i = 0; i < static_cast<int>(m_Timers.Count()); i++)
    {
        zeTimer* timer = m_Timers.Get(i);
        if (timer != nullptr)
            timer->Fix();
    }
}

void zeTimeManager::SetDuration(uint32_t ms)
{
    zeSetDuration(ms);
    FixTimers();
}

void zeTimeManager::ClearByObjectId(int32_t id)
{
    RemoveWhere([id](zeTimer* t) { return t->GetObjectId() == id; });
}

void zeTimeManager::ClearByTimerId(int32_t id)
{
    RemoveWhere([id](zeTimer* t) { return t->GetTimerId() == id; });
}

void zeTimeManager::FixByObjectId(int32_t id)
{
    for (int i = 0; i < static_cast<int>(m_Timers.Count()); i++)
    {
        zeTimer* timer = m_Timers.Get(i);
        if (timer != nullptr && timer->GetObjectId() == id)
            timer->Fix();
    }
}
