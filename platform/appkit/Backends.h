#pragma once
// The system behind the platform, one backend a family: what the program's
// application object is made with and talks to for as long as it lives.
// Every member is a reference, so a program cannot start on half a system.

namespace ax { class Backend; }
namespace carbon { class Backend; }
namespace cg { class Backend; }
namespace sc { class Backend; }

namespace ns {

class Backend;
class EventDispatcher;
class SystemBackend;
class URLLoadingBackend;
class WindowServerBackend;
class StatusBarBackend;
class UserBackend;

struct Backends {
    ax::Backend& accessibility;
    Backend& appKit;
    carbon::Backend& carbon;
    cg::Backend& quartz;
    sc::Backend& capture;
    SystemBackend& system;
    URLLoadingBackend& network;
    WindowServerBackend& windowServer;
    StatusBarBackend& statusBar;
    UserBackend& user;
    EventDispatcher& time;
};

} // namespace ns
