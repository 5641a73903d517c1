#pragma once
// How text lines up in its box: the same for controls and styled text.

namespace ns {

enum class TextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

} // namespace ns
