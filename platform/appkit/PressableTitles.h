#pragma once
// What a view offers to someone looking for a title to click: the point,
// in the view's bounds coordinates, of the part that shows the title (a
// button, a segment, a tab); none when it shows no such title.

#include "platform/foundation/Geometry.h"

#include <optional>
#include <string_view>

namespace ns {

class PressableTitles {
public:
    virtual ~PressableTitles() = default;
    virtual std::optional<Point> pressPointForTitle(std::string_view title) const = 0;
};

} // namespace ns
