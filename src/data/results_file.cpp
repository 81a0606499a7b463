// The results file: block 253 holding the past-results table gY.
#include "data/block_file.h"
#include "data/key_table.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "data/single_block_file.h"

namespace {

// Treats gY as one flat array of ResultRecord and forces the last byte of both name fields to NUL,
// so each name ends within its field whatever bytes were read.
void TerminateResultTexts() {
    ResultRecord* r = &gY[0][0][0];
    for (std::size_t i = 0; i < sizeof gY / sizeof(ResultRecord); ++i) {
        r[i].resultPlayerName[sizeof r[i].resultPlayerName - 1] = '\0';
        r[i].goalStationName[sizeof r[i].goalStationName - 1] = '\0';
    }
}

// Ties gY, stored whole as one block of sizeof gY bytes, to its file pattern, block number and key
// use, with the log texts the single-block loader and writer use.
const SingleBlockFile kResultsFile = {
    "%sY.bin",
    kBlockResults,
    kKeyUseResults,
    &gY[0][0][0],
    static_cast<int>(sizeof gY),
    TerminateResultTexts,
    "環境ファイル：%sがないので、過去成績を初期化します。",
    "環境ファイル：%sが不正なので、過去成績を初期化します(ID)。%d",
    "環境ファイル：%sが不正なので、過去成績を初期化します　1-(%d)。%d",
    "環境ファイル gY(y)を回復しました : %d",
    "環境ファイル gY(y)が不正なので、過去成績を初期化します : %d - %d",
    "環境ファイル：%sが作成できません。",
    "環境ファイル：%sを作成しました。",
};

}  // namespace

// Returns LoadSingleBlockFile's result unchanged.
int LoadPastRecords() { return LoadSingleBlockFile(&kResultsFile); }

int WritePastRecords() { return WriteSingleBlockFile(&kResultsFile); }
