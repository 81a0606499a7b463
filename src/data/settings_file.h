// The settings file "<product>Z.bin" (the settings record gC) and the results file
// "<product>Y.bin" (the past-results table gY): block files of one block each.
#pragma once

// 0 after the header was accepted (whether or not the body was taken), -1 for a
// missing file or a wrong file ID, -2 for a bad block header. A body of the wrong
// length leaves the record as it was.
int LoadSettings();
// 0 written; -1 the file could not be written (the previous file stays as it was).
int WriteSettings();

int LoadPastRecords();
int WritePastRecords();
