/*
 * Presents the simulated Dock as an accessibility tree: the application holds one list, and the
 * list holds one element per dock item. Elements carry no item data, only a process id and a part
 * handle, which is turned back into a position in the desktop's dockItems() on each query. Reads
 * take a const Desktop, and perform hands the action to it.
 */
#include "platform/sim/DockAccessibility.h"

namespace sim::dock {

namespace {

using ax::Element;
using ax::ElementKind;
using ax::ElementRef;
using ax::Error;
using ax::Result;
using ax::Value;

Element itemElement(ax::Pid pid, ax::PartHandle handle) { return Element(ElementRef{ElementKind::Item, pid, 0, handle}); }

// The item a handle names; none for the list or a handle past the items.
std::optional<std::size_t> itemIndex(const Desktop& d, const ElementRef& r) {
    // Items are numbered from just after the list: kDockListHandle + 1 is index 0, and + 3 is
    // index 2. Rejecting lower handles first keeps the subtraction from going below zero. A handle
    // names a position, so after the items change it may name a different item.
    if (r.part <= kDockListHandle) return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(r.part - kDockListHandle - 1);
    if (i >= d.dockItems().size()) return std::nullopt;
    return i;
}

// Accepts a bundle URL with or without its trailing slash; the match is case-sensitive, and an
// empty URL is not an application.
bool isApplicationItem(const DockItemSpec& item) { return item.url.ends_with(".app/") || item.url.ends_with(".app"); }

Result<Value> ok(Value v) { return {Error::success, std::move(v)}; }

} // namespace

bool isDockProcess(const Desktop& d, ax::Pid pid) {
    const Application* app = d.application(pid);
    return app && app->bundleIdentifier == kDockBundleIdentifier;
}

std::vector<Element> applicationChildren(ax::Pid dockPid) { return {itemElement(dockPid, kDockListHandle)}; }

// The order picks the error: a process the desktop does not know gives cannotComplete, while a
// known process that is not the Dock, or a handle past the last item, gives invalidUIElement.
Error check(const Desktop& d, const ElementRef& r) {
    if (!d.application(r.pid)) return Error::cannotComplete;
    if (!isDockProcess(d, r.pid)) return Error::invalidUIElement;
    if (r.part == kDockListHandle || itemIndex(d, r)) return Error::success;
    return Error::invalidUIElement;
}

std::vector<std::string> attributeNames(const Desktop& d, const ElementRef& r) {
    if (r.part == kDockListHandle) return {"AXRole", "AXRoleDescription", "AXChildren", "AXParent"};
    const auto i = itemIndex(d, r);
    if (!i) return {};
    std::vector<std::string> names{"AXRole", "AXRoleDescription", "AXSubrole", "AXTitle", "AXParent", "AXChildren"};
    if (!d.dockItems()[*i].url.empty()) names.push_back("AXURL");
    return names;
}

Result<Value> attributeValue(const Desktop& d, const ElementRef& r, std::string_view a) {
    if (r.part == kDockListHandle) {
        if (a == "AXRole") return ok("AXList");
        if (a == "AXRoleDescription") return ok("list");
        if (a == "AXParent") return ok(Element(ElementRef{ElementKind::Application, r.pid, 0, {}}));
        if (a == "AXChildren") {
            std::vector<Element> items;
            for (std::size_t i = 0; i < d.dockItems().size(); ++i)
                items.push_back(itemElement(r.pid, kDockListHandle + 1 + i));
            return ok(items);
        }
        return {Error::attributeUnsupported, {}};
    }
    const auto i = itemIndex(d, r);
    if (!i) return {Error::invalidUIElement, {}};
    const DockItemSpec& item = d.dockItems()[*i];
    const bool app = isApplicationItem(item);
    if (a == "AXRole") return ok("AXDockItem");
    if (a == "AXRoleDescription") return ok(app ? "application dock item" : "dock item");
    // An item without a URL is a separator; "Foo.app/" is an application item, and "Foo.txt" a URL
    // item.
    if (a == "AXSubrole") return ok(app ? "AXApplicationDockItem" : item.url.empty() ? "AXSeparatorDockItem" : "AXURLDockItem");
    if (a == "AXTitle") return ok(item.title);
    if (a == "AXParent") return ok(itemElement(r.pid, kDockListHandle));
    if (a == "AXChildren") return ok(std::vector<Element>{});
    // A separator falls through to attributeUnsupported, matching attributeNames, which lists
    // AXURL only for items that have one.
    if (a == "AXURL" && !item.url.empty()) return ok(ax::URL{item.url});
    return {Error::attributeUnsupported, {}};
}

std::vector<std::string> actionNames(const Desktop& d, const ElementRef& r) {
    const auto i = itemIndex(d, r);
    if (!i || d.dockItems()[*i].url.empty()) return {};
    if (isApplicationItem(d.dockItems()[*i])) return {"AXPress", "AXShowMenu", "AXShowExpose"};
    return {"AXPress", "AXShowMenu"};
}

Error perform(Desktop& d, const ElementRef& r, std::string_view action) {
    const auto i = itemIndex(d, r);
    if (!i) return Error::invalidUIElement;
    // Success means the handle named an item and the action was passed on; the name is not
    // compared with actionNames here.
    d.performDockItemAction(*i, action);
    return Error::success;
}

} // namespace sim::dock
