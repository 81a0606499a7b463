// The settings file: block 259 holding the settings record gC.
#include "data/settings_file.h"

#include "data/block_file.h"
#include "data/key_table.h"
#include "data/settings_record.h"
#include "data/single_block_file.h"

namespace {

// Runs after a load and forces the last byte of playerName to NUL, so a name taken from the file
// always ends within its 56 bytes, whatever the file held.
void TerminateSettingsTexts() { gC.playerName[sizeof gC.playerName - 1] = '\0'; }

// Describes this file to the shared single-block reader and writer. The record is all of gC, and
// the log texts follow the order of the fields in SingleBlockFile.
const SingleBlockFile kSettingsFile = {
    "%sZ.bin",
    kBlockSettings,
    kKeyUseSettings,
    &gC,
    static_cast<int>(sizeof gC),
    TerminateSettingsTexts,
    "環境ファイル：%sがないので、初期値で起動します。",
    "環境ファイル：%sが不正なので、初期値で起動します(ID)。%d",
    "環境ファイル：%sが不正なので、初期値で起動します　1-(%d)。%d",
    "環境設定 gC(z)を回復しました : %d",
    "環境設定 gC(z)が不正なので、初期値で起動します : %d - %d",
    "環境ファイル：%sが作成できません。",
    "環境ファイル：%sを作成しました。",
};

}  // namespace

// Returns LoadSingleBlockFile's result unchanged: 0 even when the body was refused and gC kept its
// earlier values.
int LoadSettings() { return LoadSingleBlockFile(&kSettingsFile); }

int WriteSettings() { return WriteSingleBlockFile(&kSettingsFile); }
