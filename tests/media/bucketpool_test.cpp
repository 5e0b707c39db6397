// The buckets pool: first in, first out, at most 10 buckets, refusals that
// leave the bucket with the caller, and one producer thread against one
// consumer thread (this program also runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "media/zeBucketsPool.h"

namespace
{

// A bucket holding one byte of that value.
zeBucket* Tagged(unsigned char value)
{
    zeBucket* bucket = new zeBucket();
    bucket->SetBuffer(1, &value);
    return bucket;
}

} // namespace

TEST(BucketTest, BuffersCopiesLinksAndEmptying)
{
    zeBucket bucket;
    EXPECT_TRUE(bucket.IsEmpty());
    EXPECT_EQ(bucket.GetSize(), 0);
    EXPECT_EQ(bucket.GetBuffer(), nullptr);
    // Emptying a bucket without a buffer only marks it empty.
    bucket.EmptyBucket();
    EXPECT_TRUE(bucket.IsEmpty());

    bucket.BuildBucket(64, 0x1AB);
    EXPECT_FALSE(bucket.IsEmpty());
    ASSERT_EQ(bucket.GetSize(), 64);
    EXPECT_EQ(bucket.GetBuffer()[63], 0xAB);

    // A copy larger than the buffer, or from nothing, changes nothing.
    std::vector<unsigned char> big(100, 7);
    bucket.EmptyBucket();
    bucket.BuildBucket(64, 1);
    bucket.Copy(100, big.data());
    bucket.Copy(10, nullptr);
    EXPECT_EQ(bucket.GetBuffer()[0], 1);
    bucket.Copy(64, big.data());
    EXPECT_EQ(bucket.GetBuffer()[63], 7);
    // Without a buffer nothing is copied and the empty flag stays.
    zeBucket none;
    none.Copy(1, big.data());
    EXPECT_TRUE(none.IsEmpty());

    // A second build releases the first buffer (ASan would report a leak).
    bucket.SetBuffer(3, big.data());
    EXPECT_EQ(bucket.GetSize(), 3);
    bucket.EmptyBucket();

    zeBucket a, b, c;
    a.AttachBucket(&b);
    a.AttachBucket(&c);
    EXPECT_EQ(a.GetAttachedBucket(), &b);
}

TEST(BucketsPoolTest, FirstInFirstOutUpToTen)
{
    zeBucketsPool pool;
    EXPECT_TRUE(pool.IsEmpty());
    EXPECT_EQ(pool.GetEmptyBucket(), nullptr);
    EXPECT_FALSE(pool.AddBucket(nullptr));
    for (unsigned char i = 0; i < 10; i++)
        ASSERT_TRUE(pool.AddBucket(Tagged(i))) << int(i);
    EXPECT_TRUE(pool.IsFull());
    EXPECT_EQ(pool.GetActualBucket()->GetBuffer()[0], 0);

    // The 11th is refused and stays the caller's, untouched.
    zeBucket* refused = Tagged(99);
    EXPECT_FALSE(pool.AddBucket(refused));
    EXPECT_FALSE(pool.AddBucket(1, refused->GetBuffer()));
    EXPECT_EQ(pool.Count(), 10);
    EXPECT_EQ(refused->GetSize(), 1);
    EXPECT_EQ(refused->GetBuffer()[0], 99);
    EXPECT_EQ(refused->GetAttachedBucket(), nullptr);
    refused->EmptyBucket();
    delete refused;

    for (unsigned char i = 0; i < 10; i++)
    {
        zeBucket* bucket = pool.RetreiveBucket();
        ASSERT_NE(bucket, nullptr);
        EXPECT_EQ(pool.RetreivedBucket(), bucket);
        EXPECT_EQ(bucket->GetBuffer()[0], i);
        EXPECT_TRUE(pool.DestroyRetreivedBucket());
        EXPECT_EQ(pool.RetreivedBucket(), nullptr);
    }
    EXPECT_TRUE(pool.IsEmpty());
    EXPECT_EQ(pool.GetActualBucket(), nullptr);
    EXPECT_EQ(pool.RetreiveBucket(), nullptr);
    EXPECT_EQ(pool.RetreivedBucket(), nullptr);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(pool.DestroyRetreivedBucket());

    // Refilled after emptying, by copy this time.
    const unsigned char byte = 5;
    EXPECT_TRUE(pool.AddBucket(1, &byte));
    EXPECT_EQ(pool.RetreiveBucket()->GetBuffer()[0], 5);
}

TEST(BucketsPoolTest, NothingIsLostWhenThePoolGoes)
{
    // Queued buckets, a retrieved one never destroyed and a retrieved one
    // replaced by the next retrieval all go with the pool (LeakSanitizer
    // checks).
    zeBucketsPool* pool = new zeBucketsPool();
    for (unsigned char i = 0; i < 5; i++)
        pool->AddBucket(Tagged(i));
    pool->RetreiveBucket();
    EXPECT_EQ(pool->RetreiveBucket()->GetBuffer()[0], 1);
    EXPECT_EQ(pool->Count(), 3);
    delete pool;
}

TEST(BucketsPoolTest, OneProducerOneConsumer)
{
    // A streaming thread queues numbered frames while the frame loop takes
    // them out: frames arrive in order, none twice, some dropped while full.
    const int frames = 2000;
    const long size = 4096;
    zeBucketsPool pool;
    std::atomic<bool> done{false};
    int dropped = 0;
    std::thread producer(
        [&]
        {
            std::vector<unsigned char> frame(static_cast<size_t>(size));
            for (int n = 0; n < frames; n++)
            {
                std::memcpy(frame.data(), &n, sizeof n);
                if (pool.IsFull() || !pool.AddBucket(size, frame.data()))
                    dropped++;
            }
            done = true;
        });
    int last = -1;
    int received = 0;
    while (!done || !pool.IsEmpty())
    {
        zeBucket* bucket = pool.RetreiveBucket();
        if (bucket == nullptr)
        {
            std::this_thread::yield();
            continue;
        }
        unsigned char* buffer = bucket->GetBuffer();
        bucket->Lock();
        ASSERT_EQ(bucket->GetSize(), size);
        int n = 0;
        std::memcpy(&n, buffer, sizeof n);
        bucket->Unlock();
        EXPECT_GT(n, last);
        last = n;
        received++;
        pool.DestroyRetreivedBucket();
    }
    producer.join();
    EXPECT_EQ(received + dropped, frames);
    EXPECT_GT(received, 0);
}
