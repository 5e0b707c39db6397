// The transmit socket over real UDP on 127.0.0.1, past the answers the
// system leaves pending on it. The system queues the report of an answer
// before it leaves the answer's error pending, so that a report read between
// the two leaves an error with no report behind it, and the next send is
// refused for it. That race is made here on purpose: this program's own
// sendmsg refuses the sends to the listener's port it is told to, as the
// system would then (no report queued), and passes every other call to the
// system's. Defined in the program, it comes before the system's and before
// a sanitizer's (the next one, which it calls), with nothing preloaded.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "zeOscTransmitSocket.h"
#include "ze_osc_loopback.h"
#include "ze_wait.h"

namespace
{

// The sends to the watched port as this program's sendmsg saw them: the
// socket they came from, and what became of each. Of the sends after
// Arm(pass, refuse), the first `pass` go to the system and the `refuse`
// after them are refused.
struct Watch
{
    std::mutex lock;
    int port = 0;
    int fd = -1;
    int pass = 0;
    int refuse = 0;
    std::vector<std::string> calls;
};
Watch watch;

const char* const kSent = "sent";
const char* const kRefusedHere = "refused without a report";
// A refusal the socket counts as its own when it stands (a refused port is
// told apart, not counted).
const int kRefusal = EHOSTUNREACH;

std::string RefusedBySystem(int error)
{
    return "refused by the system (" + std::string(std::strerror(error)) + ")";
}

// The port the send goes to; 0 when it is not to an IPv4 address.
int PortOf(int fd, const msghdr* message)
{
    sockaddr_in to{};
    socklen_t size = sizeof(to);
    if (message->msg_name != nullptr)
    {
        if (message->msg_namelen < sizeof(to))
            return 0;
        std::memcpy(&to, message->msg_name, sizeof(to));
    }
    else if (getpeername(fd, reinterpret_cast<sockaddr*>(&to), &size) != 0)
        return 0;
    return to.sin_family == AF_INET ? ntohs(to.sin_port) : 0;
}

void Arm(int pass, int refuse)
{
    std::lock_guard<std::mutex> hold(watch.lock);
    watch.pass = pass;
    watch.refuse = refuse;
    watch.calls.clear();
}

} // namespace

// Every sendmsg of this program, the socket's included (it is linked in).
extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags)
{
    using Send = ssize_t (*)(int, const msghdr*, int);
    static const Send system = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "sendmsg"));
    if (system == nullptr)
    {
        errno = ENOSYS;
        return -1;
    }
    std::unique_lock<std::mutex> hold(watch.lock);
    if (watch.port == 0 || PortOf(fd, message) != watch.port)
    {
        hold.unlock();
        return system(fd, message, flags);
    }
    watch.fd = fd;
    if (watch.pass == 0 && watch.refuse > 0)
    {
        watch.refuse--;
        watch.calls.push_back(kRefusedHere);
        errno = kRefusal;
        return -1;
    }
    if (watch.pass > 0)
        watch.pass--;
    const ssize_t n = system(fd, message, flags);
    const int error = errno;
    watch.calls.push_back(n >= 0 ? kSent : RefusedBySystem(error));
    errno = error;
    return n;
}

namespace
{

struct Refusals
{
    const char* name;
    // The refusals without a report in a row, after the system's own.
    int refusals;
    // Whether the datagram goes.
    bool sent;
};

void PrintTo(const Refusals& row, std::ostream* out)
{
    *out << row.name;
}

class RefusedWithoutAReport : public ::testing::TestWithParam<Refusals>
{
protected:
    ~RefusedWithoutAReport() override
    {
        std::lock_guard<std::mutex> hold(watch.lock);
        watch.port = 0;
        watch.fd = -1;
        watch.pass = 0;
        watch.refuse = 0;
        watch.calls.clear();
    }
};

// A send refused by the system for an answer with its report, then refused
// again without one: the first refusal without a report is sent once more
// and goes, with nothing counted or told; two in a row are the send's own
// error, counted once, and the datagram does not arrive. The datagram after
// it goes in both cases. (A refusal without a report with no refusal before
// it was always sent again; the one after a reported refusal was not.)
TEST_P(RefusedWithoutAReport, AfterARefusalWithItsReport)
{
    const Refusals& row = GetParam();
    zetest::LoopbackSocket listener;
    ASSERT_TRUE(listener.Bound());
    // Nobody listens at first.
    ASSERT_TRUE(listener.HearOnly(listener.Port()));
    {
        std::lock_guard<std::mutex> hold(watch.lock);
        watch.port = listener.Port();
    }
    zeOscTransmitSocket socket(INADDR_LOOPBACK, listener.Port());
    ASSERT_TRUE(socket.Connected());

    // The first datagram goes and is answered: its report is queued on the
    // socket, its error left pending.
    const std::string first = "first";
    ASSERT_TRUE(socket.Send(first.data(), first.size()));
    int fd = -1;
    {
        std::lock_guard<std::mutex> hold(watch.lock);
        fd = watch.fd;
    }
    ASSERT_GE(fd, 0);
    pollfd answer{fd, 0, 0};
    const int wait = static_cast<int>(std::chrono::milliseconds(zetest::kWaitDeadline).count());
    ASSERT_EQ(poll(&answer, 1, wait), 1) << "the system did not answer the first datagram";
    ASSERT_NE(answer.revents & POLLERR, 0);
    // Someone listens now, for the socket.
    sockaddr_in local{};
    socklen_t size = sizeof(local);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size), 0);
    ASSERT_TRUE(listener.HearOnly(ntohs(local.sin_port)));

    // The system refuses the next send for that answer (its report waits);
    // the sends after it are refused without a report, as when the system
    // answered again and that report was read with the first.
    Arm(1, row.refusals);
    const std::string datagram = "the datagram";
    EXPECT_EQ(socket.Send(datagram.data(), datagram.size()), row.sent);
    std::vector<std::string> calls{RefusedBySystem(ECONNREFUSED)};
    calls.insert(calls.end(), row.refusals, kRefusedHere);
    if (row.sent)
        calls.push_back(kSent);
    {
        std::lock_guard<std::mutex> hold(watch.lock);
        EXPECT_EQ(watch.calls, calls);
    }
    Arm(0, 0);

    const std::string after = "after";
    ASSERT_TRUE(socket.Send(after.data(), after.size()));
    const std::vector<std::string> got =
        listener.ReceiveUntil([&](const std::vector<std::string>& so_far)
                              { return !so_far.empty() && so_far.back() == after; },
                              zetest::kWaitDeadline);
    std::vector<std::string> arrived;
    if (row.sent)
        arrived.push_back(datagram);
    arrived.push_back(after);
    EXPECT_EQ(got, arrived) << listener.DropNote();

    EXPECT_EQ(socket.Unsent(), row.sent ? 0 : 1);
    std::vector<std::string> warnings;
    for (const zeOscTransmitSocket::Told& told : socket.TakeTold(false))
        if (told.warning)
            warnings.push_back(told.words);
    std::vector<std::string> counted;
    if (!row.sent)
        counted.push_back(" dropped 1 datagram(s) that could not be sent (" +
                          zeOscTransmitSocket::Reason(kRefusal) + ")");
    EXPECT_EQ(warnings, counted);
}

INSTANTIATE_TEST_SUITE_P(TransmitSocket, RefusedWithoutAReport,
                         ::testing::Values(Refusals{"OnceIsSentAgain", 1, true},
                                           Refusals{"TwiceInARowIsTheSendsOwnError", 2, false}),
                         [](const ::testing::TestParamInfo<Refusals>& info)
                         { return std::string(info.param.name); });

} // namespace
