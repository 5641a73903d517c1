#include "settings/QLNSettingsHost.h"

namespace {

QLNSettingsHost* gHost = nullptr;

} // namespace

QLNSettingsHost* QLNSettingsHost::current() { return gHost; }

void QLNSettingsHost::setCurrent(QLNSettingsHost* host) { gHost = host; }
