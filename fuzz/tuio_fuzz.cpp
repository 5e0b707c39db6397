// Fuzzes the TUIO client's reading of datagrams: any bytes are taken apart
// as a TUIO 1.1 bundle (or dropped and counted) without escaping. A listener
// checks what the client reports: a cursor or object is added once and
// updated or removed only while present, present cursors hold distinct
// cursor ids and present containers distinct session ids, positions lie in
// 0..1 and every number is finite, and no more than the limit are present.
// The datagram is read twice from one sender (a sender repeating its frame),
// then once more from a sender at another IP address on the same port: a
// source is its name from its sender's address (or, unnamed, the sender's
// address and port), so what the third read reports never touches a cursor
// or object of the first sender's sources, whatever names the datagram
// gives. The client's lists must then match what the listener saw.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "TuioClient.h"

namespace
{

void Check(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "broken: %s\n", what);
        abort();
    }
}

class Checker : public TUIO::TuioListener
{
public:
    std::set<TUIO::TuioCursor*> cursors;
    std::set<TUIO::TuioObject*> objects;
    // Whether the second sender is read; the source ids of what the first
    // one's reads added.
    bool second = false;
    std::set<int> firstSources;

    void addTuioObject(TUIO::TuioObject* object) override
    {
        Noted(object);
        Check(objects.insert(object).second, "an object added twice");
        Check(objects.size() <= TUIO::MaxContainers, "objects beyond the limit");
        Sane(object);
        Check(std::isfinite(object->getAngle()), "finite angle");
        for (TUIO::TuioObject* o : objects)
            Check(o == object || o->getSourceID() != object->getSourceID() ||
                      o->getSessionID() != object->getSessionID(),
                  "two objects of one session of one sender");
    }
    void updateTuioObject(TUIO::TuioObject* object) override
    {
        Noted(object);
        Check(objects.count(object) == 1, "an absent object updated");
        Sane(object);
        Check(std::isfinite(object->getAngle()), "finite angle");
    }
    void removeTuioObject(TUIO::TuioObject* object) override
    {
        Noted(object);
        Check(objects.erase(object) == 1, "an absent object removed");
        Check(object->getTuioState() == TUIO::TUIO_REMOVED, "a removed object in state removed");
    }
    void addTuioCursor(TUIO::TuioCursor* cursor) override
    {
        Noted(cursor);
        Check(cursors.insert(cursor).second, "a cursor added twice");
        Check(cursors.size() <= TUIO::MaxContainers, "cursors beyond the limit");
        Sane(cursor);
        for (TUIO::TuioCursor* c : cursors)
        {
            if (c == cursor)
                continue;
            // Session ids are unique within their sender only.
            Check(c->getSourceID() != cursor->getSourceID() ||
                      c->getSessionID() != cursor->getSessionID(),
                  "two cursors of one session of one sender");
            Check(c->getCursorID() != cursor->getCursorID(), "two cursors of one cursor id");
        }
        Check(cursor->getCursorID() >= 0 &&
                  cursor->getCursorID() < static_cast<int>(TUIO::MaxContainers),
              "cursor id within the limit");
    }
    void updateTuioCursor(TUIO::TuioCursor* cursor) override
    {
        Noted(cursor);
        Check(cursors.count(cursor) == 1, "an absent cursor updated");
        Sane(cursor);
    }
    void removeTuioCursor(TUIO::TuioCursor* cursor) override
    {
        Noted(cursor);
        Check(cursors.erase(cursor) == 1, "an absent cursor removed");
        Check(cursor->getTuioState() == TUIO::TUIO_REMOVED, "a removed cursor in state removed");
    }
    void refresh(TUIO::TuioTime) override {}

private:
    void Noted(const TUIO::TuioContainer* c)
    {
        if (!second)
            firstSources.insert(c->getSourceID());
        else
            Check(firstSources.count(c->getSourceID()) == 0,
                  "one sender's frame touched another sender's cursor or object");
    }
    static void Sane(const TUIO::TuioContainer* c)
    {
        Check(c->getX() >= 0.0f && c->getX() <= 1.0f && c->getY() >= 0.0f && c->getY() <= 1.0f,
              "position within 0..1");
        Check(std::isfinite(c->getXSpeed()) && std::isfinite(c->getYSpeed()) &&
                  std::isfinite(c->getMotionSpeed()) && std::isfinite(c->getMotionAccel()),
              "finite speeds");
        for (const TUIO::TuioPoint& p : c->getPath())
            Check(p.getX() >= 0.0f && p.getX() <= 1.0f && p.getY() >= 0.0f && p.getY() <= 1.0f,
                  "path within 0..1");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Port 0 binds nothing: the client only reads what it is handed.
    TUIO::TuioClient client(0);
    Checker checker;
    client.addTuioListener(&checker);
    client.setLogSink([](const std::string&) {});

    const char* bytes = reinterpret_cast<const char*>(data);
    client.processPacket(bytes, size, "127.0.0.1:3334");
    client.processPacket(bytes, size, "127.0.0.1:3334");
    checker.second = true;
    client.processPacket(bytes, size, "127.0.0.2:3334");

    client.lockCursorList();
    const std::list<TUIO::TuioCursor*> cursors = client.getTuioCursors();
    Check(cursors.size() == checker.cursors.size(), "the client's cursors as reported");
    for (TUIO::TuioCursor* c : cursors)
        Check(checker.cursors.count(c) == 1, "a cursor never reported");
    client.unlockCursorList();
    client.lockObjectList();
    const std::list<TUIO::TuioObject*> objects = client.getTuioObjects();
    Check(objects.size() == checker.objects.size(), "the client's objects as reported");
    for (TUIO::TuioObject* o : objects)
        Check(checker.objects.count(o) == 1, "an object never reported");
    client.unlockObjectList();

    // Disconnecting deletes everything without telling the listener.
    client.disconnect();
    Check(client.getTuioCursors().empty() && client.getTuioObjects().empty(),
          "nothing left after disconnect");
    return 0;
}
