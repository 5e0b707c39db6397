// The tests' own view of TUIO on the wire, written apart from the TUIO layer:
// an OSC 1.0 encoder and decoder for the few argument types TUIO uses (int32,
// float32, string), builders of /tuio/2Dcur and /tuio/2Dobj bundles, and
// a sender of single datagrams to 127.0.0.1.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ze_osc_loopback.h"
#include "ze_wait.h"

namespace zetest
{

// ---- OSC ---------------------------------------------------------------------------------

struct OscArg
{
    char tag = 'i';
    int32_t i = 0;
    float f = 0.0f;
    std::string s;

    static OscArg Int(int32_t v)
    {
        OscArg a;
        a.tag = 'i';
        a.i = v;
        return a;
    }
    static OscArg Float(float v)
    {
        OscArg a;
        a.tag = 'f';
        a.f = v;
        return a;
    }
    static OscArg Str(const std::string& v)
    {
        OscArg a;
        a.tag = 's';
        a.s = v;
        return a;
    }
    bool operator==(const OscArg& o) const
    {
        return tag == o.tag && (tag != 'i' || i == o.i) && (tag != 'f' || f == o.f) &&
               (tag != 's' || s == o.s);
    }
};

struct OscMessage
{
    std::string address;
    std::vector<OscArg> args;
};

inline void PutInt(std::string& out, uint32_t v)
{
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

inline void PutString(std::string& out, const std::string& s)
{
    out += s;
    out += '\0';
    while (out.size() % 4 != 0)
        out += '\0';
}

inline std::string EncodeMessage(const OscMessage& m)
{
    std::string out;
    PutString(out, m.address);
    std::string tags = ",";
    for (const OscArg& a : m.args)
        tags += a.tag;
    PutString(out, tags);
    for (const OscArg& a : m.args)
    {
        if (a.tag == 'i')
            PutInt(out, static_cast<uint32_t>(a.i));
        else if (a.tag == 'f')
        {
            uint32_t bits;
            std::memcpy(&bits, &a.f, 4);
            PutInt(out, bits);
        }
        else
            PutString(out, a.s);
    }
    return out;
}

// A bundle with the time tag "immediately" (1).
inline std::string EncodeBundle(const std::vector<OscMessage>& messages)
{
    std::string out;
    PutString(out, "#bundle");
    PutInt(out, 0);
    PutInt(out, 1);
    for (const OscMessage& m : messages)
    {
        const std::string e = EncodeMessage(m);
        PutInt(out, static_cast<uint32_t>(e.size()));
        out += e;
    }
    return out;
}

inline bool GetInt(const std::string& in, size_t& pos, uint32_t& v)
{
    if (pos + 4 > in.size())
        return false;
    v = (static_cast<uint32_t>(static_cast<unsigned char>(in[pos])) << 24) |
        (static_cast<uint32_t>(static_cast<unsigned char>(in[pos + 1])) << 16) |
        (static_cast<uint32_t>(static_cast<unsigned char>(in[pos + 2])) << 8) |
        static_cast<uint32_t>(static_cast<unsigned char>(in[pos + 3]));
    pos += 4;
    return true;
}

inline bool GetString(const std::string& in, size_t& pos, size_t end, std::string& s)
{
    const size_t zero = in.find('\0', pos);
    if (zero == std::string::npos || zero >= end)
        return false;
    s = in.substr(pos, zero - pos);
    pos = (zero + 4) & ~static_cast<size_t>(3);
    return pos <= end;
}

inline bool DecodeMessage(const std::string& in, size_t pos, size_t end, OscMessage& m)
{
    std::string tags;
    if (!GetString(in, pos, end, m.address) || !GetString(in, pos, end, tags) || tags.empty() ||
        tags[0] != ',')
        return false;
    m.args.clear();
    for (size_t t = 1; t < tags.size(); t++)
    {
        OscArg a;
        a.tag = tags[t];
        uint32_t v = 0;
        if (a.tag == 'i' || a.tag == 'f')
        {
            if (pos + 4 > end || !GetInt(in, pos, v))
                return false;
            if (a.tag == 'i')
                a.i = static_cast<int32_t>(v);
            else
                std::memcpy(&a.f, &v, 4);
        }
        else if (a.tag == 's')
        {
            if (!GetString(in, pos, end, a.s))
                return false;
        }
        else
            return false;
        m.args.push_back(a);
    }
    return pos == end;
}

// The messages of a bundle (nested bundles are not expected from TUIO).
inline bool DecodeBundle(const std::string& in, std::vector<OscMessage>& messages)
{
    messages.clear();
    if (in.size() < 16 || in.compare(0, 8, std::string("#bundle\0", 8)) != 0)
        return false;
    size_t pos = 16;
    while (pos < in.size())
    {
        uint32_t size = 0;
        if (!GetInt(in, pos, size) || size % 4 != 0 || pos + size > in.size())
            return false;
        OscMessage m;
        if (!DecodeMessage(in, pos, pos + size, m))
            return false;
        messages.push_back(m);
        pos += size;
    }
    return true;
}

// The frame number of a bundle (its fseq); -2 when it holds none.
inline int FrameNumber(const std::string& bytes)
{
    std::vector<OscMessage> ms;
    if (!DecodeBundle(bytes, ms))
        return -2;
    for (const OscMessage& m : ms)
        if (m.args.size() == 2 && m.args[0].tag == 's' && m.args[0].s == "fseq")
            return m.args[1].i;
    return -2;
}

// ---- TUIO builders -----------------------------------------------------------------------

struct CursorSet
{
    int32_t id;
    float x, y, xs, ys, m;
};

inline OscMessage Alive(const std::string& profile, const std::vector<int32_t>& ids)
{
    OscMessage m{profile, {OscArg::Str("alive")}};
    for (int32_t id : ids)
        m.args.push_back(OscArg::Int(id));
    return m;
}

inline OscMessage SetCur(const CursorSet& c)
{
    return OscMessage{"/tuio/2Dcur",
                      {OscArg::Str("set"), OscArg::Int(c.id), OscArg::Float(c.x),
                       OscArg::Float(c.y), OscArg::Float(c.xs), OscArg::Float(c.ys),
                       OscArg::Float(c.m)}};
}

inline OscMessage Fseq(const std::string& profile, int32_t frame)
{
    return OscMessage{profile, {OscArg::Str("fseq"), OscArg::Int(frame)}};
}

// One /tuio/2Dcur frame: alive, the sets, fseq; led by a "source" message
// naming the sender when source is not empty.
inline std::string CursorFrame(const std::vector<int32_t>& alive,
                               const std::vector<CursorSet>& sets, int32_t frame,
                               const std::string& source = std::string())
{
    std::vector<OscMessage> ms;
    if (!source.empty())
        ms.push_back(OscMessage{"/tuio/2Dcur", {OscArg::Str("source"), OscArg::Str(source)}});
    ms.push_back(Alive("/tuio/2Dcur", alive));
    for (const CursorSet& s : sets)
        ms.push_back(SetCur(s));
    ms.push_back(Fseq("/tuio/2Dcur", frame));
    return EncodeBundle(ms);
}

// ---- UDP on 127.0.0.1 ----------------------------------------------------------------------

// The receiving socket is the tests' LoopbackSocket (ze_osc_loopback.h).

// Sends from the test program's one sender socket, as one sender would: a
// TUIO receiver tells senders apart by their address and port.
inline void SendTo(int port, const std::string& bytes)
{
    static const LoopbackSocket sender;
    sender.SendTo(port, bytes);
}

// Waits up to timeoutMs for the condition (generous: a loaded machine, or a
// sanitizer build, may be slow to deliver).
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    return WaitUntil(condition, std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(2));
}

} // namespace zetest
