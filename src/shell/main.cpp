// Program entry.
#include "shell/startup.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
