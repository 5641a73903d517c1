/*
 * Holds the process's host as a plain pointer, which setCurrent replaces without deleting.
 */
#include "snapareas/QLNSnapAreaHost.h"

namespace {

QLNSnapAreaHost* gHost = nullptr;

} // namespace

QLNSnapAreaHost* QLNSnapAreaHost::current() { return gHost; }

void QLNSnapAreaHost::setCurrent(QLNSnapAreaHost* host) { gHost = host; }
