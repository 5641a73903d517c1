#pragma once
// A stored value that cannot be read is kept under a key of its own before
// a new value takes its place, so the user can still recover it. Each
// rescue keeps its own copy: the first under the key itself, later ones
// under "<key>-2", "<key>-3" and so on, so a second corruption never
// overwrites the copy of the first. A value already kept is not kept twice.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <optional>
#include <string>
#include <string_view>

// The key the value is kept under; nullopt (with a log line) only when every
// key is taken.
std::optional<std::string> keepUnreadableValue(ns::UserDefaults& defaults, std::string_view key,
                                               const ns::Value& value);
