/*
 * Both queries go to the backend on each call, and nothing is cached.
 */
#include "platform/appkit/MenuBarState.h"

#include "platform/appkit/Backend.h"

namespace ns {

bool menuBarVisible() { return backend().menuBarVisible(); }
double mainMenuBarHeight() { return backend().mainMenuBarHeight(); }

} // namespace ns
