// Program entry.
#include <cstdio>

#include "data/log.h"

int main(int, char**) {
    ResetLogFiles();
    LogMessage("プログラムの実行を開始しました。(Ver.5.07a)");
    LogMessage("プログラムの実行を終了しました。(Ver.5.07a)");
    std::puts("Tk951Mun: nothing to play yet");
    return 0;
}
