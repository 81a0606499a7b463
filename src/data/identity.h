// The program's identity values and the main thread's shared text buffer. They
// hold their values from before main() runs; the start-up sets them again.
#pragma once

#include <cstdint>

extern char productCode[16];      // "Tk951Mun"
extern char productCodeCopy[32];  // the same code; every file name is built from this copy
extern char editionCode[16];      // "5"
extern char windowCaption[64];    // "【%s】 Zelmarin" with the product code; title of error boxes
extern char versionText[32];      // "Ver.5.07a"
extern std::int32_t programVersion;  // 5071, stored with every save game and result record

// The main thread's text buffer, in which lines are formatted before they are
// logged or drawn; the start-up leaves the command line in it.
extern char sharedText[256];

// Sets the identity values above (the start-up's first step).
void SetIdentityValues();
