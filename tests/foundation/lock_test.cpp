// The process-wide lock (every lock object is one re-entrant lock) and the
// thread holder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/zeAbstract.h"
#include "foundation/zeLock.h"
#include "foundation/zeThread.h"

namespace
{

// Waits (yielding) until pred holds; false after a generous limit.
template <class Pred>
bool WaitFor(Pred pred)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Long enough for a thread that could take the lock to have done so.
void Settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST(Lock, AllObjectsAreOneReentrantLock)
{
    zeLock first;
    zeLock second;
    ASSERT_TRUE(first.Lock());
    ASSERT_TRUE(second.Lock()); // the same lock, taken again by its owner

    std::atomic<bool> started{false};
    std::atomic<bool> acquired{false};
    std::thread other(
        [&]
        {
            zeLock third;
            started = true;
            third.Lock();
            acquired = true;
            third.Unlock();
        });
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    Settle();
    EXPECT_FALSE(acquired.load());

    EXPECT_TRUE(first.Unlock()); // still held once
    Settle();
    EXPECT_FALSE(acquired.load());

    EXPECT_TRUE(second.Unlock());
    EXPECT_TRUE(WaitFor([&] { return acquired.load(); }));
    other.join();
}

TEST(Lock, UnlockByAThreadThatDoesNotOwnItFails)
{
    zeLock lock;
    EXPECT_FALSE(lock.Unlock()); // nobody holds it
    ASSERT_TRUE(lock.Lock());
    bool foreign = true;
    std::thread other(
        [&]
        {
            zeLock mine;
            foreign = mine.Unlock();
        });
    other.join();
    EXPECT_FALSE(foreign);
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.Unlock());
}

TEST(Lock, ALockLeftHeldByAnEndedThreadIsFree)
{
    std::thread([] { zeLock().Lock(); }).join();
    zeLock lock;
    EXPECT_TRUE(lock.Lock());
    EXPECT_TRUE(lock.Unlock());
}

TEST(Lock, AHolderOfTheLockMayLog)
{
    zeLock lock;
    ASSERT_TRUE(lock.Lock());
    zeAbstract::ZEDebug2->Log("Lock::Test > logged while holding the lock");
    EXPECT_TRUE(zeAbstract::ZEDebug2->Lock());
    EXPECT_TRUE(zeAbstract::ZEDebug2->Unlock());
    EXPECT_TRUE(lock.Unlock());
}

// The log has a lock of its own: a thread logs while another holds the
// process-wide lock, and an own lock is re-entrant, excludes other threads and
// is no other lock.
TEST(Lock, TheLogAndOwnLocksNeverWaitForTheProcessWideLock)
{
    zeLock process;
    ASSERT_TRUE(process.Lock());
    std::atomic<bool> logged{false};
    std::thread other(
        [&]
        {
            zeAbstract::ZEDebug2->Log("Lock::Test > logged while another thread holds the lock");
            zeAbstract::ZEDebug2->Push("Lock::Test > queued");
            (void)zeAbstract::ZEDebug2->Pop();
            logged = true;
        });
    EXPECT_TRUE(WaitFor([&] { return logged.load(); }));
    EXPECT_TRUE(process.Unlock());
    other.join();

    zeLock own(ZE_LOCK_OWN);
    zeLock copy(own);
    ASSERT_TRUE(own.Lock());
    ASSERT_TRUE(own.Lock());
    std::atomic<int> step{0};
    std::thread third(
        [&]
        {
            zeLock mine;
            mine.Lock(); // the process-wide lock is free
            mine.Unlock();
            copy.Lock(); // a copy is a lock of its own
            copy.Unlock();
            step = 1;
            own.Lock();
            step = 2;
            own.Unlock();
        });
    ASSERT_TRUE(WaitFor([&] { return step.load() == 1; }));
    Settle();
    EXPECT_EQ(step.load(), 1);
    EXPECT_TRUE(own.Unlock());
    Settle();
    EXPECT_EQ(step.load(), 1);
    EXPECT_TRUE(own.Unlock());
    EXPECT_TRUE(WaitFor([&] { return step.load() == 2; }));
    third.join();
    EXPECT_FALSE(own.Unlock());
}

// A body that counts its runs and, when asked to, loops until it is stopped.
// It reads its own members only before it reports that it is inside, so it
// may also be stopped by the base destructor alone, after the derived part
// has gone.
class Worker : public zeThread
{
public:
    Worker(bool loop, bool killSelf, std::atomic<int>& runs, std::atomic<bool>& inside)
        : m_bLoop(loop), m_bKillSelf(killSelf), m_Runs(runs), m_Inside(inside)
    {
    }
    int ThreadUserFunction() override
    {
        const bool loop = m_bLoop;
        std::atomic<int>& runs = m_Runs;
        std::atomic<bool>& inside = m_Inside;
        zeThread* base = this;
        if (m_bKillSelf)
            KillThread();
        inside = true;
        while (loop && !base->StopRequested())
            std::this_thread::yield();
        inside = false;
        ++runs;
        return 7;
    }

private:
    bool m_bLoop;
    bool m_bKillSelf;
    std::atomic<int>& m_Runs;
    std::atomic<bool>& m_Inside;
};

TEST(Thread, BodyRunsAndTheObjectHoldsItsThreadUntilKilled)
{
    std::atomic<int> runs{0};
    std::atomic<bool> inside{false};
    Worker w(false, false, runs, inside);
    EXPECT_FALSE(w.ThreadExists());
    ASSERT_TRUE(w.CreateThread());
    EXPECT_TRUE(WaitFor([&] { return runs.load() == 1; }));
    EXPECT_TRUE(w.ThreadExists()); // the body has returned; the thread is still held
    EXPECT_TRUE(w.KillThread());
    EXPECT_FALSE(w.ThreadExists());
    EXPECT_TRUE(w.KillThread());

    // A finished thread may be followed by a new one.
    ASSERT_TRUE(w.CreateThread());
    EXPECT_TRUE(WaitFor([&] { return runs.load() == 2; }));

    struct Case
    {
        int message;
        bool result;
    };
    for (const Case& c : {Case{0, false}, Case{-3, false}, Case{5, true}})
        EXPECT_EQ(w.SendThreadMessage(c.message), c.result) << c.message;
    EXPECT_TRUE(w.ProcessMessage());
}

TEST(Thread, DestroyingOrKillingARunningThreadStopsAndJoinsIt)
{
    std::atomic<int> runs{0};
    std::atomic<bool> inside{false};
    auto w = std::make_unique<Worker>(true, false, runs, inside);
    ASSERT_TRUE(w->CreateThread());
    ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
    EXPECT_FALSE(w->CreateThread()); // one thread at a time
    w.reset();
    EXPECT_EQ(runs.load(), 1); // the body had returned before the object went
    EXPECT_FALSE(inside.load());

    Worker k(true, false, runs, inside);
    ASSERT_TRUE(k.CreateThread());
    ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
    EXPECT_TRUE(k.KillThread());
    EXPECT_EQ(runs.load(), 2);
    EXPECT_FALSE(k.ThreadExists());
}

TEST(Thread, KillingFromTheBodyItselfDoesNotWaitForItself)
{
    std::atomic<int> runs{0};
    std::atomic<bool> inside{false};
    Worker w(false, true, runs, inside);
    ASSERT_TRUE(w.CreateThread());
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 1; }));
    EXPECT_FALSE(w.ThreadExists());
}

} // namespace
