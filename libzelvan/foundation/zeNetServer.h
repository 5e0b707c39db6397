// A small TCP server on Boost.Asio: it resolves its address, binds and listens.
// No accept, read or write is started; the connection classes are the frame
// for a protocol built on top. Failures (an address that does not resolve, a
// port in use) are logged and leave the server not listening; no exception
// leaves these classes.
#pragma once

#include <cstdint>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeNetManager.h"
#include "foundation/zeText0.h"

// Kinds of network object, as recorded in a zeBoostHandleFunctions.
enum zeNetObjectType
{
    ZE_NETOBJECT_UNDEFINED = 0,
    ZE_NETOBJECT_SERVER = 2
};

// One TCP connection: a stream socket and a resolver on an io service. The
// connection owns both.
class zeNetConnection : public zeAbstract
{
public:
    explicit zeNetConnection(boost::asio::io_context* ioService);
    ~zeNetConnection() override;

    zeNetConnection(const zeNetConnection&) = delete;
    zeNetConnection& operator=(const zeNetConnection&) = delete;

    // Starts no transfer; returns false.
    bool Start();
    // Closes the socket; returns true.
    bool Stop();
    boost::asio::ip::tcp::socket* Socket() { return m_pSocket; }

    void HandleRead(long bytes);
    void HandleWrite();

private:
    boost::asio::ip::tcp::socket* m_pSocket;
    boost::asio::ip::tcp::resolver* m_pResolver;
};

// The connections in use; it does not own them.
class zeNetConnectionManager : public zeAbstract
{
public:
    zeNetConnectionManager();
    ~zeNetConnectionManager() override;

    zeNetConnectionManager(const zeNetConnectionManager&) = delete;
    zeNetConnectionManager& operator=(const zeNetConnectionManager&) = delete;

    // Appends the connection and starts it; returns the result of its Start.
    bool Start(zeNetConnection* connection);
    // Removes every entry of the connection, stopping it once per entry.
    void Stop(zeNetConnection* connection);
    // Stops every connection in list order, then empties the list.
    void StopAll();

    const zeNetConnections& GetConnections() const { return m_Connections; }

private:
    zeNetConnections m_Connections;
};

// What a handler needs to know of the object it serves.
class zeBoostHandleFunctions
{
public:
    zeBoostHandleFunctions(void* object, zeNetObjectType type);
    virtual ~zeBoostHandleFunctions();

    zeNetObjectType m_NetObjectType;
    void* m_pNetObject;
};

class zeNetServer : public zeAbstract
{
public:
    // Resolves address and port, binds and listens. root is not used. On
    // failure the error is logged and IsListening() gives false.
    zeNetServer(zeText0 address, zeText0 port, zeText0 root);
    ~zeNetServer() override;

    zeNetServer(const zeNetServer&) = delete;
    zeNetServer& operator=(const zeNetServer&) = delete;

    // Runs the io service's loop on the calling thread while it has work.
    void Run();
    // Queues HandleStop, which runs in Run's loop.
    void Stop();
    // Closes the acceptor and stops every managed connection.
    void HandleStop();
    // Hands the prepared connection to the connection manager and prepares
    // the next one.
    void HandleAccept();

    bool IsListening() const;
    // The port the acceptor is bound to (the one the system chose for port
    // "0"), or 0 when the server is not listening.
    uint16_t GetPort() const;
    zeNetConnectionManager* GetConnectionManager() { return &m_ConnectionManager; }
    boost::asio::io_context* GetIOService() { return m_pIOService; }

private:
    boost::asio::ip::tcp::acceptor* m_pAcceptor;
    boost::asio::io_context* m_pIOService;
    zeNetConnectionManager m_ConnectionManager;
    zeNetConnection* m_pNewConnection;
    zeBoostHandleFunctions* m_pHandleFunctions;
    // Every connection the server made and handed to its manager; the server
    // deletes them.
    zeNetConnections m_OwnConnections;
};
