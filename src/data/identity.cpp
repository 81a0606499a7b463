/*
 * Defines the identity strings and version number with their initial values. SetIdentityValues
 * writes them again, filling productCode first because productCodeCopy and windowCaption are built
 * from it.
 */
#include "data/identity.h"

#include <cstdio>

char productCode[16] = "Tk951Mun";
char productCodeCopy[32] = "Tk951Mun";
char editionCode[16] = "5";
char windowCaption[64] = "【Tk951Mun】 Zelmarin";
char versionText[32] = "Ver.5.07a";
std::int32_t programVersion = 5071;

// Static storage, so it starts zero-filled.
char sharedText[256];

void SetIdentityValues() {
    std::snprintf(productCode, sizeof productCode, "%s", "Tk951Mun");
    std::snprintf(editionCode, sizeof editionCode, "%s", "5");
    std::snprintf(productCodeCopy, sizeof productCodeCopy, "%s", productCode);
    std::snprintf(windowCaption, sizeof windowCaption, "【%s】 Zelmarin", productCode);
    std::snprintf(versionText, sizeof versionText, "%s", "Ver.5.07a");
    programVersion = 5071;
}
