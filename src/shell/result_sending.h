// Result sending: the worker that writes a recorded result into its result log file
// and, when sending is switched on, posts it to the result server.
//
// The worker reads the current ResultRecord, gC.sendResults, the proxy texts of the
// proxy file, the identity texts and the station table; none of them may change
// while it runs. It writes only its own buffers, the result log file and the
// program log.
#pragma once

#include <cstddef>

// Where results go and how long the worker waits on the network. The endpoints are
// settings: they start with the built-in values and can be replaced as a whole
// before the worker starts.
constexpr int kResultHostSize = 128;
constexpr int kResultPortSize = 16;
constexpr int kResultRefererSize = 128;

struct ResultServerSettings {
    char primaryHost[kResultHostSize];   // named in the request line and the Host header
    char fallbackHost[kResultHostSize];  // tried when the primary name does not resolve
    char port[kResultPortSize];          // port of both servers, as text
    char referer[kResultRefererSize];    // value of the Referer header
    int connectTimeoutMs;                // per address tried
    int sendTimeoutMs;                   // per line sent
    int replyTimeoutMs;                  // from the last line sent until the server closes
};

// The built-in values.
void GetDefaultResultServerSettings(ResultServerSettings* out);
// The values in force.
void GetResultServerSettings(ResultServerSettings* out);
// Replaces the values in force; nullptr restores the built-in values. Returns 0, or -1
// (nothing changed) when a host name is empty or holds a character outside the
// printable ASCII range or a blank, the port is not a number from 1 to 65535 in
// digits, the referer is empty, all blanks or holds a control character, a text is
// not terminated within its field or a time limit is not 1 or more.
int SetResultServerSettings(const ResultServerSettings* settings);

// The name lookup of the worker, with the contract of getaddrinfo: 0 and a list the
// worker frees with freeaddrinfo, or an error. The system's lookup is in force unless
// another is set (tests set one that never leaves the machine); nullptr restores the
// system's. Set it only while no worker runs.
struct addrinfo;
using ResultNameLookup = int (*)(const char* host, const char* port, const addrinfo* hints, addrinfo** out);
void SetResultNameLookup(ResultNameLookup lookup);

// The file name of the result log for a finish time (seconds since 1970):
// "SaveData\\20yymmddhhmmss-Result.log" in local time.
void FormatResultLogName(long long finishTime, char* out, std::size_t size);

// The worker's entry, for the thread start of the runtime (pthread_create): the
// argument is not used. Encodes the current result, writes its result log file and,
// when gC.sendResults is 1, posts it to the result server directly or through the
// proxy of the proxy file. Always ends with exit code 0 (returns nullptr).
void* SendResultThread(void* unused);
