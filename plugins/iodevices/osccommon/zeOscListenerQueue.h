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
};
// The datagrams waiting, in arrival order. Handing one over, or the
// whole queue, moves it, never copies it.
struct zeOscListenerQueue
{
    std::deque<zeOscListenerDatagram> datagrams;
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
    // Takes the decoded datagram in, at the end.
    void Add(zeOscListenerDatagram&& datagram, size_t datagramRetained, size_t datagramRequests)
    {
        const size_t bytes = datagram.Storage();
        const size_t count = datagram.messages.size();
        datagrams.push_back(std::move(datagram));
        messages += count;
        storage += bytes;
        retained += datagramRetained;
        requestBytes += datagramRequests;
    }
    // Trades contents with the other queue, in place.
    void Swap(zeOscListenerQueue& other) noexcept
    {
        datagrams.swap(other.datagrams);
        std::swap(messages, other.messages);
        std::swap(storage, other.storage);
        std::swap(retained, other.retained);
        std::swap(requestBytes, other.requestBytes);
    }
    // Forgets its counts, keeping its datagrams (to be reused).
    void Forget()
    {
        messages = 0;
        storage = 0;
        retained = 0;
        requestBytes = 0;
    }
    // Empties the queue and gives its storage back.
    void Clear()
    {
        std::deque<zeOscListenerDatagram>().swap(datagrams);
        messages = 0;
        storage = 0;
        retained = 0;
        requestBytes = 0;
    }
};
