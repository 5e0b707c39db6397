// Network helpers shared by the OSC devices: turning the host text of a
// "hosts" value into an IPv4 address for oscpack's endpoints.
#pragma once

#include "foundation/zeText0.h"

// The IPv4 address (host byte order, as oscpack's IpEndpointName holds it) of
// a host text: a dotted address ("127.0.0.1", "0.0.0.0" for every local
// interface) or a host name resolved by the system ("localhost"). An empty
// text (after trimming) is the loopback address. False when the text names
// no address; a text that cannot be a host name is refused without asking
// the resolver.
bool zeOscResolveHost(const zeText0& host, unsigned long& address);

// The dotted text of an address in host byte order.
zeText0 zeOscAddressText(unsigned long address);
