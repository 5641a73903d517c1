#pragma once
// A shortcut service that this program keeps only by name: its shared
// instance is no object, so whatever is asked of it does nothing.

#include <memory>

class MVLShortcutter {
public:
    static std::shared_ptr<MVLShortcutter> sharedInstance() { return nullptr; }

private:
    MVLShortcutter() = default;
};
