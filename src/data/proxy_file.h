// The proxy file "<product>P.ini": the proxy that result sending connects through.
#pragma once

extern char proxyHost[128];  // host name or address; empty: no proxy
extern char proxyPort[32];   // port, as text

// Reads the proxy file ("PROXY=" host, "PPORT=" port). Returns 0, or -1 when there
// is no proxy file (or one far too large to be one, which sets nothing).
int LoadProxyFile();
