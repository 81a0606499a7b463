// The remaining-list panel drawn next to a hovered statistics badge: the heading and
// the names of what is still missing, as the journey rules compute them, with the
// loaded fonts and the parts cut-outs. Main thread only.
#pragma once

// Draws the panel of list `type` (0..7) for `count` missing items at the badge
// position (x, y); draws nothing when the rules give no item. Changes no state.
void DrawRemainingListPanel(int type, int x, int y, int count);
