// The network manager and the TCP server skeleton, on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/zeNetManager.h"
#include "foundation/zeNetServer.h"
#include "ze_test_util.h"

namespace
{

std::string S(const zeText0& t)
{
    return std::string(static_cast<const char*>(t), t.Length());
}

size_t CountIn(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// Connects a plain TCP socket to 127.0.0.1:port; true when the connection is made.
bool ConnectTo(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

} // namespace

TEST(NetManager, IdentityAndList)
{
    zeNetManager manager;
    EXPECT_EQ(manager.GetObjectType(), 5);
    EXPECT_EQ(manager.GetResourceType(), 3);
    EXPECT_EQ(S(manager.GetName()), "netmanager");
    EXPECT_EQ(S(manager.GetLabelName()), "netmanager");

    zeNetObject object;
    manager.GetNetObjects()->Add(&object);
    EXPECT_TRUE(manager.Init());
    EXPECT_EQ(manager.GetNetObjects()->Count(), 0u);
    EXPECT_EQ(manager.GetNetObjects()->Get(0), nullptr);
    manager.GetNetObjects()->Add(&object);
    EXPECT_TRUE(manager.Finish());
    EXPECT_EQ(manager.GetNetObjects()->Count(), 0u);
}

TEST(NetServer, ListensAndAcceptsAConnection)
{
    zeNetServer server("127.0.0.1", "0", "");
    ASSERT_TRUE(server.IsListening());
    const uint16_t port = server.GetPort();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(ConnectTo(port));

    // Nothing is pending, so the loop returns at once.
    server.Run();

    // The connection manager: a connection listed twice is stopped twice and
    // removed; one that is not listed changes nothing.
    zeNetConnectionManager* connections = server.GetConnectionManager();
    zeNetConnection first(server.GetIOService());
    zeNetConnection second(server.GetIOService());
    first.Socket()->open(boost::asio::ip::tcp::v4());
    EXPECT_FALSE(connections->Start(&first));
    EXPECT_FALSE(connections->Start(&second));
    EXPECT_FALSE(connections->Start(&first));
    zeNetConnection stranger(server.GetIOService());
    connections->Stop(&stranger);
    EXPECT_EQ(connections->GetConnections().Count(), 3u);
    connections->Stop(&first);
    ASSERT_EQ(connections->GetConnections().Count(), 1u);
    EXPECT_EQ(connections->GetConnections().Get(0), &second);
    EXPECT_FALSE(first.Socket()->is_open());

    // Stop runs in Run's loop: the acceptor closes, the connections are dropped.
    server.HandleAccept();
    EXPECT_EQ(connections->GetConnections().Count(), 2u);
    server.Stop();
    EXPECT_TRUE(server.IsListening());
    server.Run();
    EXPECT_FALSE(server.IsListening());
    EXPECT_EQ(connections->GetConnections().Count(), 0u);
    EXPECT_FALSE(ConnectTo(port));
}

TEST(NetServer, FailuresAreLoggedNotThrown)
{
    zeNetServer first("127.0.0.1", "0", "");
    ASSERT_TRUE(first.IsListening());
    const std::string port = std::to_string(first.GetPort());

    const char* badPorts[] = {port.c_str(), "no-such-service"};
    for (const char* badPort : badPorts)
    {
        SCOPED_TRACE(badPort);
        const size_t before =
            CountIn(zetest::ReadFile("zelvanerrors.txt"), "Error! zeNetServer::zeNetServer > ");
        zeNetServer* server = nullptr;
        EXPECT_NO_THROW(server = new zeNetServer("127.0.0.1", badPort, ""));
        ASSERT_NE(server, nullptr);
        EXPECT_FALSE(server->IsListening());
        EXPECT_EQ(server->GetPort(), 0);
        EXPECT_NO_THROW(server->Run());
        server->Stop();
        server->Run();
        delete server;
        EXPECT_EQ(
            CountIn(zetest::ReadFile("zelvanerrors.txt"), "Error! zeNetServer::zeNetServer > ") -
                before,
            1u);
    }
    EXPECT_TRUE(first.IsListening());
}
