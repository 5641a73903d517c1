// The desktop as the application framework, Carbon, Quartz and Foundation
// see it. The Accessibility backend is in AccessibilityModel.cpp.

#include "platform/sim/Desktop.h"
#include "platform/sim/DesktopBackends.h"
#include "platform/sim/Keyboard.h"

namespace sim {

// ------------------------------------------------------------------ AppKit

std::vector<ns::ScreenID> AppKitBackend::screens() const {
    // activeDisplays below walks the same list but first checks displayListFails. This call has no
    // way to report a failure, so a desktop without displays comes out as an empty vector.
    std::vector<ns::ScreenID> out;
    for (const Display* d : desk_.displays()) out.push_back(d->id);
    return out;
}

std::optional<ns::ScreenDescription> AppKitBackend::screen(ns::ScreenID id) const {
    const Display* d = desk_.display(id);
    // An id that names no display gives nullopt, so a caller holding an id from an earlier
    // screens() must check the result.
    if (!d) return std::nullopt;
    ns::ScreenDescription s;
    // Like mouseLocation, both frames come from the desktop's own screen-coordinate calls, whereas
    // QuartzBackend::display hands out d->frame itself. Keep the rectangles of the two backends
    // apart.
    s.frame = desk_.screenFrame(id);
    s.visibleFrame = desk_.visibleFrame(id);
    s.backingScaleFactor = d->scale;
    s.localizedName = d->name;
    // A display without a height of its own takes the default one; a stored height of 0 is kept,
    // since value_or looks only at whether a value is there.
    s.menuBarHeight = d->menuBarHeight.value_or(kDefaultMenuBarHeight);
    s.notchLeftWidth = d->notchLeftWidth;
    return s;
}

bool AppKitBackend::screensHaveSeparateSpaces() const { return desk_.separateSpaces(); }

std::optional<ns::ScreenID> AppKitBackend::screenOfKeyWindow() const {
    // Found afresh from the key window's frame at each call, so the answer follows the window when
    // it moves to another display. Without a key window, or when its number finds no window, the
    // result is nullopt.
    if (auto key = desk_.keyWindow())
        if (const Window* w = desk_.window(*key)) return desk_.displayOfRect(w->frame);
    return std::nullopt;
}

bool AppKitBackend::menuBarVisible() const { return desk_.menuBarVisible(); }
double AppKitBackend::mainMenuBarHeight() const { return desk_.mainMenuBarHeight(); }

ns::Point AppKitBackend::mouseLocation() const { return desk_.pointerInScreenCoordinates(); }
std::uint64_t AppKitBackend::pressedMouseButtons() const { return desk_.pressedMouseButtons(); }
std::uint64_t AppKitBackend::modifierFlags() const { return desk_.modifierFlags(); }
double AppKitBackend::doubleClickInterval() const { return desk_.doubleClickInterval(); }

ns::ProcessIdentifier AppKitBackend::ownProcess() const { return desk_.ownPid(); }

std::vector<ns::ProcessIdentifier> AppKitBackend::runningApplications() const {
    std::vector<ns::ProcessIdentifier> out;
    for (const Application* app : desk_.applications()) out.push_back(app->pid);
    return out;
}

std::optional<ns::ApplicationDescription> AppKitBackend::application(ns::ProcessIdentifier pid) const {
    const Application* app = desk_.application(pid);
    if (!app) return std::nullopt;
    // The values are matched to the fields by position. Several are strings, so two of them
    // swapped could still compile; keep this order in step with the struct.
    return ns::ApplicationDescription{app->pid,        app->bundleIdentifier, app->name, app->bundlePath,
                                      app->launchDate, app->policy,           app->hidden};
}

std::optional<ns::ProcessIdentifier> AppKitBackend::frontmostApplication() const { return desk_.frontmostPid(); }
// Carbon's setFrontProcess ends in the same desktop call, so activating through either framework
// is seen by both.
bool AppKitBackend::activate(ns::ProcessIdentifier pid, bool allWindows) { return desk_.activate(pid, allWindows); }
bool AppKitBackend::hide(ns::ProcessIdentifier pid) { return desk_.hideApplication(pid); }
bool AppKitBackend::unhide(ns::ProcessIdentifier pid) { return desk_.unhideApplication(pid); }
bool AppKitBackend::terminate(ns::ProcessIdentifier pid) { return desk_.terminateApplication(pid); }
void AppKitBackend::openURL(const std::string& url) { desk_.noteURLOpened(url); }
bool AppKitBackend::openFile(const std::string& path) { return desk_.openFile(path); }
bool AppKitBackend::launchApplication(const std::string& name) { return desk_.launchApplicationNamed(name); }
// Declaring starts a new pasteboard: the content of every earlier type is dropped, even of a type
// that is declared again. Call it before setPasteboardString, or the text just set is lost.
void AppKitBackend::declarePasteboardTypes(const std::vector<std::string>& types) {
    desk_.pasteboard().clear();
    // The index operator alone creates the entry, with empty text. pasteboardString treats that as
    // nothing there until a string is set.
    for (const auto& type : types) desk_.pasteboard()[type];
}
// Works for an undeclared type too, as the index operator adds the missing entry. Other types keep
// their text.
bool AppKitBackend::setPasteboardString(const std::string& text, const std::string& type) {
    desk_.pasteboard()[type] = text;
    return true;
}
std::optional<std::string> AppKitBackend::pasteboardString(const std::string& type) const {
    const auto& board = desk_.pasteboard();
    const auto it = board.find(type);
    // A type that was declared but not filled reads the same as one that is absent. Text set to an
    // empty string therefore also reads back as nullopt.
    if (it == board.end() || it->second.empty()) return std::nullopt;
    return it->second;
}
std::optional<std::vector<ns::Backend::LoginItem>> AppKitBackend::sessionLoginItems() const {
    // nullopt says that the list can't be read; an empty vector says that it was read and holds no
    // items. Callers need both answers.
    if (!desk_.loginItemsAvailable()) return std::nullopt;
    std::vector<LoginItem> out;
    for (const auto& item : desk_.loginItems()) {
        LoginItem li;
        li.id = item.id;
        // An item that isn't mounted stays in the list without a path. Its id is still filled in,
        // so it can be handed to removeLoginItem.
        if (item.mounted) li.path = item.path;
        out.push_back(std::move(li));
    }
    return out;
}
std::optional<std::string> AppKitBackend::applicationPathForBundleIdentifier(const std::string& identifier) const {
    return desk_.applicationPathForBundleIdentifier(identifier);
}

bool AppKitBackend::appendLoginItem(const std::string& path) { return desk_.appendLoginItem(path); }
bool AppKitBackend::removeLoginItem(std::uint64_t id) { return desk_.removeLoginItem(id); }
std::string AppKitBackend::appearanceName() const { return desk_.appearanceName(); }
void AppKitBackend::beep() { desk_.noteBeep(); }
void AppKitBackend::setSystemEventClient(ns::SystemEventClient* client) { desk_.setSystemEventClient(client); }
bool AppKitBackend::requestReview() {
    desk_.noteReviewRequested();
    return true;
}

// ------------------------------------------------------------------ Carbon

bool CarbonBackend::isProcessRunning(ns::ProcessIdentifier pid) const { return desk_.application(pid) != nullptr; }
std::optional<ns::ProcessIdentifier> CarbonBackend::frontProcess() const { return desk_.frontmostPid(); }
bool CarbonBackend::setFrontProcess(ns::ProcessIdentifier pid, bool allWindows) { return desk_.activate(pid, allWindows); }
std::uint32_t CarbonBackend::mouseButtonState() const { return desk_.pressedMouseButtons(); }
// The sim:: prefix is needed: without it the name would find this method itself, which would then
// call itself without end.
const carbon::KeyboardLayout& CarbonBackend::currentKeyboardLayout() const { return sim::currentKeyboardLayout(); }
void CarbonBackend::addHotKeyFilter(KeyFilter filter) {
    // The desktop takes filters over InputEvent, so the key filter is moved into a lambda that
    // owns it. Desktop::deliver runs these before the other listeners, and a false result ends the
    // delivery there.
    desk_.addHotKeyFilter([filter = std::move(filter)](InputEvent& e) { return filter(e); });
}

// ------------------------------------------------------------------ Quartz

std::optional<std::vector<cg::DirectDisplayID>> QuartzBackend::activeDisplays() const {
    // A failed query is nullopt, which callers can tell from a query that worked and found no
    // displays.
    if (desk_.displayListFails()) return std::nullopt;
    std::vector<cg::DirectDisplayID> out;
    for (const Display* d : desk_.displays()) out.push_back(d->id);
    return out;
}

std::optional<cg::DirectDisplayID> QuartzBackend::mainDisplay() const {
    const Display* p = desk_.primaryDisplay();
    return p ? std::optional<cg::DirectDisplayID>(p->id) : std::nullopt;
}

std::optional<cg::DisplayDescription> QuartzBackend::display(cg::DirectDisplayID id) const {
    const Display* d = desk_.display(id);
    if (!d) return std::nullopt;
    // Filled by position, so the order here has to follow the fields of the struct.
    return cg::DisplayDescription{d->frame,  d->main,   d->builtIn,      d->vendor, d->model,
                                  d->serial, d->unitNumber, d->physicalSize, d->uuid};
}

std::vector<cg::WindowID> QuartzBackend::windowOrder() {
    // Settling comes first so that the order returned is that of the settled desktop. window()
    // below does not settle; it describes the state as it stands.
    desk_.settle();
    return desk_.windowOrder();
}

std::optional<cg::WindowDescription> QuartzBackend::window(cg::WindowID number) const {
    const Window* w = desk_.window(number);
    if (!w) return std::nullopt;
    const Application* app = desk_.application(w->owner);
    // The owner may have no application entry; the window is then still described, with an empty
    // owner name. Whether it is on screen is worked out now, not stored in the window.
    return cg::WindowDescription{w->number, w->owner, app ? app->name : std::string(), w->title,
                                 w->layer,  w->frame, w->alpha, desk_.isOnScreen(w->number), w->desktopElement};
}

ns::ProcessIdentifier QuartzBackend::ownProcess() const { return desk_.ownPid(); }
cg::EventFlags QuartzBackend::flagsState() const { return desk_.modifierFlags(); }
bool QuartzBackend::buttonDown(cg::MouseButton button) const { return desk_.isButtonDown(button); }
double QuartzBackend::secondsSinceLastInput() const { return desk_.secondsSinceLastInput(); }
ns::Point QuartzBackend::pointer() const { return desk_.pointer(); }
// Warping sends no event, so listeners hear nothing of it. postEvent below goes through the whole
// delivery.
void QuartzBackend::warpPointer(ns::Point global) { desk_.warpPointer(global); }
void QuartzBackend::postEvent(const cg::Event& event) { desk_.postEvent(event); }

cg::SystemCursor QuartzBackend::cursor() const {
    const CursorSpec& c = desk_.cursor();
    return {c.name, c.hotSpot, c.imageSize};
}

// Entries run from head to tail. One put at the head sees an event before those already there and,
// by returning false, keeps it from them.
void QuartzBackend::insertIntoInputChain(ChainEntry entry, bool atHead) {
    desk_.addInputFilter(std::move(entry), atHead);
}

// Permission to tap events is the Accessibility grant, looked up at each call, so a change in the
// privacy database shows at once.
bool QuartzBackend::mayTapEvents() const { return desk_.accessibilityTrusted(); }

bool QuartzBackend::screenCaptureGranted() const { return desk_.screenRecordingGranted(); }
void QuartzBackend::noteScreenCaptureRequest() { desk_.noteScreenRecordingRequest(); }
void QuartzBackend::recordRequest(std::string entry) { desk_.addTrace(std::move(entry)); }

// -------------------------------------------------------------- Foundation

std::string SystemBackend::operatingSystemVersion() const { return desk_.osVersion(); }

std::optional<std::string> SystemBackend::bundleIdentifier() const {
    // There are two ways to nullopt here: this program has no entry among the applications, or its
    // entry has no bundle identifier.
    const Application* self = desk_.application(desk_.ownPid());
    return self ? self->bundleIdentifier : std::nullopt;
}

std::optional<std::string> SystemBackend::bundleName() const {
    const Application* self = desk_.application(desk_.ownPid());
    return self ? std::optional<std::string>(self->name) : std::nullopt;
}

std::string SystemBackend::bundleShortVersion() const { return desk_.bundleShortVersion(); }
std::string SystemBackend::bundleBuildVersion() const { return desk_.bundleBuildVersion(); }
std::string SystemBackend::bundlePath() const { return desk_.programBundlePath(); }

std::optional<ns::BundleInfo> SystemBackend::bundleAtPath(const std::string& path) const {
    const auto app = desk_.bundleAtPath(path);
    if (!app) return std::nullopt;
    return ns::BundleInfo{app->bundlePath, app->bundleIdentifier, app->name};
}

// The result is the program's exit status: 0 for success, otherwise one of the codes set in
// Desktop::runProgram.
int SystemBackend::runProgram(const std::string& path, const std::vector<std::string>& arguments) {
    return desk_.runProgram(path, arguments);
}

} // namespace sim
