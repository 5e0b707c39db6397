#include "zeOscNet.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cctype>
#include <cstring>

bool zeOscResolveHost(const zeText0& host, unsigned long& address)
{
    zeText0 name(host);
    name.Trim();
    if (name.Length() == 0)
        name = "127.0.0.1";

    in_addr parsed;
    if (inet_pton(AF_INET, name, &parsed) == 1)
    {
        address = ntohl(parsed.s_addr);
        return true;
    }

    // A name: only one a resolver could know (letters, digits, '-', '.', at
    // most 253 characters) goes to the system's resolver (hosts file first on
    // a usual setup); anything else is no address.
    if (name.Length() > 253)
        return false;
    for (const char* c = name; *c != 0; c++)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '-' && *c != '.')
            return false;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address = ntohl(in->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

zeText0 zeOscAddressText(unsigned long address)
{
    return IntToStr(static_cast<int>((address >> 24) & 0xFF)) + "." +
           IntToStr(static_cast<int>((address >> 16) & 0xFF)) + "." +
           IntToStr(static_cast<int>((address >> 8) & 0xFF)) + "." +
           IntToStr(static_cast<int>(address & 0xFF));
}
