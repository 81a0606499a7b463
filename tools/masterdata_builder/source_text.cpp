/*
 * Reads the builder's source tables and converts text between UTF-8 and the CP932 (Shift-JIS)
 * bytes the master data holds. ReadSourceTable loads a whole file and requires every line to be
 * UTF-8. It skips blank and '#' lines, keeps '@' lines as directives, and takes the first
 * remaining line as the header, which also fixes the separator for all later rows. Conversions go
 * through iconv. Program literals are routed by kLiteralsAreUtf8: ProgramTextSjis for measuring on
 * screen, ProgramTextUtf8 for messages.
 */
#include "source_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/kit_charset.h"
#include "masterdata_builder.h"

namespace {

// n counts the continuation bytes a lead byte announces. A sequence cut short by the end of the
// line fails, and so does a lead byte of no known form. For example, C3 A9 passes with n = 1.
bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0 || i + n >= s.size()) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Every separator ends a cell, so "a,,b" gives three cells and a trailing separator gives an empty
// last cell. Each cell is then trimmed of spaces and tabs.
std::vector<std::string> SplitCells(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == separator) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    for (auto& s : cells) {
        std::size_t a = s.find_first_not_of(" \t");
        std::size_t b = s.find_last_not_of(" \t");
        s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
    return cells;
}

// Spaces, tabs and commas all separate words, and runs of them collapse, so no empty word is
// returned.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

// Returns 1 if the file does not exist and 0 on success. Any other failure returns -1 with a
// message; for a bad line, errorLine is also set. The table is cleared first, so no rows from an
// earlier read remain.
int ReadSourceTable(const std::string& path, SourceTable* table, std::string* message) {
    table->path = path;
    table->columns.clear();
    table->rows.clear();
    table->directives.clear();
    table->headerLine = 0;
    table->errorLine = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        if (errno == ENOENT) return 1;
        *message = "cannot open the file";
        return -1;
    }
    std::string content;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *message = "cannot read the file";
        return -1;
    }
    char separator = 0;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!ValidUtf8(line)) {
            table->errorLine = lineNumber;
            *message = "the line is not UTF-8 text";
            return -1;
        }
        std::size_t first = line.find_first_not_of(" \t");
        // Skipped lines still advance lineNumber, so row.line matches the line in the file.
        if (first == std::string::npos || line[first] == '#') continue;
        if (line[first] == '@') {
            SourceDirective d;
            d.line = lineNumber;
            d.words = SplitWords(line.substr(first + 1));
            if (!d.words.empty()) table->directives.push_back(d);
            continue;
        }
        if (separator == 0) {
            // A tab anywhere in the header selects tab separation for the whole file; otherwise
            // commas are used.
            separator = line.find('\t') != std::string::npos ? '\t' : ',';
            table->columns = SplitCells(line, separator);
            table->headerLine = lineNumber;
            continue;
        }
        SourceRow row;
        row.line = lineNumber;
        row.cells = SplitCells(line, separator);
        if (row.cells.size() > table->columns.size()) {
            table->errorLine = lineNumber;
            *message = "more cells than the header has columns";
            return -1;
        }
        // Short rows are padded with empty cells, so any index from FindColumn is in range.
        row.cells.resize(table->columns.size());
        table->rows.push_back(row);
    }
    return 0;
}

// Names are compared exactly, against header cells that are already trimmed. The first of any
// duplicate columns wins, and a missing column gives -1.
int FindColumn(const SourceTable& table, const char* name) {
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (table.columns[i] == name) return static_cast<int>(i);
    return -1;
}

int Utf8ToCp932(const std::string& text, char* out, int width) {
    // Zero-filling the field first leaves the result NUL-terminated whenever the converted text
    // fits in width - 1 bytes. If it does not fit, or overflows the 1024-byte buffer, the function
    // returns -2.
    std::memset(out, 0, width);
    if (text.empty()) return 0;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    std::string in = text;
    char converted[1024];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = converted;
    std::size_t outLeft = sizeof converted;
    std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    int e = errno;
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return e == E2BIG ? -2 : -1;
    std::size_t length = sizeof converted - outLeft;
    if (static_cast<int>(length) > width - 1) return -2;
    std::memcpy(out, converted, length);
    return 0;
}

std::string Cp932ToUtf8(const char* text, int width) {
    int length = 0;
    while (length < width && text[length] != 0) ++length;
    // Conversion stops at width bytes or at the first NUL. If iconv cannot be opened, the bytes
    // are returned unconverted.
    if (length == 0) return std::string();
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text, length);
    std::string in(text, length);
    // Three output bytes per input byte, plus four, covers the longest UTF-8 a CP932 character can
    // give.
    std::string result(length * 3 + 4, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = result.data();
    std::size_t outLeft = result.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (outLeft < 1) break;
        *outPtr++ = '?';   // an invalid byte is shown and skipped
        --outLeft;
        ++inPtr;
        --inLeft;
    }
    iconv_close(cd);
    result.resize(result.size() - outLeft);
    return result;
}

// Returns the text up to the first NUL, or the whole width when the field has no NUL.
std::string FieldText(const char* field, int width) {
    const void* end = std::memchr(field, 0, static_cast<std::size_t>(width));
    return std::string(field, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field)
                                             : static_cast<std::size_t>(width));
}

// Passing size + 1 lets the NUL from c_str end the text; an embedded NUL ends it earlier.
std::string Utf8Of(const std::string& sjis) { return Cp932ToUtf8(sjis.c_str(), static_cast<int>(sjis.size()) + 1); }

// A narrow literal of this build: "駅" is two bytes in Shift-JIS and three in UTF-8.
static_assert(sizeof("駅") == 3 || sizeof("駅") == 4, "narrow literals are Shift-JIS or UTF-8");
constexpr bool kLiteralsAreUtf8 = sizeof("駅") == 4;

bool TextAsSjis(BuildLog* log, const char* text, bool utf8, const char* source, const char* name, std::string* sjis) {
    // In a build whose literals are already Shift-JIS, the bytes are used as they stand.
    if (!utf8) {
        *sjis = text;
        return true;
    }
    // Shift-JIS never takes more bytes than the UTF-8 of the same characters.
    std::string out(std::strlen(text) + 1, '\0');
    if (KitUtf8ToCp932(text, out.data(), out.size()) < 0) {
        BuildError(log, source, 0, "the program's text %s (\"%s\") cannot be converted to Shift-JIS, in which the screen draws it",
                   name, text);
        sjis->clear();
        return false;
    }
    // The buffer is cut back to the converted text, which ends at its first NUL.
    out.resize(std::strlen(out.c_str()));
    *sjis = out;
    return true;
}

bool ProgramTextSjis(BuildLog* log, const char* literal, const char* source, const char* name, std::string* sjis) {
    return TextAsSjis(log, literal, kLiteralsAreUtf8, source, name, sjis);
}

std::string ProgramTextUtf8(const char* literal) {
    if (kLiteralsAreUtf8) return literal;
    return Cp932ToUtf8(literal, static_cast<int>(std::strlen(literal)) + 1);
}
