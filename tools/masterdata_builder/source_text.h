// Reading the builder's text sources: UTF-8 tables with a header line of column
// names, tab- or comma-separated; '#' starts a comment line, '@' a directive line.
#pragma once

#include <string>
#include <vector>

struct SourceRow {
    int line;                          // 1-based line in the file
    std::vector<std::string> cells;
};

struct SourceDirective {
    int line;
    std::vector<std::string> words;    // the directive's name (without '@') and its arguments
};

struct SourceTable {
    std::string path;                  // as given, for messages
    std::vector<std::string> columns;
    std::vector<SourceRow> rows;
    std::vector<SourceDirective> directives;
    int headerLine;
    int errorLine;                     // line of a read error, 0 for the whole file
};

// Reads a table file. Returns 0, 1 when the file does not exist, -1 when it cannot
// be read or is not valid UTF-8 (error in *message).
int ReadSourceTable(const std::string& path, SourceTable* table, std::string* message);

// Column index of a name, -1 when absent.
int FindColumn(const SourceTable& table, const char* name);

// Converts UTF-8 text to CP932 into out (width bytes, NUL-terminated within them).
// Returns 0, -1 when the text cannot be converted, -2 when it does not fit.
int Utf8ToCp932(const std::string& text, char* out, int width);

// Converts a NUL-terminated CP932 text (at most width bytes) to UTF-8.
std::string Cp932ToUtf8(const char* text, int width);

// The bytes of a fixed-width text field of the tables (up to its first NUL).
std::string FieldText(const char* field, int width);
// A Shift-JIS text as UTF-8, for messages.
std::string Utf8Of(const std::string& sjis);

// The program's own texts (the narrow literals of its sources, the builder's and the
// screen's alike) are Shift-JIS where the compiler stores them so (GCC) and UTF-8
// where it keeps them as written (clang); which of the two a build made is read from
// the bytes of a literal. Such a text as Shift-JIS, as the screen measures and draws
// it, into *sjis. A text that cannot be converted is an error of the build, logged
// with its name and the source file it comes from (name, source): false.
struct BuildLog;
bool ProgramTextSjis(BuildLog* log, const char* literal, const char* source, const char* name, std::string* sjis);
// The same for a text given as UTF-8 (utf8) or as Shift-JIS already.
bool TextAsSjis(BuildLog* log, const char* text, bool utf8, const char* source, const char* name, std::string* sjis);
// A program text as UTF-8, for messages.
std::string ProgramTextUtf8(const char* literal);
