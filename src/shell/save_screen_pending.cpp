// Stand-in for the save screen until it is built: straight back to the journey.
#include "shell/save_screen.h"

int RunSaveScreen() { return 0; }
