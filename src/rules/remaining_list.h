// The remaining-list panel of the statistics column: for one of seven collections,
// the count and the names of the items still missing, shown while the player points
// at a count of ten or fewer. The asset layer draws it (assets/remaining_list_panel.h).
#pragma once

struct StationRecord;

constexpr int kRemainingListMaxItems = 10;
constexpr int kRemainingItemText = 64;

// What the panel shows. headerCutout is the parts cut-out of the panel's head, -1 when
// nothing is drawn.
struct RemainingListPanel {
    int headerCutout;
    int itemCount;
    char heading[32];
    char items[kRemainingListMaxItems][kRemainingItemText];
};

// Computes the panel for list `type` (0..7) and the `count` of missing items the
// screen has counted. Returns the number of items to draw (0: nothing is drawn).
int ComputeRemainingListPanel(int type, int count, RemainingListPanel* panel);

// Whether the list of admission tickets (type 2) names place `place` of `record` while
// its ticket is missing, and the list of stamps (type 3) while its stamp is.
bool ListsAdmissionTicketOf(int place, const StationRecord& record);
bool ListsStampOf(int place, const StationRecord& record);
