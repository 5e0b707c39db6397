#include "foundation/zeNetServer.h"

#include "foundation/zeDescriptor.h"

#include <exception>

#include <boost/asio/post.hpp>
#include <boost/asio/socket_base.hpp>

namespace asio = boost::asio;
using asio::ip::tcp;

zeNetConnection::zeNetConnection(asio::io_context* ioService)
    : m_pSocket(new tcp::socket(*ioService)), m_pResolver(new tcp::resolver(*ioService))
{
}

zeNetConnection::~zeNetConnection()
{
    delete m_pResolver;
    delete m_pSocket;
}

bool zeNetConnection::Start()
{
    return false;
}

bool zeNetConnection::Stop()
{
    if (m_pSocket != nullptr)
    {
        boost::system::error_code ec;
        m_pSocket->close(ec);
    }
    return true;
}

void zeNetConnection::HandleRead(long /*bytes*/) {}

void zeNetConnection::HandleWrite() {}

zeNetConnectionManager::zeNetConnectionManager()
{
    m_Connections.Init(0, nullptr);
}

zeNetConnectionManager::~zeNetConnectionManager() {}

bool zeNetConnectionManager::Start(zeNetConnection* connection)
{
    m_Connections.Add(connection);
    return connection != nullptr && connection->Start();
}

void zeNetConnectionManager::Stop(zeNetConnection* connection)
{
    int i = 0;
    while (i < static_cast<int>(m_Connections.Count()))
    {
        if (m_Connections.Get(i) == connection)
        {
            m_Connections.Remove(i);
            if (connection != nullptr)
                connection->Stop();
        }
        else
            ++i;
    }
}

void zeNetConnectionManager::StopAll()
{
    for (unsigned int i = 0; i < m_Connections.Count(); ++i)
    {
        zeNetConnection* connection = m_Connections.Get(static_cast<int>(i));
        if (connection != nullptr)
            connection->Stop();
    }
    m_Connections.Empty();
}

zeBoostHandleFunctions::zeBoostHandleFunctions(void* object, zeNetObjectType type)
    : m_NetObjectType(type), m_pNetObject(object)
{
}

zeBoostHandleFunctions::~zeBoostHandleFunctions() {}

zeNetServer::zeNetServer(zeText0 address, zeText0 port, zeText0 /*root*/)
    : m_pAcceptor(nullptr), m_pIOService(nullptr), m_pNewConnection(nullptr),
      m_pHandleFunctions(nullptr)
{
    m_OwnConnections.Init(0, nullptr);
    try
    {
        m_pIOService = new asio::io_context();
        m_pNewConnection = new zeNetConnection(m_pIOService);

        tcp::resolver resolver(*m_pIOService);
        const tcp::resolver::results_type results =
            resolver.resolve(static_cast<const char*>(address), static_cast<const char*>(port));
        if (results.empty())
        {
            ZEDebug2->Error(zeText0("zeNetServer::zeNetServer > no endpoint for ") + address + ":" +
                            port);
            return;
        }
        const tcp::endpoint endpoint = *results.begin();

        m_pAcceptor = new tcp::acceptor(*m_pIOService);
        m_pAcceptor->open(endpoint.protocol());
        // The network library opens its sockets without close-on-exec.
        zeMarkCloseOnExec(m_pAcceptor->native_handle());
        m_pAcceptor->set_option(tcp::acceptor::reuse_address(true));
        m_pAcceptor->bind(endpoint);
        m_pAcceptor->listen(asio::socket_base::max_listen_connections);

        m_pHandleFunctions = new zeBoostHandleFunctions(this, ZE_NETOBJECT_SERVER);
    }
    catch (const std::exception& e)
    {
        ZEDebug2->Error(zeText0("zeNetServer::zeNetServer > ") + address + ":" + port + ": " +
                        e.what());
        if (m_pAcceptor != nullptr)
        {
            boost::system::error_code ec;
            m_pAcceptor->close(ec);
        }
    }
}

zeNetServer::~zeNetServer()
{
    m_ConnectionManager.StopAll();
    for (unsigned int i = 0; i < m_OwnConnections.Count(); ++i)
        delete m_OwnConnections.Get(static_cast<int>(i));
    m_OwnConnections.Empty();
    delete m_pNewConnection;
    delete m_pHandleFunctions;
    delete m_pAcceptor;
    // The io service goes last: the sockets and the acceptor live on it.
    delete m_pIOService;
}

void zeNetServer::Run()
{
    if (m_pIOService == nullptr)
        return;
    try
    {
        m_pIOService->restart();
        m_pIOService->run();
    }
    catch (const std::exception& e)
    {
        ZEDebug2->Error(zeText0("zeNetServer::Run > ") + e.what());
    }
}

void zeNetServer::Stop()
{
    if (m_pIOService != nullptr)
        asio::post(*m_pIOService, [this]() { HandleStop(); });
}

void zeNetServer::HandleStop()
{
    if (m_pAcceptor != nullptr)
    {
        boost::system::error_code ec;
        m_pAcceptor->close(ec);
    }
    m_ConnectionManager.StopAll();
}

void zeNetServer::HandleAccept()
{
    if (m_pIOService == nullptr || m_pNewConnection == nullptr)
        return;
    if (m_pNewConnection->Socket()->is_open())
        zeMarkCloseOnExec(m_pNewConnection->Socket()->native_handle());
    m_OwnConnections.Add(m_pNewConnection);
    m_ConnectionManager.Start(m_pNewConnection);
    try
    {
        m_pNewConnection = new zeNetConnection(m_pIOService);
    }
    catch (const std::exception& e)
    {
        m_pNewConnection = nullptr;
        ZEDebug2->Error(zeText0("zeNetServer::HandleAccept > ") + e.what());
    }
}

bool zeNetServer::IsListening() const
{
    return m_pAcceptor != nullptr && m_pAcceptor->is_open();
}

uint16_t zeNetServer::GetPort() const
{
    if (!IsListening())
        return 0;
    boost::system::error_code ec;
    const tcp::endpoint endpoint = m_pAcceptor->local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}
