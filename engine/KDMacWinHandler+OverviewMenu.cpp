// The overview menu: a pop-up of the window actions that the menu switches
// name, opened at a point; its position items act on the window there.

#include "engine/KDMacWinHandler.h"

void KDMacWinHandler::showOverviewMenu(ns::Point) {}
