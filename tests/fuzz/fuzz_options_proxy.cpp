// Options file and proxy file parsers over arbitrary text, in a folder of the
// process's own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/log.h"
#include "data/options_file.h"
#include "data/proxy_file.h"
#include "data/settings_record.h"
#include "support/harness_folder.h"

namespace {

// Creates or truncates the file and aborts when it cannot be opened, so the loaders never read a
// stale file; an empty input still leaves an empty file.
void WriteFile(const char* name, const void* bytes, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs over 64 KiB are skipped.
    if (size > 65536) return 0;
    HarnessFolder folder("options_proxy");
    ResetLogFiles();
    Options = {};
    gC.logLevel = 3;  // every line reaches the log
    // The same bytes serve as both the options file and the proxy file.
    WriteFile("Tk951MunD.cnf", data, size);
    WriteFile("Tk951MunP.ini", data, size);
    // Both loaders must report success on any text, and the checks after this require every parsed
    // value to stay within its allowed set.
    if (LoadOptionsFile() != 0 || LoadProxyFile() != 0) std::abort();
    if (gC.logLevel < 0 || gC.logLevel > 3) std::abort();
    if (Options.screenDebug != 0 && Options.screenDebug != 1 && Options.screenDebug != 9) std::abort();
    if (Options.ReplayMode < 0 || Options.ReplayMode > 2) std::abort();
    if (Options.oldWindowPlacement < 0 || Options.oldWindowPlacement > 1) std::abort();
    if (std::strlen(proxyHost) > 96) std::abort();
    if (proxyPort[0] != '\0' && !IsPortNumberText(proxyPort, sizeof proxyPort)) std::abort();
    return 0;
}
