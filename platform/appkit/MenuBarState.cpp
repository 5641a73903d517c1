#include "platform/appkit/MenuBarState.h"

#include "platform/sim/Desktop.h"

namespace ns {

bool menuBarVisible() { return sim::Desktop::current().menuBarVisible(); }
double mainMenuBarHeight() { return sim::Desktop::current().mainMenuBarHeight(); }

} // namespace ns
