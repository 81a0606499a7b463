// The result-sending worker against a small HTTP server on 127.0.0.1 (an ephemeral
// port) run by the test: the request bytes, the result log file, the proxy path, the
// fall-back host, a server that never closes, and sending switched off. Names are
// looked up by a stand-in that answers only the loopback address, so no test sends a
// query off the machine.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/master_data_writer.h"
#include "common/rules_fixture.h"
#include "data/block_file.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/proxy_file.h"
#include "data/settings_record.h"
#include "shell/ending.h"
#include "shell/ranking.h"
#include "shell/result_sending.h"
#include "shell/title_menu.h"

namespace {

long long NowMs() {
    timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Accepts connections on 127.0.0.1 until stopped. The first connection's bytes are
// kept once the request (header, body of Content-Length bytes and the closing CR LF)
// is complete; then the server answers and closes, or holds the connection open.
class TestServer {
public:
    // Binds port 0 on the loopback address so the kernel picks a free port, reads that port back
    // with getsockname, and only then starts the serving thread. The port is therefore known
    // before any test calls PortText. The return values of the socket calls are not checked.
    explicit TestServer(bool answer) : answer_(answer) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listen_, 4);
        socklen_t n = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        pthread_create(&thread_, nullptr, &TestServer::Run, this);
    }
    // stop_ is set before the join because Serve checks it after each 20 ms poll. The listening
    // socket is closed only after the thread has ended, so the thread never polls a closed
    // descriptor.
    ~TestServer() {
        stop_ = true;
        pthread_join(thread_, nullptr);
        close(listen_);
    }
    std::string PortText() const { return std::to_string(port_); }
    int Connections() const { return connections_; }
    // The bytes of the first connection (waits up to 5 s for a complete request).
    std::string Received() {
        // complete_ is checked every 2 ms. If no complete request arrives within 5 s, whatever
        // received_ holds is returned, which may be empty.
        const long long until = NowMs() + 5000;
        while (!complete_ && NowMs() < until) usleep(2000);
        return received_;
    }

private:
    // pthread entry point: it runs Serve on the object that was passed to pthread_create.
    static void* Run(void* self) {
        static_cast<TestServer*>(self)->Serve();
        return nullptr;
    }
    // A request is complete once it has the header end, a Content-Length inside the header, and
    // that many body bytes plus two more. The worker's Content-Length leaves out the final CR LF,
    // which is the extra 2. In PostsTheNineLinesDirectly it counts 6 + 214 + 2 + 45 = 267 bytes,
    // and the blank line after them makes up the +2.
    static bool RequestComplete(const std::string& s) {
        const std::size_t head = s.find("\r\n\r\n");
        if (head == std::string::npos) return false;
        const std::size_t at = s.find("Content-Length: ");
        if (at == std::string::npos || at > head) return false;
        // 16 is the length of "Content-Length: ", so strtoul starts at the first digit.
        const std::size_t length = std::strtoul(s.c_str() + at + 16, nullptr, 10);
        return s.size() >= head + 4 + length + 2;
    }
    // Connections are handled one at a time on this thread. Each is read until the request is
    // complete, 5 s pass, the peer closes or the test stops the server. Only connection 1 fills
    // received_; later ones are read and answered but not kept.
    void Serve() {
        std::vector<int> held;
        while (!stop_) {
            pollfd p = {listen_, POLLIN, 0};
            // The 20 ms poll lets the loop keep checking stop_ instead of blocking in accept.
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            std::string got;
            char buffer[1024];
            const long long until = NowMs() + 5000;
            while (!stop_ && !RequestComplete(got) && NowMs() < until) {
                pollfd q = {c, POLLIN, 0};
                if (poll(&q, 1, 20) <= 0) continue;
                const ssize_t r = recv(c, buffer, sizeof buffer, 0);
                // Zero (peer closed) or an error ends the read with whatever has arrived so far.
                if (r <= 0) break;
                got.append(buffer, static_cast<std::size_t>(r));
            }
            // received_ is written before complete_ is set, and Received reads received_ only
            // after seeing complete_ true, so a finished request is seen whole.
            if (connections_ == 1) {
                received_ = got;
                complete_ = true;
            }
            // With answer_ set, the reply is sent and the socket closed at once. Otherwise the
            // socket stays open until the server stops, so the worker sees neither a reply nor a
            // close and has to give up by its own timer.
            if (answer_) {
                const char reply[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nOK";
                // MSG_NOSIGNAL keeps a client that has already hung up from raising SIGPIPE in the
                // test process.
                send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
                close(c);
            } else {
                held.push_back(c);
            }
        }
        for (int c : held) close(c);
    }

    bool answer_;
    int listen_ = -1;
    int port_ = 0;
    pthread_t thread_{};
    // The three atomics are shared between the serving thread and the test thread; received_ is
    // protected only by the order of writes around complete_.
    std::atomic<bool> stop_{false};
    std::atomic<bool> complete_{false};
    std::atomic<int> connections_{0};
    std::string received_;
};

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program log's name is productCodeCopy followed by "X.log", in the working directory.
std::string ProgramLog() {
    char name[64];
    std::snprintf(name, sizeof name, "%sX.log", productCodeCopy);
    return ReadFile(name);
}

// URL-safe Base64 without padding back to bytes.
std::vector<unsigned char> DecodeUrlBase64(const std::string& text) {
    // Each character adds 6 bits to the accumulator, and every full 8 bits are emitted as one
    // byte. Leftover bits below 8 are dropped, as unpadded text requires: 214 characters give 1284
    // bits, that is 160 bytes with 4 spare bits. Bits shifted out of the top do not matter,
    // because only the 8 bits above count are taken. Any character outside the alphabet, '='
    // included, makes the whole result empty.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<unsigned char> out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t v = alphabet.find(c);
        if (v == std::string::npos) return {};
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

// Converts seconds to local time and passes year (last two digits), month, day, hour, minute and
// second to format, in that order. The format must take six ints and supplies the leading "20"
// itself. Using local time keeps the expected texts right in any time zone.
std::string LocalStampText(long long seconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local = {};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof text, format, (local.tm_year + 1900) % 100, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The finish time in seconds, shared by the record built in SetUp and by every expected file name
// and stamp text.
constexpr long long kFinishTime = 1700000000;

// The names the worker asked for, in order.
std::vector<std::string> lookedUp;

// A name lookup that never leaves the machine: the loopback address answers, every
// other name is unknown.
int LoopbackOnly(const char* host, const char* port, const addrinfo* hints, addrinfo** out) {
    // Each requested name is recorded before the check, failing ones included, so tests can assert
    // which names the worker tried and in what order.
    lookedUp.push_back(host);
    if (std::strcmp(host, "127.0.0.1") != 0) return EAI_NONAME;
    // Copies the caller's hints and adds numeric-only flags, so getaddrinfo converts the literal
    // address without making any resolver query.
    addrinfo numeric = *hints;
    numeric.ai_flags |= AI_NUMERICHOST | AI_NUMERICSERV;
    return getaddrinfo(host, port, &numeric, out);
}

class ResultSendingTest : public ::testing::Test {
protected:
    // Every test starts from the rules world, empty log files and an existing SaveData folder,
    // with a fixed record. finishMinute 14*60+5 prints as 14:05 and goalMinute 9*60+30 as 09:30,
    // and station 57 is given a name for the summary.
    void SetUp() override {
        ResetRulesWorld();
        ResetLogFiles();
        std::filesystem::create_directories("SaveData");
        PutStation(57, "札幌");
        GoalType = AllMunicipalities;
        InitResultRecord(&currentResult);
        ResultRecord& r = currentResult;
        r.firstStartTime = kFinishTime - 86400 * 12;
        r.finishTime = kFinishTime;
        r.finishTripDay = 12;
        r.finishMinute = 14 * 60 + 5;
        r.goalTripDay = 11;
        r.goalMinute = 9 * 60 + 30;
        r.goalStation = 57;
        r.admissionTicketCount = 40;
        r.stampCount = 33;
        r.shopsUsedCount = 21;
        r.linesCompletedCount = 7;
        r.moneyLeft = 12345;
        r.resultMode = 3;
        r.seasonIndex = 0;
        std::strcpy(r.resultPlayerName, "旅人");
        // Sending is off unless a test switches it on, so other tests make no connection. The
        // proxy is cleared and every name lookup goes through LoopbackOnly.
        gC.sendResults = 0;
        proxyHost[0] = '\0';
        proxyPort[0] = '\0';
        lookedUp.clear();
        SetResultNameLookup(LoopbackOnly);
    }
    // Passes nullptr to the lookup and settings setters and empties the proxy text, so nothing set
    // by a test carries over to the next one.
    void TearDown() override {
        SetResultNameLookup(nullptr);
        SetResultServerSettings(nullptr);
        proxyHost[0] = '\0';
        proxyPort[0] = '\0';
    }
    // Points the worker at a server: primary and fall-back host names, both on port.
    static void UseServer(const char* primary, const char* fallback, const std::string& port,
                          int replyTimeoutMs = 5000) {
        // Starts from the defaults, so the path, referer and connect limit stay as accepted and
        // only the hosts, port and reply limit change. An ASSERT_EQ inside this helper returns
        // only from the helper; the calling test carries on.
        ResultServerSettings s;
        GetDefaultResultServerSettings(&s);
        std::snprintf(s.primaryHost, sizeof s.primaryHost, "%s", primary);
        std::snprintf(s.fallbackHost, sizeof s.fallbackHost, "%s", fallback);
        std::snprintf(s.port, sizeof s.port, "%s", port.c_str());
        s.replyTimeoutMs = replyTimeoutMs;
        ASSERT_EQ(0, SetResultServerSettings(&s));
    }
    static std::string LogFileName() {
        return LocalStampText(kFinishTime, "SaveData/20%02d%02d%02d%02d%02d%02d-Result.log");
    }
    ProcessStateGuard guard_;
};

// Everything of the request but the encoded record, which the test deciphers.
TEST_F(ResultSendingTest, PostsTheNineLinesDirectly) {
    // The server answers and closes. The worker is called directly on the test thread and returns
    // nullptr when it is done.
    TestServer server(true);
    UseServer("127.0.0.1", "127.0.0.1", server.PortText());
    gC.sendResults = 1;
    EXPECT_EQ(nullptr, SendResultThread(nullptr));

    const std::string got = server.Received();
    // The encoded record runs from just after "rData=" (6 characters) to the next CR LF.
    const std::size_t data = got.find("rData=");
    ASSERT_NE(std::string::npos, data);
    const std::size_t dataEnd = got.find("\r\n", data);
    const std::string encoded = got.substr(data + 6, dataEnd - data - 6);
    // 160 bytes in unpadded URL-safe Base64 take ceil(160 * 8 / 6) = 214 characters.
    EXPECT_EQ(214u, encoded.size());
    // The body counted by Content-Length is "rData=" plus the record plus CR LF (222 bytes) and
    // the 43-character end line with its CR LF (45), 267 in all. The final CR LF lies outside the
    // count.
    const std::string expected =
        "POST /sorbane/rb2076/Tk951Mun5rst.cgi HTTP/1.0\r\n"
        "Host: 127.0.0.1\r\n"
        "Content-Length: 267\r\n"
        "User-Agent: Mozilla/5.0 (Windows NT 6.3; Win64; x64; rv:62.0) Gecko/20181001 "
        "Firefox/62.0\r\n"
        "Referer: http://www.tk951mun.example/\r\n"
        "\r\n"
        "rData=" + encoded + "\r\n"
        "end (Zelmarin, Result Data Send, Ver.5.07a)\r\n"
        "\r\n";
    EXPECT_EQ(expected, got);
    EXPECT_EQ(1, server.Connections());

    // The record comes back from the text with the result key pieces.
    std::vector<unsigned char> stored = DecodeUrlBase64(encoded);
    // The layers come off in this order: the outer XOR first, then AES-128 ECB with the result key
    // set. The plain text must be 152 bytes, and 160 is that rounded up to whole 16-byte blocks.
    ASSERT_EQ(160u, stored.size());
    KeySet keys;
    ASSERT_EQ(0, GetKeySet(kKeyUseResultRecord, &keys));
    XorScramble(keys.outerXor, stored.data(), stored.size());
    int plainLength = 0;
    unsigned char* plain = DecryptAes128Ecb(keys.aes, stored.data(), 160, &plainLength);
    ASSERT_NE(nullptr, plain);
    ASSERT_EQ(152, plainLength);
    // A byte comparison of the whole record, so every field must survive the round trip.
    EXPECT_EQ(0, std::memcmp(plain, &currentResult, sizeof currentResult));
    std::free(plain);

    // The success line appears in the program log here; the tests where no reply comes expect it
    // to be absent.
    EXPECT_NE(std::string::npos, ProgramLog().find("今回の成績をサーバに送信しました。"));
}

TEST_F(ResultSendingTest, WritesTheResultLogFile) {
    // Sending is still off from SetUp, so only the log file is written.
    SendResultThread(nullptr);
    const std::string text = ReadFile(LogFileName());
    // The summary is one line: finish day and time, goal station, goal day and time, counts,
    // money, then start, mode, player name and the local finish stamp.
    const std::string summary =
        "#ゲーム完了：12日目14:05, 踏破駅：札幌, 踏破：11日目09:30, 入場券：40, スタンプ：33, "
        "駅弁：21, 踏破路線：7, 残所持金：12345 (Start:7/23, Mode:昼通過, 旅人, " +
        LocalStampText(kFinishTime, "20%02d/%02d/%02d %02d:%02d:%02d") + ")\n";
    // After the summary come "#senddata\n" (10 bytes), the 214-character record, a newline, and
    // "#end\n", which must end the file. So "#end\n" starts at 10 + 214 + 1 = 225.
    ASSERT_GT(text.size(), summary.size());
    EXPECT_EQ(summary, text.substr(0, summary.size()));
    const std::string rest = text.substr(summary.size());
    ASSERT_EQ(0u, rest.find("#senddata\n"));
    EXPECT_EQ(10u + 214u + 1u, rest.find("#end\n"));
    EXPECT_EQ(rest.size(), rest.find("#end\n") + 5);

    // The program log writes the file name with a backslash, while the file itself is opened with
    // a forward slash.
    const std::string name = LocalStampText(kFinishTime, "SaveData\\20%02d%02d%02d%02d%02d%02d-Result.log");
    EXPECT_NE(std::string::npos, ProgramLog().find("成績ファイル：" + name + " を保存しました。"));
}

// Start and mode texts by goal, season index and result mode.
TEST_F(ResultSendingTest, SummaryNamesStartAndMode) {
    struct Case {
        int goal, season, mode;
        const char* expected;
    };
    // Every case rewrites the same log file, because its name comes from kFinishTime, so reading
    // it back shows only that case's summary. The heading words change with the goal type.
    const Case cases[] = {
        {AllMunicipalities, 0, 2, "(Start:7/23, Mode:通過, "},
        {AllMunicipalities, 0, 5, "(Start:7/23, Mode:利用, "},
        {AllLines, 0, 1, "(Start:7/23, Mode:通常, "},
        {AllLines, 3, 2, "(Start:国7/23, Mode:普通, "},
        {AllLines, 4, 5, "(Start:国8/06, Mode:普・昼, "},
        {AllLines, 2, 3, "(Start:8/21, Mode:昼間, "},
    };
    for (const Case& c : cases) {
        GoalType = c.goal;
        currentResult.seasonIndex = static_cast<std::int16_t>(c.season);
        currentResult.resultMode = static_cast<std::int16_t>(c.mode);
        SendResultThread(nullptr);
        const std::string text = ReadFile(LogFileName());
        EXPECT_NE(std::string::npos, text.find(c.expected)) << c.expected;
        EXPECT_EQ(0u, text.find(c.goal == AllLines ? "#ゲーム完了：12日目14:05, 完乗駅：札幌, 完乗："
                                                   : "#ゲーム完了：12日目14:05, 踏破駅：札幌, 踏破："));
    }
}

// The start named in the summary and in the season label of the ending's lists is the
// day on which the journey started, as the title menu sets it for each season (with
// national lines only too).
TEST_F(ResultSendingTest, SummaryAndEndingNameTheDayTheJourneyStarted) {
    // Only seasonIndex is taken from FillCurrentResult. The rest of the record is put back from
    // prepared, so the summary changes only in its start text.
    GoalType = AllLines;
    gC.menuGoalChoice = 1;
    const ResultRecord prepared = currentResult;
    for (int season : {SeasonJuly23, SeasonAugust6, SeasonAugust21}) {
        for (int national : {0, 1}) {
            gC.menuSeason = season;
            gC.menuNationalOnly = static_cast<std::int16_t>(national);
            // SetNewJourneyValues sets gD.month and gD.dayOfMonth for the chosen season, and both
            // expected texts are built from them.
            SetNewJourneyValues();
            FillCurrentResult();
            const std::int16_t seasonIndex = currentResult.seasonIndex;
            currentResult = prepared;
            currentResult.seasonIndex = seasonIndex;
            SendResultThread(nullptr);
            char expected[32];
            std::snprintf(expected, sizeof expected, "(Start:%s%d/%02d, ", national != 0 ? "国" : "", gD.month,
                          gD.dayOfMonth);
            EXPECT_NE(std::string::npos, ReadFile(LogFileName()).find(expected)) << expected;
            // "%2d" pads a one-digit day with a space, and the label must match that.
            std::snprintf(expected, sizeof expected, "%d月%2d日開始", gD.month, gD.dayOfMonth);
            char label[32] = "";
            EXPECT_TRUE(FormatSeasonLabel(seasonIndex, label, sizeof label));
            EXPECT_STREQ(expected, label) << "season " << season << " national " << national;
        }
    }
    // Indexes 6 and -1 are refused, and the label buffer is left exactly as it was.
    char label[32] = "unchanged";
    EXPECT_FALSE(FormatSeasonLabel(6, label, sizeof label));
    EXPECT_FALSE(FormatSeasonLabel(-1, label, sizeof label));
    EXPECT_STREQ("unchanged", label);
}

TEST_F(ResultSendingTest, SendingSwitchedOffMakesNoConnection) {
    TestServer server(true);
    UseServer("127.0.0.1", "127.0.0.1", server.PortText());
    gC.sendResults = 0;
    SendResultThread(nullptr);
    // The 100 ms pause gives any stray connection time to reach the server thread before the count
    // is read. The log file is written even with sending off.
    usleep(100 * 1000);
    EXPECT_EQ(0, server.Connections());
    EXPECT_TRUE(std::filesystem::exists(LogFileName()));
    EXPECT_EQ(std::string::npos, ProgramLog().find("今回の成績をサーバに送信しました。"));
}

TEST_F(ResultSendingTest, MissingSaveFolderIsLoggedAndSendingGoesOn) {
    // With no SaveData folder the log file cannot be written; the failure is logged and the
    // request is still sent.
    std::filesystem::remove_all("SaveData");
    TestServer server(true);
    UseServer("127.0.0.1", "127.0.0.1", server.PortText());
    gC.sendResults = 1;
    SendResultThread(nullptr);
    EXPECT_NE(std::string::npos, server.Received().find("rData="));
    const std::string log = ProgramLog();
    EXPECT_NE(std::string::npos, log.find("が作成できません。"));
    EXPECT_NE(std::string::npos, log.find("今回の成績をサーバに送信しました。"));
}

TEST_F(ResultSendingTest, ThroughTheProxyTheRequestNamesTheServer) {
    TestServer server(true);
    // LoopbackOnly would refuse the primary name, and port 9 is not the server's, so only the
    // proxy route can reach the server. The request line then carries the full URL, and the Host
    // header names the primary.
    UseServer("result.tk951mun.example", "127.0.0.1", "9");
    std::snprintf(proxyHost, sizeof proxyHost, "127.0.0.1");
    std::snprintf(proxyPort, sizeof proxyPort, "%s", server.PortText().c_str());
    gC.sendResults = 1;
    SendResultThread(nullptr);
    const std::string got = server.Received();
    EXPECT_EQ(0u, got.find("POST http://result.tk951mun.example/sorbane/rb2076/Tk951Mun5rst.cgi "
                           "HTTP/1.0\r\nHost: result.tk951mun.example\r\n"));
    EXPECT_NE(std::string::npos, ProgramLog().find("今回の成績をサーバに送信しました。"));
}

TEST_F(ResultSendingTest, AProxyThatDoesNotResolveNeverFallsBack) {
    TestServer server(true);
    // The fall-back host and port would reach the server here, so zero connections shows the
    // worker stops once the proxy lookup fails.
    UseServer("result.tk951mun.example", "127.0.0.1", server.PortText());
    std::snprintf(proxyHost, sizeof proxyHost, "tk951mun-proxy.invalid");
    std::snprintf(proxyPort, sizeof proxyPort, "%s", server.PortText().c_str());
    gC.sendResults = 1;
    SendResultThread(nullptr);
    usleep(100 * 1000);
    EXPECT_EQ(0, server.Connections());
    EXPECT_EQ((std::vector<std::string>{"tk951mun-proxy.invalid"}), lookedUp);
}

TEST_F(ResultSendingTest, AnUnresolvedPrimaryFallsBackAndKeepsItsHostHeader) {
    TestServer server(true);
    // After the primary lookup fails, the worker connects to the fall-back, but the Host header
    // still carries the primary name.
    UseServer("tk951mun-primary.invalid", "127.0.0.1", server.PortText());
    gC.sendResults = 1;
    SendResultThread(nullptr);
    EXPECT_EQ(0u, server.Received().find("POST /sorbane/rb2076/Tk951Mun5rst.cgi HTTP/1.0\r\n"
                                         "Host: tk951mun-primary.invalid\r\n"));
    EXPECT_EQ((std::vector<std::string>{"tk951mun-primary.invalid", "127.0.0.1"}), lookedUp);
}

// A proxy port beyond 65535 would wrap around to a port below it (here the server's):
// the worker connects nowhere. So do port 0 and a port that is not a number.
TEST_F(ResultSendingTest, AProxyPortOutsideOneTo65535ConnectsNowhere) {
    TestServer server(true);
    // port + 65536 taken modulo 65536 is the server's own port, so any connection would show that
    // the port wrapped instead of being refused.
    const int port = std::atoi(server.PortText().c_str());
    for (const std::string& text : {std::to_string(port + 65536), std::string("0"), std::string("http")}) {
        std::snprintf(proxyHost, sizeof proxyHost, "127.0.0.1");
        std::snprintf(proxyPort, sizeof proxyPort, "%s", text.c_str());
        gC.sendResults = 1;
        EXPECT_EQ(nullptr, SendResultThread(nullptr));
        usleep(100 * 1000);
        EXPECT_EQ(0, server.Connections()) << text;
    }
    // No name was looked up at all, so every bad port was refused before the proxy lookup.
    EXPECT_TRUE(lookedUp.empty());
    EXPECT_EQ(std::string::npos, ProgramLog().find("今回の成績をサーバに送信しました。"));
}

TEST_F(ResultSendingTest, AServerThatNeverClosesTimesOut) {
    TestServer server(false);
    // The reply limit is 300 ms and the server holds the connection open, so the worker must end
    // by its own timer. The 250 ms lower bound leaves timer slack, and the 5000 ms upper bound
    // shows it did not wait on the server.
    UseServer("127.0.0.1", "127.0.0.1", server.PortText(), 300);
    gC.sendResults = 1;
    const long long start = NowMs();
    EXPECT_EQ(nullptr, SendResultThread(nullptr));
    const long long took = NowMs() - start;
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 5000);
    // The whole request still arrived before the wait began.
    EXPECT_NE(std::string::npos, server.Received().find("rData="));
    EXPECT_EQ(std::string::npos, ProgramLog().find("今回の成績をサーバに送信しました。"));
}

TEST_F(ResultSendingTest, AClosedPortEndsQuietly) {
    int port = 0;
    {
        // The server is destroyed at the end of this block, so its listening socket is closed
        // before the worker tries the port.
        TestServer gone(true);
        port = std::atoi(gone.PortText().c_str());
    }
    UseServer("127.0.0.1", "127.0.0.1", std::to_string(port));
    gC.sendResults = 1;
    EXPECT_EQ(nullptr, SendResultThread(nullptr));
    EXPECT_EQ(std::string::npos, ProgramLog().find("今回の成績をサーバに送信しました。"));
}

// Settings that would break the request or let a header carry more lines are refused.
TEST(ResultServerSettingsTest, RefusesUnsafeValues) {
    // Each case changes one field of a copy of the defaults and must be refused.
    ResultServerSettings base;
    GetDefaultResultServerSettings(&base);
    struct Case {
        const char* what;
        void (*change)(ResultServerSettings*);
    };
    // Refused values: empty or spaced hosts, CR or LF in any text, ports of more than five digits,
    // with letters, or outside 1 to 65535, referers holding only spaces and tabs, a host array
    // with no terminator, a zero connect limit and a negative reply limit.
    const Case cases[] = {
        {"empty host", [](ResultServerSettings* s) { s->primaryHost[0] = '\0'; }},
        {"blank in host", [](ResultServerSettings* s) { std::strcpy(s->primaryHost, "a b"); }},
        {"line end in host", [](ResultServerSettings* s) { std::strcpy(s->fallbackHost, "a\r\nX: y"); }},
        {"line end in referer", [](ResultServerSettings* s) { std::strcpy(s->referer, "x\nX: y"); }},
        {"port letters", [](ResultServerSettings* s) { std::strcpy(s->port, "80a"); }},
        {"port too long", [](ResultServerSettings* s) { std::strcpy(s->port, "123456"); }},
        {"port above 65535", [](ResultServerSettings* s) { std::strcpy(s->port, "65536"); }},
        {"port zero", [](ResultServerSettings* s) { std::strcpy(s->port, "00000"); }},
        {"empty port", [](ResultServerSettings* s) { s->port[0] = '\0'; }},
        {"empty referer", [](ResultServerSettings* s) { s->referer[0] = '\0'; }},
        {"blank referer", [](ResultServerSettings* s) { std::strcpy(s->referer, "  "); }},
        {"tab referer", [](ResultServerSettings* s) { std::strcpy(s->referer, " \t "); }},
        // Only tabs and spaces: nothing a server could read as a Referer.
        {"only a tab referer", [](ResultServerSettings* s) { std::strcpy(s->referer, "\t"); }},
        {"tabs and spaces referer", [](ResultServerSettings* s) { std::strcpy(s->referer, "\t \t\t  "); }},
        {"unterminated host",
         [](ResultServerSettings* s) { std::memset(s->primaryHost, 'a', sizeof s->primaryHost); }},
        {"no connect limit", [](ResultServerSettings* s) { s->connectTimeoutMs = 0; }},
        {"no reply limit", [](ResultServerSettings* s) { s->replyTimeoutMs = -1; }},
    };
    for (const Case& c : cases) {
        ResultServerSettings s = base;
        c.change(&s);
        EXPECT_EQ(-1, SetResultServerSettings(&s)) << c.what;
    }
    // After all the refusals the current settings still equal the defaults, so a refused call
    // leaves the settings unchanged.
    ResultServerSettings now;
    GetResultServerSettings(&now);
    EXPECT_EQ(0, std::memcmp(&now, &base, sizeof now));
    EXPECT_EQ(0, SetResultServerSettings(&base));
    // The ends of the port range are taken.
    for (const char* port : {"1", "65535"}) {
        ResultServerSettings s = base;
        std::strcpy(s.port, port);
        EXPECT_EQ(0, SetResultServerSettings(&s)) << port;
    }
    EXPECT_EQ(0, SetResultServerSettings(nullptr));
}

}  // namespace
