/*
 * Turns a host into one IPv4 address in host byte order, trying it as a dotted number first and
 * asking the system resolver only when that fails.
 */
#include "TuioNet.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace TUIO
{

const char* const DefaultHost = "127.0.0.1";

bool resolveHost(const std::string& host, unsigned long& address, std::string& error)
{
    in_addr numeric;
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1)
    {
        address = ntohl(numeric.s_addr);
        return true;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // An empty name skips the lookup and is reported as an unknown name. On failure the caller's
    // address is left untouched.
    const int status =
        host.empty() ? EAI_NONAME : getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr)
    {
        error = "cannot resolve host \"" + host + "\"";
        if (status != 0)
            error += std::string(": ") + gai_strerror(status);
        if (found != nullptr)
            freeaddrinfo(found);
        return false;
    }
    // Only the first result is used; the copy is made before the list is freed.
    address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

bool validPort(int port)
{
    return port >= 1 && port <= 65535;
}

} // namespace TUIO
