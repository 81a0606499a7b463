// Every process-wide word the journey screen and the shell keep is named in the table
// of docs/architecture.md that says how it comes back after a continue, so that a word
// added later is seen and given its way back (a rebuild, a write before its first
// read, or a reason why no save meets it). The words are found in the sources: the
// `extern` declarations of the screen's and the shell's headers (and the unsaved
// words of the journey in data/journey_words.h) and the file-scope variables of their
// source files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TK_SOURCE_DIR;

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<fs::path> Files(const char* folder, const char* extension) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(kSource / folder)) {
        if (e.path().extension() == extension) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A header's `extern` word (not a constant): "extern int x;", "extern T x[N];",
// "extern void (*hook)(int);".
const std::regex kExtern(R"(^extern\s+(?!const\b|constexpr\b)(?:[\w:<>]+\**\s+)+\**\s*\(?\**([A-Za-z_]\w*)\)?\s*(?:\[[^\]]*\])*\s*(?:\([^;]*\))?\s*;)");
// A source file's variable at file scope (the code's style leaves those lines
// unindented): "T x;", "T x[N] = {...};", "static T* x = nullptr;".
const std::regex kFileScope(R"(^(?:static\s+)?((?:[A-Za-z_][\w:<>,]*\**\s+)+)\**\s*([A-Za-z_]\w*)\s*(?:\[[^\]]*\])*\s*(?:=[^;]*|\{[^;]*\})?;\s*(?://.*)?$)");
const std::set<std::string> kNotTypes = {"return", "using", "typedef", "namespace", "extern", "constexpr", "const",
                                         "struct", "class", "enum", "friend", "template", "goto", "case", "default",
                                         "delete", "throw", "break", "continue", "static_assert", "inline",
                                         "union", "else", "do"};

// Word -> the file that declares it.
std::map<std::string, std::string> KeptWords() {
    std::map<std::string, std::string> words;
    std::vector<fs::path> headers = Files("src/screen", ".h");
    const std::vector<fs::path> shellHeaders = Files("src/shell", ".h");
    headers.insert(headers.end(), shellHeaders.begin(), shellHeaders.end());
    headers.push_back(kSource / "src/data/journey_words.h");
    for (const fs::path& f : headers) {
        for (const std::string& line : Lines(f)) {
            std::smatch m;
            if (std::regex_search(line, m, kExtern)) words.emplace(m[1], f.filename().string());
        }
    }
    std::vector<fs::path> sources = Files("src/screen", ".cpp");
    const std::vector<fs::path> shellSources = Files("src/shell", ".cpp");
    sources.insert(sources.end(), shellSources.begin(), shellSources.end());
    for (const fs::path& f : sources) {
        for (const std::string& line : Lines(f)) {
            if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '#' || line[0] == '}') continue;
            if (line.substr(0, line.find('=')).find('(') != std::string::npos) continue;  // a function
            std::smatch m;
            if (!std::regex_match(line, m, kFileScope)) continue;
            std::istringstream type(m[1]);
            std::string first;
            type >> first;
            if (kNotTypes.count(first) == 0) words.emplace(m[2], f.filename().string());
        }
    }
    return words;
}

// The words named in backticks in the section "What a save does not hold".
std::set<std::string> TableWords() {
    std::set<std::string> words;
    bool inSection = false;
    for (const std::string& line : Lines(kSource / "docs/architecture.md")) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## What a save does not hold";
        if (!inSection) continue;
        static const std::regex kQuoted("`([A-Za-z_]\\w*)`");
        for (std::sregex_iterator i(line.begin(), line.end(), kQuoted), end; i != end; ++i) words.insert((*i)[1]);
    }
    return words;
}

TEST(UnsavedWords, TheSearchFindsTheWordsOfEachKindOfDeclaration) {
    const std::map<std::string, std::string> words = KeptWords();
    // An extern word, an extern array, an extern hook, a file-scope word of a source
    // file and a file-scope struct.
    for (const char* w : {"townClosingMinute", "keypadButtons", "journeyFrameHook", "firstFrameOfLoop", "special",
                          "RunPhase", "resultWorkerEntry", "replayFile"}) {
        EXPECT_EQ(words.count(w), 1u) << w;
    }
    // Constants and functions are not words.
    for (const char* w : {"kButtonSlots", "DrawJourneyScreen", "SavingAllowed"}) EXPECT_EQ(words.count(w), 0u) << w;
}

TEST(UnsavedWords, EveryWordTheScreenAndTheShellKeepIsInTheArchitectureTable) {
    const std::set<std::string> table = TableWords();
    ASSERT_FALSE(table.empty()) << "docs/architecture.md has no section \"What a save does not hold\"";
    for (const auto& [word, file] : KeptWords()) {
        EXPECT_EQ(table.count(word), 1u) << "`" << word << "` (" << file
                                         << ") is not in docs/architecture.md's table of what a save does not hold";
    }
}

}  // namespace
