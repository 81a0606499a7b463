/*
 * Reads a tab-separated plan file into a Plan. Blank and '#' lines are skipped, and '@' lines set
 * the goal. The first other line must be the head, and every later row becomes a PlanStep: its
 * cells are trimmed, padded to eight columns, parsed and then checked against what its kind needs.
 * kKindWords maps words to kinds for KindOf and kinds back to words for StepKindWord. The first
 * fault stops reading with a file:line message, leaving any steps already read in the plan.
 */
#include "plan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct KindWord {
    StepKind kind;
    const char* word;
};

// Every kind and every word appears once, so lookups in either direction are unambiguous.
constexpr KindWord kKindWords[] = {
    {StepKind::Ride, "ride"},         {StepKind::Taxi, "taxi"},           {StepKind::Walk, "walk"},
    {StepKind::Inn, "inn"},           {StepKind::Kiosk, "kiosk"},         {StepKind::Bento, "bento"},
    {StepKind::Vending, "vending"},   {StepKind::Shop, "shop"},           {StepKind::CoffeeShop, "coffee"},
    {StepKind::SecondShop, "shop2"},  {StepKind::Bath, "bath"},           {StepKind::Laundry, "laundry"},
    {StepKind::Stamp, "stamp"},       {StepKind::Photo, "photo"},         {StepKind::Admission, "admission"},
    {StepKind::Settle, "settle"},     {StepKind::Ticket, "ticket"},       {StepKind::Use, "use"},
    {StepKind::Save, "save"},         {StepKind::Wait, "wait"},           {StepKind::Sales, "sales"},
    {StepKind::Dining, "dining"},     {StepKind::WaitingRoom, "waitingroom"},
};

// An empty field between two tabs gives an empty cell, but a trailing tab adds no extra cell.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    return cells;
}

// Only spaces and carriage returns are stripped, so trimming a whole line keeps the tabs between
// cells.
std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \r");
    if (a == std::string::npos) return "";
    const std::size_t b = s.find_last_not_of(" \r");
    return s.substr(a, b - a + 1);
}

bool Empty(const std::string& cell) { return cell.empty() || cell == "-"; }

// An empty cell reads as 0. Otherwise the whole cell must be a base-10 integer from -99999 to
// 99999, so "12x" fails at 'x'.
bool ParseNumber(const std::string& cell, int* value) {
    if (Empty(cell)) {
        *value = 0;
        return true;
    }
    char* end = nullptr;
    const long v = std::strtol(cell.c_str(), &end, 10);
    if (end == cell.c_str() || *end != '\0' || v < -99999 || v > 99999) return false;
    *value = static_cast<int>(v);
    return true;
}

// H:MM to minutes; -1 for an empty cell.
bool ParseTime(const std::string& cell, int* value) {
    if (Empty(cell)) {
        *value = -1;
        return true;
    }
    int hours = 0;
    int minutes = 0;
    char tail = 0;
    // The trailing %c catches extra text: "7:05" gives two fields and 425 minutes, while "7:05a"
    // gives three and fails. Hours up to 47 allow next-day times, such as 25:10 giving 1510.
    if (std::sscanf(cell.c_str(), "%d:%d%c", &hours, &minutes, &tail) != 2 || hours < 0 || hours > 47 ||
        minutes < 0 || minutes > 59) {
        return false;
    }
    *value = hours * 60 + minutes;
    return true;
}

bool KindOf(const std::string& word, StepKind* kind) {
    for (const KindWord& k : kKindWords) {
        if (word == k.word) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* StepKindWord(StepKind kind) {
    for (const KindWord& k : kKindWords) {
        if (k.kind == kind) return k.word;
    }
    return "?";
}

bool ReadPlan(const char* path, Plan* plan) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the plan\n", path);
        return false;
    }
    *plan = Plan{};
    std::string line;
    int number = 0;
    bool headSeen = false;
    // The message names the line being read, and returning false lets each check end ReadPlan with
    // return fault(...).
    auto fault = [&](const char* what) {
        std::fprintf(stderr, "%s:%d: %s\n", path, number, what);
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        // Directives must match exactly after trimming, so "@goal  lines" with two spaces is
        // rejected.
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '@') {
            if (line == "@goal lines") {
                plan->linesGoal = true;
            } else if (line == "@goal municipalities") {
                plan->linesGoal = false;
            } else {
                return fault("unknown directive (@goal lines or @goal municipalities)");
            }
            continue;
        }
        std::vector<std::string> cells = SplitTabs(line);
        for (std::string& c : cells) c = Trim(c);
        if (!headSeen) {
            // Only the head's column count and first two names are checked.
            if (cells.size() < 7 || cells[0] != "day" || cells[1] != "kind") {
                return fault("the head line must be: day kind from to number departure arrival [aboard]");
            }
            headSeen = true;
            continue;
        }
        // Short rows are padded with empty cells, which parse as none, and cells past the eighth
        // are dropped.
        cells.resize(8);
        PlanStep step;
        step.line = number;
        step.text = line;
        if (!ParseNumber(cells[0], &step.day)) return fault("bad day");
        // Sales and Dining are valid only in the aboard column.
        if (!KindOf(cells[1], &step.kind) || step.kind == StepKind::Sales || step.kind == StepKind::Dining) {
            return fault("unknown kind");
        }
        if (!ParseNumber(cells[2], &step.from) || !ParseNumber(cells[3], &step.to) ||
            !ParseNumber(cells[4], &step.number)) {
            return fault("bad place or number");
        }
        if (!ParseTime(cells[5], &step.departure) || !ParseTime(cells[6], &step.arrival)) {
            return fault("bad time (H:MM)");
        }
        if (!Empty(cells[7])) {
            std::istringstream words(cells[7]);
            std::string word;
            // For example, "early,sales,use" sets early and records Sales then Use in the order
            // written.
            while (std::getline(words, word, ',')) {
                if (Trim(word) == "early") {
                    step.early = true;
                    continue;
                }
                StepKind kind = StepKind::Wait;
                if (!KindOf(Trim(word), &kind) ||
                    (kind != StepKind::Sales && kind != StepKind::Dining && kind != StepKind::Use)) {
                    return fault("the last column takes early, sales, dining and use");
                }
                step.aboard.push_back(kind);
            }
        }
        // These checks run after parsing because a needed cell may have been left empty.
        if (step.from < 1) return fault("a step needs its place (from)");
        if ((step.kind == StepKind::Ride || step.kind == StepKind::Taxi || step.kind == StepKind::Walk) &&
            step.to < 1) {
            return fault("a move needs its destination (to)");
        }
        // A missing departure reads as -1, and a missing number reads as 0.
        if (step.kind == StepKind::Ride && (step.number == 0 || step.departure < 0)) {
            return fault("a ride needs its train number and departure");
        }
        if (step.kind == StepKind::Inn && step.arrival < 0) return fault("a night at the inn needs its wake-up time");
        if (step.kind == StepKind::Wait && step.departure < 0) return fault("a wait needs its time");
        plan->steps.push_back(step);
    }
    // A file with only comments or directives fails here, and its message names the last line
    // read.
    if (!headSeen) return fault("no head line");
    return true;
}
