#pragma once
// The interface "MVLFloatOnTop", built in code: its initial controller is an
// MVLFloatOnTopWC whose window is an MVLFloatOnTopWindow with an
// MVLFloatOnTopVC as content view controller, whose view is an
// MVLFloatOnTopContentView.

#include <memory>

class MVLFloatOnTopWC;
class MVLFloatOnTopWindow;

namespace MVLFloatOnTopStoryboard {

inline constexpr const char* kName = "MVLFloatOnTop";

// The controller, its window loaded.
std::shared_ptr<MVLFloatOnTopWC> instantiateInitialController();
// The controller's window with its view controller and view.
std::shared_ptr<MVLFloatOnTopWindow> makeWindow();

} // namespace MVLFloatOnTopStoryboard
