// The door and the hand-over (receive thread): a datagram weighed against
// the bounds, decoded outside the queue's lock and handed over under it.
//
// The listener has two bounds: QueueBytes, the memory of all it holds, and
// within it QueueRequestBytes, that of the requests. What a message is
// counted for is what it holds: its datagram's copy and compact form while
// it waits, and the data message it becomes (its data and the bytes of its
// long texts, RetainedBytes) from the door until it has gone: published on
// the DATAMESSAGES outlet for a frame, or kept as a request until the
// console takes it. A message counts in the bound of what it becomes: a
// "/zelvan" message other than DATA counts as a request, and so does an
// EVENT message unless events are taken and it has the event's seven values
// (one that the frame finds kept as a request after the switch changed is
// dropped, counted, when the requests' room is taken). A datagram that would
// pass a bound is dropped whole at the door, counted with its messages;
// nothing the listener has taken is dropped later, but for that case. A
// datagram also leaves room for one as large again, up to an eighth of the
// bound: a flood of large datagrams leaves the last of the room to small
// ones, so that a show's stream beside it still comes in. A flood thus takes
// a bounded memory, and a show's bursts (a bundle of hundreds of messages,
// thousands a second) arrive whole. What was dropped (here, as malformed, or
// by the system before the socket was read) is told in one warning a second
// at most, with the counts since the last one and the bound that applied.
#include "zeOscPacketListener.h"

#include <algorithm>

void zeOscPacketListener::ProcessPacket(const char* data, int size, const IpEndpointName&)
{
    const bool debug = m_bDebug.load(std::memory_order_relaxed);
    bool valid = data != nullptr && size > 0;
    // A datagram whose copy alone passes the byte bound is only counted. The
    // door reads what the listener holds as the hand-over last left it,
    // without the lock; the hand-over weighs the datagram again under it.
    if (valid &&
        m_DoorBytes.load(std::memory_order_acquire) + static_cast<size_t>(size) > QueueBytes)
    {
        long messages = 0;
        const bool wellFormed = CountPacket(data, size, messages);
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        if (wellFormed)
        {
            m_Counts.dropped++;
            m_Counts.droppedMessages += messages;
        }
        else
            m_Counts.malformed++;
        return;
    }

    // Decoded on its own, outside the lock, into the storage of a datagram
    // handed on (the spare the last hand-over traded for it, or this one
    // again when it was dropped).
    Datagram& datagram = m_Decoding;
    datagram.Reset();
    Decoded decoded;
    std::vector<zeText0> lines;
    try
    {
        // Texts and blobs are read from the datagram's copy.
        if (valid)
        {
            datagram.bytes.assign(data, data + size);
            valid = DecodePacket(data, size, m_bReceiveEvents.load(std::memory_order_relaxed),
                                 datagram, decoded);
        }
        if (valid && debug)
            for (const Waiting& m : datagram.messages)
                // A message without arguments has its first argument at the
                // end of the list: the list is read through its data, never
                // indexed there.
                BuildMessage(m, datagram.arguments.data() + m.firstArgument, datagram.bytes.data(),
                             m_DebugMessage, &lines);
    }
    catch (...)
    {
        valid = false; // out of memory: the datagram is lost, the thread lives on
    }

    std::lock_guard<std::mutex> hold(m_QueueMutex);
    HandOver(datagram, valid, decoded.queued, decoded.retained, decoded.requestBytes, lines);
}

bool zeOscPacketListener::HandOver(Datagram& datagram, bool valid, long queued, size_t retained,
                                   size_t requestBytes, std::vector<zeText0>& lines)
{
    if (!valid)
    {
        m_Counts.malformed++;
        return false;
    }
    // Its messages, and the data messages they become, count too (a
    // datagram of many short arguments takes far more room decoded than as
    // bytes). It leaves room for one as large again, up to an eighth of the
    // bound.
    const size_t before = m_Queue.Bytes() + m_HeldBytes;
    const size_t after = before + datagram.Storage() + retained;
    if (after + std::min(after - before, QueueBytes / 8) > QueueBytes)
    {
        m_Counts.dropped++;
        m_Counts.droppedMessages += queued;
        return false;
    }
    if (requestBytes > 0 &&
        m_Queue.requestBytes + requestBytes + m_HeldRequestBytes > QueueRequestBytes)
    {
        m_Counts.droppedRequests++;
        m_Counts.droppedRequestMessages += queued;
        return false;
    }
    if (queued == 0)
        return false;
    try
    {
        m_Queue.Add(datagram, retained, requestBytes);
    }
    catch (...)
    {
        m_Counts.malformed++; // out of memory, as above
        return false;
    }
    m_DoorBytes.store(m_Queue.Bytes() + m_HeldBytes, std::memory_order_release);
    m_Counts.queued += queued;
    // Written here only, under the lock: a store, not a locked add.
    m_Queued.store(m_Counts.queued, std::memory_order_release);
    for (zeText0& line : lines)
    {
        if (m_PendingLog.size() >= PendingLogLines ||
            m_PendingLogBytes + line.Length() > PendingLogBytes)
        {
            m_Counts.unlogged++;
            continue;
        }
        m_PendingLogBytes += line.Length();
        m_PendingLog.push_back(std::move(line));
    }
    return true;
}

zeOscListenerCounts zeOscPacketListener::Counts() const
{
    std::lock_guard<std::mutex> hold(m_QueueMutex);
    return m_Counts;
}
