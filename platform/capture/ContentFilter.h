#pragma once
// What a stream captures. A desktop-independent window filter captures one
// window wherever it is and whatever covers it.

#include "platform/capture/ShareableContent.h"

#include <memory>

namespace sc {

class ContentFilter {
public:
    static std::shared_ptr<ContentFilter> initWithDesktopIndependentWindow(std::shared_ptr<Window> window) {
        return std::make_shared<ContentFilter>(std::move(window));
    }
    explicit ContentFilter(std::shared_ptr<Window> window) : window_(std::move(window)) {}

    const std::shared_ptr<Window>& window() const { return window_; }

private:
    std::shared_ptr<Window> window_;
};

} // namespace sc
