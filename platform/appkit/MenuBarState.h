#pragma once
// The menu bar as the application framework reports it: whether it shows,
// and the height of the main menu's bar.

namespace ns {

bool menuBarVisible();
double mainMenuBarHeight();

} // namespace ns
