/*
 * Forwards the calls of six platform interfaces to one simulated desktop. The adapters keep no
 * state of their own beyond a reference to that desktop, so whatever they have in common lives
 * there. Most calls are plain queries or commands; the Accessibility requests also carry a
 * time-out, because they model a round trip to another application that may answer slowly. The
 * struct at the end builds one adapter of each kind on the same desktop and holds them by value.
 */
#pragma once
#include "SimulatorOnly.h"
// The simulated desktop behind each platform family: one small adapter per
// family's backend interface, owned by the desktop and handed to the
// program made on it (Desktop::backends).

#include "platform/accessibility/Backend.h"
#include "platform/appkit/Backend.h"
#include "platform/carbon/Backend.h"
#include "platform/foundation/SystemBackend.h"
#include "platform/foundation/URLLoadingBackend.h"
#include "platform/quartz/Backend.h"

namespace sim {

// A forward declaration is enough because the adapters only store a reference. Code that calls
// into the desktop needs its full definition.
class Desktop;

// The public requests take a time-out and their private counterparts do not: attributeValue pairs
// with valueOf, setAttribute with apply, perform with performOn, hitTest with elementAt. Waiting
// belongs to roundTrip, and the private half is the application's answer once the request has
// reached it. Keep new requests split the same way, so that a slow application delays them too.
class AccessibilityBackend final : public ax::Backend {
public:
    explicit AccessibilityBackend(Desktop& desktop) : desk_(desktop) {}

    bool processTrusted() const override;
    void notePrompt() override;
    bool apiEnabled() const override;
    double systemMessagingTimeout() const override;
    void setSystemMessagingTimeout(double seconds) override;
    void recordRequest(std::string entry) override;

    std::string partName(ax::PartHandle part) const override;
    // In the Dock process the part handle is 1 for the list and 1 + 1 + i for item i, so item 3
    // has handle 5.
    ax::Error check(const ax::ElementRef& ref) const override;

    ax::Result<std::vector<std::string>> attributeNames(const ax::ElementRef& ref, double timeout) override;
    ax::Result<ax::Value> attributeValue(const ax::ElementRef& ref, std::string_view attribute,
                                         double timeout) override;
    ax::Result<bool> isSettable(const ax::ElementRef& ref, std::string_view attribute, double timeout) override;
    ax::Error setAttribute(const ax::ElementRef& ref, std::string_view attribute, const ax::Value& value,
                           double timeout) override;
    ax::Result<std::vector<std::string>> actionNames(const ax::ElementRef& ref, double timeout) override;
    ax::Error perform(const ax::ElementRef& ref, std::string_view action, double timeout) override;
    ax::Result<ax::ElementRef> hitTest(ns::Point global, std::optional<ax::Pid> only, double timeout) override;

private:
    // The request's way to the application and back (AccessibilityModel.cpp):
    // the application answers after its delay, and the caller waits at most
    // the time-out.
    ax::Error roundTrip(const ax::ElementRef& ref, double timeout, bool asksApplication);

    // What the application answers once it has the request.
    std::vector<std::string> namesOf(const ax::ElementRef& ref) const;
    ax::Result<ax::Value> valueOf(const ax::ElementRef& ref, std::string_view attribute) const;
    bool settable(const ax::ElementRef& ref, std::string_view attribute) const;
    // Success does not prove that anything moved. A window with ignoresRequests answers success
    // and changes nothing, one with a latency shows the change later, and an application with the
    // enhanced interface on takes 0.25 seconds to show a new position or size.
    ax::Error apply(const ax::ElementRef& ref, std::string_view attribute, const ax::Value& value);
    // A position or size request the caller stopped waiting for, which the
    // application applies `late` seconds from now.
    void applyLate(const ax::ElementRef& ref, std::string_view attribute, const ax::Value& value, double late);
    std::vector<std::string> actionsOf(const ax::ElementRef& ref) const;
    ax::Error performOn(const ax::ElementRef& ref, std::string_view action);
    // Windows that ignore the mouse are looked through, and a window's extra children are found
    // before its own parts. An empty result means that no element was found.
    std::optional<ax::ElementRef> elementAt(ns::Point global, std::optional<ax::Pid> only) const;

    // Constness does not reach through a reference member, so the compiler will not stop a const
    // method from changing the desktop. Keeping the const queries free of side effects is up to
    // their definitions.
    Desktop& desk_;
};

class AppKitBackend final : public ns::Backend {
public:
    explicit AppKitBackend(Desktop& desktop) : desk_(desktop) {}

    std::vector<ns::ScreenID> screens() const override;
    std::optional<ns::ScreenDescription> screen(ns::ScreenID id) const override;
    bool screensHaveSeparateSpaces() const override;
    std::optional<ns::ScreenID> screenOfKeyWindow() const override;
    bool menuBarVisible() const override;
    double mainMenuBarHeight() const override;

    ns::Point mouseLocation() const override;
    std::uint64_t pressedMouseButtons() const override;
    std::uint64_t modifierFlags() const override;
    double doubleClickInterval() const override;

    ns::ProcessIdentifier ownProcess() const override;
    std::vector<ns::ProcessIdentifier> runningApplications() const override;
    std::optional<ns::ApplicationDescription> application(ns::ProcessIdentifier pid) const override;
    std::optional<ns::ProcessIdentifier> frontmostApplication() const override;
    bool activate(ns::ProcessIdentifier pid, bool allWindows) override;
    bool hide(ns::ProcessIdentifier pid) override;
    bool unhide(ns::ProcessIdentifier pid) override;
    bool terminate(ns::ProcessIdentifier pid) override;
    void openURL(const std::string& url) override;
    bool openFile(const std::string& path) override;
    bool launchApplication(const std::string& name) override;
    std::optional<std::string> applicationPathForBundleIdentifier(const std::string& identifier) const override;
    void declarePasteboardTypes(const std::vector<std::string>& types) override;
    bool setPasteboardString(const std::string& text, const std::string& type) override;
    std::optional<std::string> pasteboardString(const std::string& type) const override;
    bool requestReview() override;
    // An absent list and an empty list are different answers, so test the optional before walking
    // the items.
    std::optional<std::vector<LoginItem>> sessionLoginItems() const override;
    bool appendLoginItem(const std::string& path) override;
    bool removeLoginItem(std::uint64_t id) override;
    std::string appearanceName() const override;
    void beep() override;
    void setSystemEventClient(ns::SystemEventClient* client) override;

private:
    Desktop& desk_;
};

class CarbonBackend final : public carbon::Backend {
public:
    explicit CarbonBackend(Desktop& desktop) : desk_(desktop) {}

    bool isProcessRunning(ns::ProcessIdentifier pid) const override;
    std::optional<ns::ProcessIdentifier> frontProcess() const override;
    bool setFrontProcess(ns::ProcessIdentifier pid, bool allWindows) override;
    std::uint32_t mouseButtonState() const override;
    // Inside this class the unqualified name finds this member, not the free function of the same
    // name in sim, so a definition that wants the latter must write sim::currentKeyboardLayout()
    // or it calls itself. The result is a reference to the base interface and must refer to a
    // layout that outlives the call.
    const carbon::KeyboardLayout& currentKeyboardLayout() const override;
    void addHotKeyFilter(KeyFilter filter) override;

private:
    Desktop& desk_;
};

class QuartzBackend final : public cg::Backend {
public:
    explicit QuartzBackend(Desktop& desktop) : desk_(desktop) {}

    std::optional<std::vector<cg::DirectDisplayID>> activeDisplays() const override;
    std::optional<cg::DirectDisplayID> mainDisplay() const override;
    std::optional<cg::DisplayDescription> display(cg::DirectDisplayID id) const override;

    // Not const, unlike the lookup of a single window below, so it cannot be called through a
    // const adapter.
    std::vector<cg::WindowID> windowOrder() override;
    // The lookup can come back empty, so a caller walking the numbers from windowOrder() must be
    // ready to skip one.
    std::optional<cg::WindowDescription> window(cg::WindowID number) const override;
    ns::ProcessIdentifier ownProcess() const override;

    cg::EventFlags flagsState() const override;
    bool buttonDown(cg::MouseButton button) const override;
    double secondsSinceLastInput() const override;
    ns::Point pointer() const override;
    void warpPointer(ns::Point global) override;
    void postEvent(const cg::Event& event) override;
    cg::SystemCursor cursor() const override;

    void insertIntoInputChain(ChainEntry entry, bool atHead) override;
    bool mayTapEvents() const override;

    bool screenCaptureGranted() const override;
    void noteScreenCaptureRequest() override;
    void recordRequest(std::string entry) override;

private:
    Desktop& desk_;
};

// Shares its name with its base. Within sim the plain name means this class, and the interface has
// to be written ns::SystemBackend.
class SystemBackend final : public ns::SystemBackend {
public:
    explicit SystemBackend(Desktop& desktop) : desk_(desktop) {}

    std::string operatingSystemVersion() const override;
    std::optional<std::string> bundleIdentifier() const override;
    std::optional<std::string> bundleName() const override;
    std::string bundleShortVersion() const override;
    std::string bundleBuildVersion() const override;
    std::string bundlePath() const override;
    std::optional<ns::BundleInfo> bundleAtPath(const std::string& path) const override;
    int runProgram(const std::string& path, const std::vector<std::string>& arguments) override;

private:
    Desktop& desk_;
};

// The desktop's network (Desktop+Network.cpp).
class NetworkBackend final : public ns::URLLoadingBackend {
public:
    explicit NetworkBackend(Desktop& desktop) : desk_(desktop) {}

    // The client comes as a shared pointer, so a load can keep it alive after this call returns.
    // The returned id is what cancelLoading takes.
    ns::URLLoadID startLoading(const ns::URLRequest& request, std::shared_ptr<ns::URLLoadingClient> client) override;
    void cancelLoading(ns::URLLoadID load) override;

private:
    Desktop& desk_;
};

// The desktop must outlive this struct and stay at the same address, since all the references in
// it are bound once and cannot be reseated. Pointers to the adapters are valid only as long as the
// struct itself.
struct DesktopBackends {
    // Each adapter is built from the parameter, not from the member, so the order of the members
    // does not matter. The constructors only bind the reference and call nothing on the desktop.
    explicit DesktopBackends(Desktop& d)
        : desktop(d), accessibility(d), appKit(d), carbon(d), quartz(d), system(d), network(d) {}

    // The desktop is the window server of the program's own windows itself,
    // and what the capture framework captures from.
    Desktop& desktop;
    AccessibilityBackend accessibility;
    AppKitBackend appKit;
    CarbonBackend carbon;
    QuartzBackend quartz;
    SystemBackend system;
    NetworkBackend network;
};

} // namespace sim
