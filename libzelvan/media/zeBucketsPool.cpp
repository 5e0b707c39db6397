/*
 * Implements a bounded queue that passes byte buffers from a producer thread to a consumer thread.
 * A bucket's buffer changes only under that bucket's lock, while the queue's ends and count change
 * under the pool's lock. A bucket enters at the tail, leaves at the head into the retrieved slot
 * and is destroyed from there, by the consumer or by the next retrieval.
 */
#include "media/zeBucketsPool.h"

#include <cstring>

// ---- zeBucket --------------------------------------------------------------------------

zeBucket::zeBucket()
    : m_lBufferSize(0), m_bEmpty(true), m_Lock(ZE_LOCK_OWN), m_pBuffer(nullptr),
      m_pAttachedBucket(nullptr)
{
}

zeBucket::~zeBucket() = default;

// Called between Lock and Unlock, this takes m_Lock a second time on the same thread, so it relies
// on zeLock allowing that. The pointer dies with the next EmptyBucket, BuildBucket or SetBuffer.
unsigned char* zeBucket::GetBuffer()
{
    m_Lock.Lock();
    unsigned char* buffer = m_pBuffer;
    m_Lock.Unlock();
    return buffer;
}

void zeBucket::EmptyBucket()
{
    m_Lock.Lock();
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_lBufferSize = 0;
    m_bEmpty = true;
    m_Lock.Unlock();
}

void zeBucket::BuildBucket(long size, int value)
{
    m_Lock.Lock();
    // A buffer still held is released rather than lost.
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_lBufferSize = 0;
    if (size > 0)
    {
        m_pBuffer = new unsigned char[static_cast<size_t>(size)];
        // Only the low byte counts: 300 is 0x12C and fills with 0x2C, and -1 fills with 0xFF.
        std::memset(m_pBuffer, value & 0xFF, static_cast<size_t>(size));
        m_lBufferSize = static_cast<int32_t>(size);
    }
    m_bEmpty = false;
    m_Lock.Unlock();
}

void zeBucket::SetBuffer(long size, const unsigned char* data)
{
    m_Lock.Lock();
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_lBufferSize = 0;
    if (size > 0)
    {
        m_pBuffer = new unsigned char[static_cast<size_t>(size)];
        if (data != nullptr)
            std::memcpy(m_pBuffer, data, static_cast<size_t>(size));
        else
            std::memset(m_pBuffer, 0, static_cast<size_t>(size));
        m_lBufferSize = static_cast<int32_t>(size);
    }
    m_bEmpty = false;
    m_Lock.Unlock();
}

void zeBucket::Copy(long size, const unsigned char* data)
{
    m_Lock.Lock();
    // m_lBufferSize stays as it was: 40 bytes copied into a 100-byte buffer leave the last 60
    // untouched and GetSize at 100.
    if (m_pBuffer != nullptr && data != nullptr && size >= 0 && size <= m_lBufferSize)
    {
        std::memcpy(m_pBuffer, data, static_cast<size_t>(size));
        m_bEmpty = false;
    }
    m_Lock.Unlock();
}

void zeBucket::AttachBucket(zeBucket* next)
{
    m_Lock.Lock();
    if (m_pAttachedBucket == nullptr)
        m_pAttachedBucket = next;
    m_Lock.Unlock();
}

// ---- zeBucketsPool ---------------------------------------------------------------------

zeBucketsPool::zeBucketsPool()
    : m_nBuckets(0), m_pRetreivedBucket(nullptr), m_nMaxBuckets(10), m_PoolLock(ZE_LOCK_OWN),
      m_pFirstBucket(nullptr), m_pLastBucket(nullptr)
{
}

zeBucketsPool::~zeBucketsPool()
{
    DestroyRetreivedBucket();
    while (RetreiveBucket() != nullptr)
        DestroyRetreivedBucket();
}

bool zeBucketsPool::AddBucket(zeBucket* bucket)
{
    if (bucket == nullptr || IsFull())
        return false;
    m_PoolLock.Lock();
    // Tested again under the lock: the count never passes the capacity.
    if (m_nBuckets.load(std::memory_order_relaxed) >= static_cast<int32_t>(m_nMaxBuckets))
    {
        m_PoolLock.Unlock();
        return false;
    }
    // AttachBucket sets a link only when it is null, so a stale link here would make the next
    // append lose its bucket.
    bucket->m_pAttachedBucket = nullptr;
    if (m_pLastBucket == nullptr)
    {
        m_pFirstBucket = bucket;
        m_pLastBucket = bucket;
        m_nBuckets.store(1, std::memory_order_release);
    }
    else
    {
        m_pLastBucket->AttachBucket(bucket);
        m_pLastBucket = bucket;
        m_nBuckets.fetch_add(1, std::memory_order_release);
    }
    m_PoolLock.Unlock();
    return true;
}

bool zeBucketsPool::AddBucket(long size, const unsigned char* data)
{
    if (IsFull())
        return false;
    zeBucket* bucket = new zeBucket();
    bucket->SetBuffer(size, data);
    if (AddBucket(bucket))
        return true;
    // The pool filled up between the two tests, so the bucket is still owned here.
    bucket->EmptyBucket();
    delete bucket;
    return false;
}

zeBucket* zeBucketsPool::GetEmptyBucket()
{
    m_PoolLock.Lock();
    m_PoolLock.Unlock();
    return nullptr;
}

zeBucket* zeBucketsPool::RetreiveBucket()
{
    // The slot holds one bucket: one left there is destroyed, not lost.
    DestroyRetreivedBucket();
    m_PoolLock.Lock();
    zeBucket* taken = m_pFirstBucket;
    if (taken != nullptr)
    {
        // With one bucket left both ends go back to null, so that the next AddBucket takes its
        // first-bucket branch instead of linking to a bucket about to be deleted.
        if (m_nBuckets.load(std::memory_order_relaxed) > 1)
            m_pFirstBucket = taken->GetAttachedBucket();
        else
        {
            m_pFirstBucket = nullptr;
            m_pLastBucket = nullptr;
        }
        if (m_nBuckets.load(std::memory_order_relaxed) > 0)
            m_nBuckets.fetch_sub(1, std::memory_order_release);
    }
    m_pRetreivedBucket = taken;
    m_PoolLock.Unlock();
    return taken;
}

bool zeBucketsPool::DestroyRetreivedBucket()
{
    // The slot is used without the pool lock, so retrieving and destroying belong to one thread.
    // The caller must have unlocked the bucket, since its lock is deleted with it.
    zeBucket* bucket = m_pRetreivedBucket;
    if (bucket != nullptr)
    {
        m_pRetreivedBucket = nullptr;
        bucket->EmptyBucket();
        delete bucket;
    }
    return true;
}

zeBucket* zeBucketsPool::GetActualBucket()
{
    m_PoolLock.Lock();
    zeBucket* head = m_pFirstBucket;
    m_PoolLock.Unlock();
    return head;
}
