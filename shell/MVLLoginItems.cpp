#include "shell/MVLLoginItems.h"

// Seam: adds or removes the program's login item once the list exists.
void MVLLoginItems::synchronizeLoginItem() {}
