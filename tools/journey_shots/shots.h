// The pictures of a run of journey_shots: each shot is the back buffer saved at half
// size as <folder>/<name>.png, with a thumbnail kept for the contact sheet, a grid of
// the thumbnails with their captions.
#pragma once

#include <string>

// Starts a set of shots in the folder (made when missing; its PNG files removed); full
// keeps the shots at the design size (1920 x 1024) instead of half of it.
void BeginShots(const std::string& folder, bool full);
// 1 when a shot of that name was taken in this set.
bool ShotTaken(const std::string& name);
// Saves the back buffer as the shot name (a file name without extension) with its
// caption (Shift-JIS); false when the file could not be written.
bool TakeShot(const std::string& name, const char* caption);
// Writes the contact sheet of the shots taken, in their order, as
// <folder>/contact_sheet.png under the heading (Shift-JIS). Returns the shot count,
// -1 when the sheet could not be written.
int WriteContactSheet(const char* heading);
