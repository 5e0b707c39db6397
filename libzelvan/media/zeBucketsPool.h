// Frames handed from the media streaming threads to the frame loop.
//
// zeBucket is one heap buffer of bytes (normally one video frame) with its own
// lock and a link to the next bucket of a pool's queue. zeBucketsPool is a
// locked first-in, first-out queue of at most 10 buckets, threaded through the
// buckets themselves, plus one slot for the bucket the consumer took out last.
//
// Producer (a streaming thread): when the pool is not full, make a bucket,
// SetBuffer it with a copy of the frame and AddBucket it; a full pool drops
// the frame at once, so the producer never waits for the consumer.
// Consumer (the frame loop): RetreiveBucket; when it gives a bucket, Lock it,
// use GetBuffer's bytes, Unlock it, then DestroyRetreivedBucket before the
// next RetreiveBucket.
//
// The pool and every bucket have locks of their own, never the process-wide
// one: the producer runs while GStreamer holds its locks, which the frame loop
// takes while it holds the process-wide lock. Locks are taken pool first, then
// bucket; nothing else is locked under them, and nothing here logs.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/zeLock.h"

class zeBucket
{
public:
    // No buffer, size 0, empty, no link.
    zeBucket();
    // Releases the lock object only: the owner empties the bucket first.
    virtual ~zeBucket();

    zeBucket(const zeBucket&) = delete;
    zeBucket& operator=(const zeBucket&) = delete;

    bool Lock() { return m_Lock.Lock(); }
    bool Unlock() { return m_Lock.Unlock(); }

    // The buffer size in bytes; 0 without a buffer.
    long GetSize() const { return m_lBufferSize; }
    // The buffer (under the lock); null without one. Readers bracket their
    // use of the bytes with Lock/Unlock.
    unsigned char* GetBuffer();
    bool IsEmpty() const { return m_bEmpty; }

    // Releases the buffer (when there is one) and marks the bucket empty.
    void EmptyBucket();
    // A new buffer of size bytes, each set to the low 8 bits of value. A
    // negative size makes no buffer. Expects an empty bucket.
    void BuildBucket(long size, int value);
    // A new buffer holding a copy of size bytes of data (zeros for null
    // data). Expects an empty bucket.
    void SetBuffer(long size, const unsigned char* data);
    // Copies size bytes of data to the start of the buffer when the bucket
    // has a buffer, data is not null and size fits; otherwise nothing.
    void Copy(long size, const unsigned char* data);
    // Links the next bucket only when no link is set yet.
    void AttachBucket(zeBucket* next);
    zeBucket* GetAttachedBucket() const { return m_pAttachedBucket; }

private:
    friend class zeBucketsPool;

    int32_t m_lBufferSize;
    bool m_bEmpty;
    zeLock m_Lock;
    unsigned char* m_pBuffer;
    zeBucket* m_pAttachedBucket;
};

class zeBucketsPool
{
public:
    // Empty queue, capacity 10, no retrieved bucket.
    zeBucketsPool();
    // Empties and deletes every bucket it still holds, queued or retrieved.
    virtual ~zeBucketsPool();

    zeBucketsPool(const zeBucketsPool&) = delete;
    zeBucketsPool& operator=(const zeBucketsPool&) = delete;

    bool IsEmpty() const { return m_nBuckets.load(std::memory_order_acquire) == 0; }
    bool IsFull() const
    {
        return m_nBuckets.load(std::memory_order_acquire) >= static_cast<int32_t>(m_nMaxBuckets);
    }
    int Count() const { return m_nBuckets.load(std::memory_order_acquire); }
    unsigned int Capacity() const { return m_nMaxBuckets; }

    // Appends the bucket at the tail. False for null or a full pool: the
    // bucket then stays with the caller.
    bool AddBucket(zeBucket* bucket);
    // A new bucket holding a copy of size bytes of data, appended. False
    // (nothing made) when the pool is full.
    bool AddBucket(long size, const unsigned char* data);
    // The pool keeps no spare buckets: always null.
    zeBucket* GetEmptyBucket();
    // Takes the oldest bucket off the queue and keeps it as the retrieved
    // bucket, which the pool owns until DestroyRetreivedBucket. Null (and an
    // empty slot) when the queue is empty. A bucket still in the slot is
    // destroyed first, so nothing is lost when a consumer forgets to.
    zeBucket* RetreiveBucket();
    zeBucket* RetreivedBucket() const { return m_pRetreivedBucket; }
    // Empties and deletes the retrieved bucket; true.
    bool DestroyRetreivedBucket();
    // The oldest queued bucket, left in the queue.
    zeBucket* GetActualBucket();

private:
    // Read without the lock by IsEmpty and IsFull on the other thread.
    std::atomic<int32_t> m_nBuckets;
    zeBucket* m_pRetreivedBucket;
    uint32_t m_nMaxBuckets;
    zeLock m_PoolLock;
    zeBucket* m_pFirstBucket;
    zeBucket* m_pLastBucket;
};
