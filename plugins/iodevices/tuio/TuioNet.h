// Addresses for the TUIO layer's sockets. Host names are resolved to one IPv4
// address here, and a name that does not resolve is an error: it never turns
// silently into "any address" (which would open a receiver to every network
// or send a server's frames to an unintended place).
#pragma once

#include <string>

namespace TUIO
{

// The port the TUIO protocol uses by default, and the host both ends use
// unless told otherwise.
constexpr int DefaultPort = 3333;
extern const char* const DefaultHost;

// Resolves host ("127.0.0.1", "localhost", "0.0.0.0" ...) to an IPv4 address
// in host byte order. False, with the reason in error, when it does not
// resolve.
bool resolveHost(const std::string& host, unsigned long& address, std::string& error);

// Whether port is a usable UDP port number (1 to 65535).
bool validPort(int port);

} // namespace TUIO
