// A small asset pack made in the test's working folder: every picture and sound
// file that the start-up loads, as generated PNG, JPEG, BMP and Ogg Vorbis files.
// Sheets that are cut into pieces are 1024 x 1024; the other pictures are tiny.
#pragma once

#include <string>
#include <vector>

// The program paths (with "\\") of every file LoadImagesAndSounds reads.
const std::vector<std::string>& StartupAssetPaths();

// Writes the pack; true on success.
bool WriteAssetPack();

// A short Ogg Vorbis tone at a host path; true on success.
bool WriteOggTone(const std::string& hostPath);

// The host path of a program path (separators turned to "/").
std::string HostPathOf(const std::string& programPath);
