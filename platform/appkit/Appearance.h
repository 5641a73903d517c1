#pragma once
// The system's appearance (light or dark) as the user chose it.

#include <string>

namespace ns {

inline constexpr const char* kAppearanceNameAqua = "NSAppearanceNameAqua";
inline constexpr const char* kAppearanceNameDarkAqua = "NSAppearanceNameDarkAqua";

class Appearance {
public:
    static std::string currentAppearanceName();
};

} // namespace ns
