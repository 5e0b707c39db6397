// The listener's queue (zeOscPacketListener): the datagrams the receive
// thread has decoded, waiting for the frames.
//
// The queue holds each datagram as the receive thread decoded it: a copy of
// its bytes and each of its messages in a compact form: its kind (a row of
// the address table, or its address), and per argument its number or, for a
// text or blob, where its bytes stand in the copy. The frame thread builds
// the data message from it: a text becomes a zeText0 only there, when it is
// stored.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "config/zeData.h"

// A message waiting in the queue: its kind, and its arguments in its
// datagram's argument list. Offsets count from the start of its
// datagram's copy.
struct zeOscListenerArgument
{
    zeNumber number;
    uint32_t offset; // a text's or blob's bytes
    uint32_t size;   // a text's length, a blob's byte count
    char tag;
};
struct zeOscListenerWaiting
{
    size_t base;      // its datagram in the bytes it is read from
    uint32_t address; // offset of its address
    int32_t row;      // its row of the address table, or NoRow / ApiRow
    size_t firstArgument;
    uint32_t arguments;
    // What the data message it becomes takes (RetainedBytes).
    uint32_t bytes;
    // Whether the door counted it as a request.
    bool request;
};
// One datagram as the receive thread decoded it, on its own: its copy,
// its messages and their arguments.
struct zeOscListenerDatagram
{
    std::vector<char> bytes;
    std::vector<zeOscListenerWaiting> messages;
    std::vector<zeOscListenerArgument> arguments;
    // Its storage, in bytes (as QueueBytes counts it).
    size_t Storage() const
    {
        return bytes.size() + messages.size() * sizeof(zeOscListenerWaiting) +
               arguments.size() * sizeof(zeOscListenerArgument);
    }
    // The storage it holds, in bytes.
    size_t Capacity() const
    {
        return bytes.capacity() + messages.capacity() * sizeof(zeOscListenerWaiting) +
               arguments.capacity() * sizeof(zeOscListenerArgument);
    }
    // Empties it, keeping its storage.
    void Reset()
    {
        bytes.clear();
        messages.clear();
        arguments.clear();
    }
    // Trades contents with the other datagram, in place.
    void Swap(zeOscListenerDatagram& other) noexcept
    {
        bytes.swap(other.bytes);
        messages.swap(other.messages);
        arguments.swap(other.arguments);
    }
};
// The datagrams waiting, in arrival order: the first count of datagrams.
// Those after them are spares: datagrams handed on, kept with their storage,
// which the next ones are decoded into. A small datagram (at most SmallBytes
// of storage, a show's message or a short bundle) is copied onto the end of
// the last one when that has taken small ones and holds less than
// ChunkBytes, so that the small ones of a stream lie together and the
// receive thread decodes each of them into the same storage; a larger one
// is traded for a spare (or moved in when there is none), and handing on the
// whole queue trades it for the one drained. Nothing large is copied, and
// once a show's bursts have been through, neither thread allocates or frees
// a datagram's storage.
struct zeOscListenerQueue
{
    static const size_t SmallBytes = 2048;
    static const size_t ChunkBytes = 1 << 16;

    std::deque<zeOscListenerDatagram> datagrams;
    size_t count = 0;
    // Whether the last datagram takes small ones onto its end.
    bool open = false;
    // Their messages, their storage, and what their messages and their
    // requests become (as Waiting::bytes).
    size_t messages = 0;
    size_t storage = 0;
    size_t retained = 0;
    size_t requestBytes = 0;
    // The queue's own storage, in bytes.
    size_t Storage() const { return storage; }
    // What the queue holds, in bytes (as QueueBytes counts them).
    size_t Bytes() const { return storage + retained; }
    // Takes the decoded datagram in, at the end: a small one is copied, and
    // left as it was; a larger one is left with a spare's storage, or none.
    // When it throws (out of memory), nothing was taken.
    void Add(zeOscListenerDatagram& datagram, size_t datagramRetained, size_t datagramRequests)
    {
        const size_t bytes = datagram.Storage();
        const size_t n = datagram.messages.size();
        if (bytes <= SmallBytes)
            Append(datagram);
        else
        {
            if (count < datagrams.size())
                datagrams[count].Swap(datagram);
            else
                datagrams.push_back(std::move(datagram));
            count++;
            open = false;
        }
        messages += n;
        storage += bytes;
        retained += datagramRetained;
        requestBytes += datagramRequests;
    }
    // Trades contents with the other queue, in place.
    void Swap(zeOscListenerQueue& other) noexcept
    {
        datagrams.swap(other.datagrams);
        std::swap(count, other.count);
        std::swap(open, other.open);
        std::swap(messages, other.messages);
        std::swap(storage, other.storage);
        std::swap(retained, other.retained);
        std::swap(requestBytes, other.requestBytes);
    }
    // Forgets its datagrams, keeping them as spares.
    void Forget()
    {
        count = 0;
        open = false;
        messages = 0;
        storage = 0;
        retained = 0;
        requestBytes = 0;
    }
    // Keeps at most keptBytes of the spares' storage (what a busy frame
    // needs) and gives the rest back.
    void Trim(size_t keptBytes)
    {
        size_t bytes = 0;
        size_t kept = count;
        for (; kept < datagrams.size(); kept++)
        {
            bytes += datagrams[kept].Capacity();
            if (bytes > keptBytes)
                break;
        }
        if (kept < datagrams.size())
        {
            datagrams.resize(kept);
            datagrams.shrink_to_fit();
        }
    }
    // Empties the queue and gives its storage back.
    void Clear()
    {
        std::deque<zeOscListenerDatagram>().swap(datagrams);
        Forget();
    }

private:
    // Room for n more in the vector, growing it as push_back would.
    template <typename T>
    static void Room(std::vector<T>& v, size_t n)
    {
        if (v.capacity() - v.size() < n)
            v.reserve(std::max(v.size() + n, 2 * v.capacity()));
    }
    // Copies a small datagram onto the end of the last one, or into a spare
    // of its own; every allocation comes before anything is changed.
    void Append(const zeOscListenerDatagram& datagram)
    {
        size_t last = count;
        if (open && datagrams[count - 1].Storage() + datagram.Storage() <= ChunkBytes)
            last = count - 1;
        else if (count == datagrams.size())
            datagrams.emplace_back();
        zeOscListenerDatagram& into = datagrams[last];
        if (last == count)
            into.Reset();
        Room(into.bytes, datagram.bytes.size());
        Room(into.messages, datagram.messages.size());
        Room(into.arguments, datagram.arguments.size());
        const size_t base = into.bytes.size();
        const size_t first = into.arguments.size();
        into.bytes.insert(into.bytes.end(), datagram.bytes.begin(), datagram.bytes.end());
        into.arguments.insert(into.arguments.end(), datagram.arguments.begin(),
                              datagram.arguments.end());
        for (const zeOscListenerWaiting& m : datagram.messages)
        {
            into.messages.push_back(m);
            into.messages.back().base += base;
            into.messages.back().firstArgument += first;
        }
        if (last == count)
        {
            count++;
            open = true;
        }
    }
};
