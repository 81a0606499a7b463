// The proxy file "<product>P.ini": the proxy that result sending connects through.
#pragma once

#include <cstddef>

extern char proxyHost[128];  // host name or address; empty: no proxy
extern char proxyPort[32];   // port, as text: empty, or a port IsPortNumberText takes

// A TCP port written in decimal digits (at most five), 1 to 65535, terminated within
// size bytes. A larger number is no port: it must not wrap around to another.
bool IsPortNumberText(const char* text, std::size_t size);

// Reads the proxy file ("PROXY=" host, "PPORT=" port). A host longer than 96
// characters or a port IsPortNumberText refuses is logged as refused and sets nothing;
// a host left without a usable port is logged too. Returns 0, or -1 when there is no
// proxy file (or one far too large to be one, which sets nothing).
int LoadProxyFile();
