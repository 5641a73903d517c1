/*
 * Gives the engine one set of compile-time constants for the strings it passes to and compares
 * with the Accessibility interface. Each constant views a string literal, so it stays valid for
 * the whole run and needs no allocation. The strings must match the platform's spelling exactly,
 * including case, while the constant names can be changed freely.
 */
#pragma once
// The Accessibility attribute, role and action names the engine uses, by
// the platform's own spelling, so that a misspelt name is a build error
// rather than an attribute that silently never answers.

#include <string_view>

namespace axname {

// Attributes.
inline constexpr std::string_view Position = "AXPosition";
inline constexpr std::string_view Size = "AXSize";
inline constexpr std::string_view Title = "AXTitle";
inline constexpr std::string_view Role = "AXRole";
inline constexpr std::string_view Subrole = "AXSubrole";
// This attribute has the same text as WindowRole below, so the two compare equal; which one is
// meant depends on whether it is used as an attribute name or as a role value.
inline constexpr std::string_view Window = "AXWindow";
inline constexpr std::string_view Windows = "AXWindows";
inline constexpr std::string_view Children = "AXChildren";
inline constexpr std::string_view FullScreen = "AXFullScreen";
inline constexpr std::string_view Minimized = "AXMinimized";
inline constexpr std::string_view Hidden = "AXHidden";
inline constexpr std::string_view FocusedApplication = "AXFocusedApplication";
inline constexpr std::string_view FocusedWindow = "AXFocusedWindow";
inline constexpr std::string_view FocusedUIElement = "AXFocusedUIElement";
inline constexpr std::string_view EnhancedUserInterface = "AXEnhancedUserInterface";
inline constexpr std::string_view CloseButton = "AXCloseButton";
inline constexpr std::string_view MinimizeButton = "AXMinimizeButton";
inline constexpr std::string_view ZoomButton = "AXZoomButton";
inline constexpr std::string_view FullScreenButton = "AXFullScreenButton";
inline constexpr std::string_view Description = "AXDescription";
inline constexpr std::string_view Document = "AXDocument";
inline constexpr std::string_view Parent = "AXParent";
inline constexpr std::string_view TopLevelUIElement = "AXTopLevelUIElement";
inline constexpr std::string_view URL = "AXURL";

// Roles.
inline constexpr std::string_view WindowRole = "AXWindow";
// The Role suffix keeps role values apart from attributes in this shared namespace, where Window
// is already taken.
inline constexpr std::string_view DrawerRole = "AXDrawer";

// Actions.
inline constexpr std::string_view Raise = "AXRaise";
inline constexpr std::string_view Press = "AXPress";
// An action name, unlike ZoomButton above, which names an attribute.
inline constexpr std::string_view ZoomWindow = "AXZoomWindow";
inline constexpr std::string_view ShowMenu = "AXShowMenu";
inline constexpr std::string_view ShowExpose = "AXShowExpose";

} // namespace axname
