#include "shell/MVLLoginItems.h"

// Adds or removes the program's login item.
void MVLLoginItems::synchronizeLoginItem() {}
