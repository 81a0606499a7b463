// The result-sending worker: the encoded result record, the result log file and one
// HTTP/1.0 POST to the result server over POSIX sockets.
//
// Every network step has a time limit, so a dead or silent server cannot keep the
// worker (and the ending, which waits for it) forever; the reply is read in bounded
// pieces and never examined.
#include "shell/result_sending.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "data/base64.h"
#include "data/block_file.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/proxy_file.h"
#include "data/settings_record.h"
#include "kit/kit_charset.h"
#include "rules/table_access.h"
#include "shell/ranking.h"

namespace {

constexpr ResultServerSettings kBuiltInServer = {
    "result.tk951mun.example",
    "result2.tk951mun.example",
    "80",
    "http://www.tk951mun.example/",
    10000,
    10000,
    30000,
};

std::mutex settingsLock;
ResultServerSettings serverSettings = kBuiltInServer;

int SystemNameLookup(const char* host, const char* port, const addrinfo* hints, addrinfo** out) {
    return getaddrinfo(host, port, hints, out);
}

std::atomic<ResultNameLookup> nameLookup{SystemNameLookup};

constexpr std::size_t kLineSize = 256;     // one request line or log line
constexpr std::size_t kEncodedSize = 512;  // the encoded record, at most 511 characters
constexpr std::size_t kReplyBufferSize = 768;

bool TerminatedWithin(const char* text, std::size_t size) { return strnlen(text, size) < size; }

bool IsHostText(const char* text, std::size_t size) {
    if (!TerminatedWithin(text, size) || text[0] == '\0') return false;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

// A header value: not empty, no control character.
bool IsHeaderText(const char* text, std::size_t size) {
    if (!TerminatedWithin(text, size)) return false;
    bool blank = true;  // an empty or all-blank value says nothing
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) return false;
        if (c != ' ') blank = false;
    }
    return !blank;
}

// Copies a text field that may lack its terminator, without cutting a two-byte
// character in half.
void CopyField(char* out, std::size_t size, const char* field, std::size_t width) {
    std::size_t n = strnlen(field, width);
    n = KitSjisFitLength(field, n, size - 1);
    std::memcpy(out, field, n);
    out[n] = '\0';
}

// Local date and time of a finish time; all fields 0 when it cannot be converted.
struct LocalStamp {
    int year2;  // year mod 100
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

LocalStamp LocalTimeOf(long long seconds) {
    LocalStamp out = {};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local = {};
    if (static_cast<long long>(t) != seconds || localtime_r(&t, &local) == nullptr) return out;
    const long long year = static_cast<long long>(local.tm_year) + 1900;
    out.year2 = static_cast<int>(((year % 100) + 100) % 100);
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    return out;
}

// The day the journey started: "7/23" for the municipality goal; under the line goal
// the start of its season, marked "国" with national lines only.
void FormatStartText(const ResultRecord& r, char* out, std::size_t size) {
    const int season = GoalType == AllMunicipalities ? static_cast<int>(SeasonJuly23) : r.seasonIndex;
    int month = 0, day = 0;
    if (!SeasonIndexStart(season, &month, &day)) {
        std::snprintf(out, size, "%s", "");
        return;
    }
    std::snprintf(out, size, "%s%d/%02d", season >= 3 ? "国" : "", month, day);
}

const char* ModeText(const ResultRecord& r) {
    if (GoalType == AllMunicipalities) {
        switch (r.resultMode) {
        case 2: return "通過";
        case 3: return "昼通過";
        case 4: return "乗降";
        case 5: return "利用";
        default: return "";
        }
    }
    switch (r.resultMode) {
    case 1: return "通常";
    case 2: return "普通";
    case 3: return "昼間";
    case 5: return "普・昼";
    default: return "";
    }
}

// The readable summary line of the result log file (ends with a line end).
void FormatSummary(const ResultRecord& r, char* out, std::size_t size) {
    const LocalStamp t = LocalTimeOf(r.finishTime);
    const TableText station = StationName(static_cast<std::uint16_t>(r.goalStation));
    char name[sizeof r.resultPlayerName];
    CopyField(name, sizeof name, r.resultPlayerName, sizeof r.resultPlayerName);
    char start[16];
    FormatStartText(r, start, sizeof start);
    const char* format =
        GoalType == AllMunicipalities
            ? "#ゲーム完了：%d日目%02d:%02d, 踏破駅：%s, 踏破：%d日目%02d:%02d, 入場券：%d, "
              "スタンプ：%d, 駅弁：%d, 踏破路線：%d, 残所持金：%d (Start:%s, Mode:%s, %s, "
              "20%02d/%02d/%02d %02d:%02d:%02d)\n"
            : "#ゲーム完了：%d日目%02d:%02d, 完乗駅：%s, 完乗：%d日目%02d:%02d, 入場券：%d, "
              "スタンプ：%d, 駅弁：%d, 踏破路線：%d, 残所持金：%d (Start:%s, Mode:%s, %s, "
              "20%02d/%02d/%02d %02d:%02d:%02d)\n";
    std::snprintf(out, size, format, r.finishTripDay, r.finishMinute / 60, r.finishMinute % 60,
                  station.s, r.goalTripDay, r.goalMinute / 60, r.goalMinute % 60,
                  r.admissionTicketCount, r.stampCount, r.shopsUsedCount, r.linesCompletedCount,
                  r.moneyLeft, start, ModeText(r), name, t.year2, t.month, t.day, t.hour,
                  t.minute, t.second);
}

// rData: the record enciphered with the result key, scrambled with the scramble key
// and Base64-encoded (URL-safe, no padding). Empty when a step yields nothing.
void EncodeResult(const ResultRecord& r, char* out, std::size_t size) {
    out[0] = '\0';
    KeySet keys;
    if (GetKeySet(kKeyUseResultRecord, &keys) != 0) return;
    int enciphered = 0;
    unsigned char* cipher = EncryptAes128Ecb(keys.aes, &r, static_cast<int>(sizeof r), &enciphered);
    if (cipher == nullptr) return;
    XorScramble(keys.outerXor, cipher, static_cast<std::size_t>(enciphered));
    char* text = EncodeBase64(cipher, enciphered, kBase64UrlSafe);
    std::free(cipher);
    if (text == nullptr) return;
    if (std::strlen(text) < size) std::memcpy(out, text, std::strlen(text) + 1);
    std::free(text);
}

void WriteResultLog(const ResultRecord& r, const char* encoded) {
    char name[64];
    FormatResultLogName(r.finishTime, name, sizeof name);
    char summary[512];
    FormatSummary(r, summary, sizeof summary);
    char body[512 + kEncodedSize + 32];
    const int n = std::snprintf(body, sizeof body, "%s#senddata\n%s\n#end\n", summary, encoded);
    char line[kLineSize];
    if (n > 0 && static_cast<std::size_t>(n) < sizeof body &&
        WriteFileReplacing(name, body, static_cast<std::size_t>(n)) == 0) {
        std::snprintf(line, sizeof line, "成績ファイル：%s を保存しました。", name);
    } else {
        std::snprintf(line, sizeof line, "成績ファイル：%s が作成できません。", name);
    }
    LogMessage(line);
}

// The nine lines of the request, each sent with CR LF.
struct Request {
    char lines[9][kLineSize];
};

// Fills the request; false when a line does not fit its 255 bytes.
bool BuildRequest(const ResultServerSettings& server, bool viaProxy, const char* encoded,
                  Request* request) {
    char prefix[kLineSize];
    int n = viaProxy ? std::snprintf(prefix, sizeof prefix, "POST http://%s", server.primaryHost)
                     : std::snprintf(prefix, sizeof prefix, "POST ");
    bool fits = n > 0 && static_cast<std::size_t>(n) < sizeof prefix;
    char (*line)[kLineSize] = request->lines;
    auto put = [&fits](char* out, int written) {
        if (written < 0 || static_cast<std::size_t>(written) >= kLineSize) {
            fits = false;
            out[0] = '\0';
        }
    };
    put(line[0], std::snprintf(line[0], kLineSize, "%s/sorbane/rb2076/%.15s%.15srst.cgi HTTP/1.0",
                               prefix, productCode, editionCode));
    put(line[1], std::snprintf(line[1], kLineSize, "Host: %s", server.primaryHost));
    put(line[3], std::snprintf(line[3], kLineSize,
                               "User-Agent: Mozilla/5.0 (Windows NT 6.3; Win64; x64; rv:62.0) "
                               "Gecko/20181001 Firefox/62.0"));
    put(line[4], std::snprintf(line[4], kLineSize, "Referer: %s", server.referer));
    line[5][0] = '\0';
    put(line[6], std::snprintf(line[6], kLineSize, "rData=%s", encoded));
    put(line[7], std::snprintf(line[7], kLineSize, "end (Zelmarin, Result Data Send, %.31s)",
                               versionText));
    line[8][0] = '\0';
    const std::size_t bodyLength = std::strlen(line[6]) + 2 + std::strlen(line[7]) + 2;
    std::snprintf(line[2], kLineSize, "Content-Length: xxxxx");
    std::snprintf(line[2] + 16, kLineSize - 16, "%zu", bodyLength);
    return fits;
}

long long NowMs() {
    timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits for the socket to be ready for events until the deadline: 1 ready, 0 time
// out, -1 error.
int WaitReady(int fd, short events, long long deadline) {
    for (;;) {
        const long long left = deadline - NowMs();
        if (left <= 0) return 0;
        pollfd p = {fd, events, 0};
        const int r = poll(&p, 1, left > 60000 ? 60000 : static_cast<int>(left));
        if (r > 0) return 1;
        if (r == 0) continue;
        if (errno != EINTR) return -1;
    }
}

// A connected socket to one address within the time limit, or -1.
int ConnectWithin(const addrinfo* a, int timeoutMs) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) return -1;
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            close(fd);
            return -1;
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (WaitReady(fd, POLLOUT, NowMs() + timeoutMs) != 1 ||
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

// Sends one line and its CR LF within the time limit.
bool SendLine(int fd, const char* text, int timeoutMs) {
    char buffer[kLineSize + 2];
    const int n = std::snprintf(buffer, sizeof buffer, "%s\r\n", text);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) return false;
    const long long deadline = NowMs() + timeoutMs;
    std::size_t sent = 0;
    while (sent < static_cast<std::size_t>(n)) {
        const int ready = WaitReady(fd, POLLOUT, deadline);
        if (ready != 1) return false;
        const ssize_t r = send(fd, buffer + sent, static_cast<std::size_t>(n) - sent, MSG_NOSIGNAL);
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return false;
        }
        if (r == 0) return false;
        sent += static_cast<std::size_t>(r);
    }
    return true;
}

// Reads and drops the reply until the server closes the connection: true for an
// orderly close, false for an error or the time limit.
bool AwaitClose(int fd, int timeoutMs) {
    char reply[kReplyBufferSize];
    const long long deadline = NowMs() + timeoutMs;
    for (;;) {
        const int ready = WaitReady(fd, POLLIN, deadline);
        if (ready != 1) return false;
        const ssize_t r = recv(fd, reply, sizeof reply, 0);
        if (r == 0) return true;
        if (r < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    }
}

// The addresses of a host on a port given in digits, or nullptr.
addrinfo* Resolve(const char* host, const char* port) {
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    if (host[0] == '\0' || nameLookup.load()(host, port, &hints, &list) != 0) return nullptr;
    return list;
}

void PostResult(const ResultServerSettings& server, const char* proxyHostText,
                const char* proxyPortText, const char* encoded) {
    const bool viaProxy = proxyHostText[0] != '\0';
    Request request;
    if (!BuildRequest(server, viaProxy, encoded, &request)) return;
    const char* host = viaProxy ? proxyHostText : server.primaryHost;
    const char* port = viaProxy ? proxyPortText : server.port;
    // A port outside 1 to 65535 would reach another port; nothing is sent (the proxy
    // file's reader refuses such a port and says so).
    if (!IsPortNumberText(port, kResultPortSize)) return;
    addrinfo* list = Resolve(host, port);
    if (list == nullptr && !viaProxy) list = Resolve(server.fallbackHost, port);
    if (list == nullptr) return;
    int fd = -1;
    for (const addrinfo* a = list; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ConnectWithin(a, server.connectTimeoutMs);
    }
    if (fd < 0) {
        freeaddrinfo(list);
        return;
    }
    bool ok = true;
    for (int i = 0; i < 9 && ok; ++i) ok = SendLine(fd, request.lines[i], server.sendTimeoutMs);
    ok = ok && AwaitClose(fd, server.replyTimeoutMs);
    close(fd);
    freeaddrinfo(list);
    if (ok) LogMessage("今回の成績をサーバに送信しました。");
}

}  // namespace

void GetDefaultResultServerSettings(ResultServerSettings* out) { *out = kBuiltInServer; }

void SetResultNameLookup(ResultNameLookup lookup) {
    nameLookup.store(lookup != nullptr ? lookup : SystemNameLookup);
}

void GetResultServerSettings(ResultServerSettings* out) {
    std::lock_guard<std::mutex> guard(settingsLock);
    *out = serverSettings;
}

int SetResultServerSettings(const ResultServerSettings* settings) {
    if (settings == nullptr) settings = &kBuiltInServer;
    const ResultServerSettings& s = *settings;
    if (!IsHostText(s.primaryHost, sizeof s.primaryHost) ||
        !IsHostText(s.fallbackHost, sizeof s.fallbackHost) || !IsPortNumberText(s.port, sizeof s.port) ||
        !IsHeaderText(s.referer, sizeof s.referer) || s.connectTimeoutMs < 1 ||
        s.sendTimeoutMs < 1 || s.replyTimeoutMs < 1) {
        return -1;
    }
    std::lock_guard<std::mutex> guard(settingsLock);
    serverSettings = s;
    return 0;
}

void FormatResultLogName(long long finishTime, char* out, std::size_t size) {
    const LocalStamp t = LocalTimeOf(finishTime);
    std::snprintf(out, size, "SaveData\\20%02d%02d%02d%02d%02d%02d-Result.log", t.year2, t.month,
                  t.day, t.hour, t.minute, t.second);
}

void* SendResultThread(void*) {
    // Everything the worker needs is copied once; the main thread changes none of it
    // while the worker runs.
    const ResultRecord record = currentResult;
    const int sendResults = gC.sendResults;
    char proxyHostText[sizeof proxyHost];
    char proxyPortText[sizeof proxyPort];
    CopyField(proxyHostText, sizeof proxyHostText, proxyHost, sizeof proxyHost);
    CopyField(proxyPortText, sizeof proxyPortText, proxyPort, sizeof proxyPort);
    ResultServerSettings server;
    GetResultServerSettings(&server);

    char encoded[kEncodedSize];
    EncodeResult(record, encoded, sizeof encoded);
    WriteResultLog(record, encoded);
    if (sendResults == 1) PostResult(server, proxyHostText, proxyPortText, encoded);
    return nullptr;
}
