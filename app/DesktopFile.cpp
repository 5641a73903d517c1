/*
 * Turns the JSON text of a desktop file into a checked DesktopDescription, or into one message
 * that names the place of the first error. loadDesktopFile reads the bytes, parseDesktopFile
 * parses them, and a Reader walks the tree with one method for each part of the format. Its
 * methods answer false on an error, so chains of || stop at the first one. The order of reading
 * matters: the Dock is checked against displays already read, and the frontmost name against
 * applications already read. A key left out keeps the default already in the description.
 */
#include "app/DesktopFile.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <set>

namespace quillane {

namespace {

using nlohmann::json;

// For error messages. The library has separate types for signed, unsigned and floating numbers;
// all end in the default.
std::string describe(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::discarded: return "nothing";
    default: return "a number";
    }
}

// Checks the form only: 36 characters, dashes at 8, 13, 18 and 23 and hexadecimal digits of either
// case elsewhere.
bool isUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

bool isVersion(const std::string& s) {
    // "14", "14.0", "10.15.7"
    int parts = 0;
    size_t i = 0;
    while (i < s.size()) {
        size_t digits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
        if (digits == 0) return false;
        ++parts;
        if (i == s.size()) break;
        // Steps over the dot. Being at the end right after it means a trailing dot, as in "14.",
        // which is refused.
        if (s[i++] != '.' || i == s.size()) return false;
    }
    return parts >= 1 && parts <= 3;
}

// These two build the paths shown in errors, such as apps[0].windows[2].frame, with indexes from
// 0.
std::string index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }
// At the top level the path is empty and the key stands alone, without a leading dot.
std::string member(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

// Reads one desktop file into a description. The first error is kept and
// everything after it is skipped; the caller gets either a whole
// description or the error.
class Reader {
public:
    const std::string& error() const { return error_; }

    // Always answers false, so a check can report and return in one statement. An empty path,
    // meaning the top of the file, adds no prefix.
    bool fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = (path.empty() ? "" : path + ": ") + message;
        return false;
    }

    // Comes before the field readers, which index `j` as an object. An unknown key is an error, so
    // a misspelling such as "minsize" is reported instead of silently leaving the default. A new
    // field must be added to its caller's key list as well as read.
    bool object(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return fail(path, "expected an object, got " + describe(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* a) { return k == a; }))
                return fail(member(path, k.c_str()), "unknown key");
        }
        return true;
    }

    // A missing key succeeds and leaves `out` alone, so the caller's default stands; the other
    // optional readers do the same. An explicit null is not a missing key but a value of the wrong
    // type.
    bool boolean(const json& obj, const std::string& path, const char* key, bool* out) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_boolean()) return fail(member(path, key), "expected true or false, got " + describe(v));
        *out = v.get<bool>();
        return true;
    }

    // `required` concerns a missing key and `nonEmpty` a key that is present, so an optional text
    // may be left out and still be refused when empty.
    bool string(const json& obj, const std::string& path, const char* key, std::string* out,
                bool required = false, bool nonEmpty = false) {
        if (!obj.contains(key)) return required ? fail(member(path, key), "missing") : true;
        const json& v = obj[key];
        if (!v.is_string()) return fail(member(path, key), "expected a string, got " + describe(v));
        *out = v.get<std::string>();
        if (nonEmpty && out->empty()) return fail(member(path, key), "must not be empty");
        return true;
    }

    // The upper bound is excluded, the lower one only when minInclusive is false. A scale, read
    // with 0, 16 and false, may be 0.5 or 15.9 but neither 0 nor 16.
    bool number(const json& obj, const std::string& path, const char* key, double* out, double min,
                double maxExclusive = std::numeric_limits<double>::infinity(), bool minInclusive = true) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_number()) return fail(member(path, key), "expected a number, got " + describe(v));
        const double d = v.get<double>();
        if (!(minInclusive ? d >= min : d > min) || !(d < maxExclusive))
            return fail(member(path, key), "out of range");
        *out = d;
        return true;
    }

    bool unsignedInt(const json& obj, const std::string& path, const char* key, std::uint32_t* out,
                     bool required = false, std::uint32_t min = 0) {
        if (!obj.contains(key)) return required ? fail(member(path, key), "missing") : true;
        const json& v = obj[key];
        // A number written with a fraction, even 3.0, is held as floating and refused here.
        if (!v.is_number_integer())
            return fail(member(path, key), "expected a whole number, got " + describe(v));
        // The parser holds integers of 0 or more as unsigned and negative ones as signed, so each
        // is compared in its own type. The comparison is made in 64 bits before narrowing:
        // 4294967296 is refused rather than wrapping to 0, and -1 is below any minimum.
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max() ||
                                         v.get<std::uint64_t>() < min
                                   : v.get<std::int64_t>() < static_cast<std::int64_t>(min))
            return fail(member(path, key), "out of range");
        *out = static_cast<std::uint32_t>(v.get<std::uint64_t>());
        return true;
    }

    static constexpr double kMaxCoordinate = kMaxDesktopCoordinate;

    static bool within(double v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }

    // [x, y, w, h] with a positive size.
    bool rect(const json& obj, const std::string& path, const char* key, ns::Rect* out) {
        const std::string p = member(path, key);
        // Unlike the other readers, a frame has no optional form.
        if (!obj.contains(key)) return fail(p, "missing");
        const json& v = obj[key];
        // The length is tested first; the constant element access below does no bounds check of
        // its own.
        if (!v.is_array() || v.size() != 4 ||
            !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
            return fail(p, "expected [x, y, w, h]");
        const ns::Rect r{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
        if (!(r.width() > 0) || !(r.height() > 0)) return fail(p, "width and height must be positive");
        // The limit holds for the origin and the size, each by itself, not for the far edge.
        if (!within(r.minX()) || !within(r.minY()) || !within(r.width()) || !within(r.height()))
            return fail(p, "out of range (at most 1000000 points either way)");
        *out = r;
        return true;
    }

    // [w, h], both positive.
    bool size(const json& obj, const std::string& path, const char* key, std::optional<ns::Size>* out) {
        // The optional stays empty, which tells a size not given from one that is.
        if (!obj.contains(key)) return true;
        const std::string p = member(path, key);
        const json& v = obj[key];
        if (!v.is_array() || v.size() != 2 ||
            !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
            return fail(p, "expected [w, h]");
        const ns::Size s{v[0].get<double>(), v[1].get<double>()};
        if (!(s.width > 0) || !(s.height > 0)) return fail(p, "width and height must be positive");
        if (!within(s.width) || !within(s.height)) return fail(p, "out of range (at most 1000000 points)");
        *out = s;
        return true;
    }

    // A number, or true for the default height and false for none.
    bool menuBar(const json& obj, const std::string& path, std::optional<double>* out, double displayHeight) {
        // Left empty, the height counts as the default one when dock() works out its room.
        if (!obj.contains("menuBar")) return true;
        const json& v = obj["menuBar"];
        if (v.is_boolean()) {
            *out = v.get<bool>() ? sim::kDefaultMenuBarHeight : 0;
            return true;
        }
        double h = 0;
        // Reads the same key again as a number. The bar must be lower than the display: on one 900
        // points high, 899 passes and 900 does not.
        if (!number(obj, path, "menuBar", &h, 0, displayHeight)) return false;
        *out = h;
        return true;
    }

    // Checks one display by itself, both for the list in a file and for parseDisplaySpec. Rules
    // that involve other displays are in displays().
    bool display(const json& j, const std::string& path, sim::DisplaySpec* d) {
        if (!object(j, path, {"id", "frame", "menuBar", "name", "uuid", "vendor", "model", "serial",
                              "unit", "builtIn", "scale"}))
            return false;
        // These come first because the rest depends on them: the frame's height bounds the menu
        // bar, and builtIn decides the default scale. An id of 0 is refused.
        if (!unsignedInt(j, path, "id", &d->id, true, 1) || !rect(j, path, "frame", &d->frame) ||
            !boolean(j, path, "builtIn", &d->builtIn))
            return false;
        // The default must be set before the chain below, where a "scale" in the file replaces it.
        d->scale = d->builtIn ? 2 : 1;
        // Without a name or UUID the desktop gives the display its own, from
        // its vendor, model and serial number.
        std::uint32_t unit = 0;
        if (!menuBar(j, path, &d->menuBarHeight, d->frame.height()) || !string(j, path, "name", &d->name) ||
            !string(j, path, "uuid", &d->uuid) || !unsignedInt(j, path, "vendor", &d->vendor) ||
            !unsignedInt(j, path, "model", &d->model) || !unsignedInt(j, path, "serial", &d->serial) ||
            !unsignedInt(j, path, "unit", &unit) || !number(j, path, "scale", &d->scale, 0, 16, false))
            return false;
        // Copied only when the key is there, so that a unit given as 0 differs from none given.
        if (j.contains("unit")) d->unit = unit;
        if (!d->uuid.empty()) {
            if (!isUuid(d->uuid))
                return fail(member(path, "uuid"), "expected the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
            // isUuid takes either case; one case makes two spellings of the same UUID compare
            // equal.
            std::transform(d->uuid.begin(), d->uuid.end(), d->uuid.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        }
        return true;
    }

    bool displays(const json& root, DesktopDescription* desk) {
        if (!root.contains("displays")) return fail("displays", "missing");
        const json& list = root["displays"];
        // dock() takes the first display without asking whether there is one, and relies on this
        // refusal of an empty list.
        if (!list.is_array() || list.empty()) return fail("displays", "expected a list of one or more displays");
        for (size_t i = 0; i < list.size(); ++i) {
            sim::DisplaySpec d;
            if (!display(list[i], index("displays", i), &d)) return false;
            // Each display is compared with all earlier ones, so every pair is checked once and
            // the message can name the earlier of the two.
            for (size_t k = 0; k < desk->displays.size(); ++k) {
                if (desk->displays[k].id == d.id)
                    return fail(member(index("displays", i), "id"),
                                "the same id as " + index("displays", k));
                if (ns::rectsIntersect(desk->displays[k].frame, d.frame))
                    return fail(member(index("displays", i), "frame"), "overlaps " + index("displays", k));
            }
            if (i == 0 && (d.frame.minX() != 0 || d.frame.minY() != 0))
                return fail("displays[0].frame", "the first display is the primary and must be at 0, 0");
            // The first in the list is the main display; the file has no key for it.
            d.main = i == 0;
            desk->displays.push_back(std::move(d));
        }
        return true;
    }

    bool dock(const json& root, DesktopDescription* desk) {
        if (!root.contains("dock")) return true;
        const json& j = root["dock"];
        // Writing null means the same as leaving the key out.
        if (j.is_null()) return true; // no Dock
        if (!object(j, "dock", {"display", "side", "size", "autoHide"})) return false;
        sim::DockSpec d;
        // The primary display, unless the file names another by id.
        d.display = desk->displays.front().id;
        if (!unsignedInt(j, "dock", "display", &d.display)) return false;
        const auto on = std::find_if(desk->displays.begin(), desk->displays.end(),
                                     [&](const sim::DisplaySpec& x) { return x.id == d.display; });
        if (on == desk->displays.end())
            return fail("dock.display", "no display has id " + std::to_string(d.display));
        std::string side = "bottom";
        if (!string(j, "dock", "side", &side)) return false;
        if (side == "bottom") d.side = sim::DockSide::Bottom;
        else if (side == "left") d.side = sim::DockSide::Left;
        else if (side == "right") d.side = sim::DockSide::Right;
        else return fail("dock.side", "expected \"bottom\", \"left\" or \"right\", got \"" + side + "\"");
        // At the bottom the Dock may take what the menu bar leaves: on a 1440 × 900 display with a
        // 25-point bar, a size above 0 and below 900 - 25 = 875. At a side it must stay below half
        // the width, here 720.
        const double room = d.side == sim::DockSide::Bottom
                                ? on->frame.height() - on->menuBarHeight.value_or(sim::kDefaultMenuBarHeight)
                                : on->frame.width() / 2;
        if (!number(j, "dock", "size", &d.size, 0, room, false) || !boolean(j, "dock", "autoHide", &d.autoHide))
            return false;
        // Set only after all checks; until then the description has no Dock.
        desk->dock = d;
        return true;
    }

    bool window(const json& j, const std::string& path, sim::WindowSpec* w) {
        if (!object(j, path, {"title", "frame", "minSize", "maxSize", "sizeStep", "document", "resizable",
                              "movable", "role", "subrole", "layer", "minimized", "visible", "latency",
                              "clampToScreen", "ignoresRequests", "description"}))
            return false;
        std::string document;
        // Read as a double so that 2.5 gets its own message below. The excluded bound of 1001
        // makes 1000 the highest whole layer.
        double layer = 0;
        if (!string(j, path, "title", &w->title) || !rect(j, path, "frame", &w->frame) ||
            !size(j, path, "minSize", &w->minSize) || !size(j, path, "maxSize", &w->maxSize) ||
            !size(j, path, "sizeStep", &w->sizeStep) || !string(j, path, "document", &document) ||
            !boolean(j, path, "resizable", &w->resizable) || !boolean(j, path, "movable", &w->movable) ||
            !string(j, path, "role", &w->role, false, true) || !string(j, path, "subrole", &w->subrole) ||
            !number(j, path, "layer", &layer, -1000, 1001) || !boolean(j, path, "minimized", &w->minimized) ||
            !boolean(j, path, "visible", &w->visible) || !number(j, path, "latency", &w->latency, 0, 3600) ||
            !boolean(j, path, "clampToScreen", &w->clampToScreen) ||
            !boolean(j, path, "ignoresRequests", &w->ignoresRequests) ||
            !string(j, path, "description", &w->description))
            return false;
        // The range check before this keeps the cast within int; a fraction shows as a difference,
        // 2.5 against 2.
        if (layer != static_cast<int>(layer)) return fail(member(path, "layer"), "expected a whole number");
        w->layer = static_cast<int>(layer);
        // Presence decides, not content: an empty "document" is stored as an empty text, while a
        // missing one leaves the window's default.
        if (j.contains("document")) w->document = documentURLFromPath(document);
        // Either dimension is enough to fail: a minimum of 400 × 300 does not go with a maximum of
        // 500 × 200. Equal sizes pass.
        if (w->minSize && w->maxSize &&
            (w->minSize->width > w->maxSize->width || w->minSize->height > w->maxSize->height))
            return fail(member(path, "maxSize"), "smaller than minSize");
        return true;
    }

    bool app(const json& j, const std::string& path, AppDescription* a) {
        if (!object(j, path, {"name", "bundleId", "path", "pid", "hidden", "enhancedUserInterface",
                              "answerDelay", "windows", "description"}))
            return false;
        sim::AppSpec& s = a->spec;
        // Stays 0 when the file gives no pid. A given one must be at least 1, so 0 can stand for
        // none.
        std::uint32_t pid = 0;
        std::string bundleId;
        if (!string(j, path, "name", &s.name, true, true) || !string(j, path, "bundleId", &bundleId) ||
            !string(j, path, "path", &s.bundlePath) || !unsignedInt(j, path, "pid", &pid, false, 1) ||
            !boolean(j, path, "hidden", &s.hidden) ||
            !boolean(j, path, "enhancedUserInterface", &s.enhancedUserInterface) ||
            !number(j, path, "answerDelay", &s.answerDelay, 0, 3600) ||
            !string(j, path, "description", &s.description))
            return false;
        // The reader allows all of 32 bits unsigned, but the pid is kept as an int: 2147483648 is
        // refused here.
        if (pid > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
            return fail(member(path, "pid"), "out of range");
        s.pid = static_cast<int>(pid);
        // Without an identifier one is made from the letters and digits of the name: "Text Edit 2"
        // gives com.example.textedit2. The bundle path below keeps the name as written,
        // /Applications/Text Edit 2.app.
        if (bundleId.empty()) {
            bundleId = "com.example.";
            for (unsigned char c : s.name)
                if (std::isalnum(c)) bundleId += static_cast<char>(std::tolower(c));
        }
        s.bundleIdentifier = bundleId;
        if (s.bundlePath.empty()) s.bundlePath = "/Applications/" + s.name + ".app";
        if (!j.contains("windows")) return true;
        const json& list = j["windows"];
        const std::string wp = member(path, "windows");
        if (!list.is_array()) return fail(wp, "expected a list of windows, got " + describe(list));
        // Order in the file is kept, since the list stands for front to back.
        for (size_t i = 0; i < list.size(); ++i) {
            sim::WindowSpec w;
            if (!window(list[i], index(wp, i), &w)) return false;
            a->windows.push_back(std::move(w));
        }
        return true;
    }

    bool apps(const json& root, DesktopDescription* desk) {
        if (!root.contains("apps")) return true;
        const json& list = root["apps"];
        if (!list.is_array()) return fail("apps", "expected a list of applications, got " + describe(list));
        std::set<int> pids;
        for (size_t i = 0; i < list.size(); ++i) {
            AppDescription a;
            const std::string p = index("apps", i);
            if (!app(list[i], p, &a)) return false;
            // Names must differ because "frontmost" picks an application by its name.
            for (size_t k = 0; k < desk->apps.size(); ++k)
                if (desk->apps[k].spec.name == a.spec.name)
                    return fail(member(p, "name"), "the same name as " + index("apps", k));
            // Any number of applications may go without a pid, so 0 is not entered. insert answers
            // false in `second` when the number is already taken.
            if (a.spec.pid != 0 && !pids.insert(a.spec.pid).second)
                return fail(member(p, "pid"), "another application has pid " + std::to_string(a.spec.pid));
            desk->apps.push_back(std::move(a));
        }
        return true;
    }

    // "installed": [{"name": N, "bundleId": B, "path": P}]: applications on the disk that do not run.
    bool installed(const json& root, DesktopDescription* desk) {
        if (!root.contains("installed")) return true;
        const json& list = root["installed"];
        if (!list.is_array()) return fail("installed", "expected a list of applications, got " + describe(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string p = index("installed", i);
            sim::InstalledAppSpec app;
            std::string bundleId;
            if (!object(list[i], p, {"name", "bundleId", "path"}) ||
                !string(list[i], p, "name", &app.name, true, true) || !string(list[i], p, "bundleId", &bundleId) ||
                !string(list[i], p, "path", &app.bundlePath))
                return false;
            // Unlike a running application, one without an identifier gets none made from its
            // name; the spec keeps its default. Only the path is derived.
            if (!bundleId.empty()) app.bundleIdentifier = bundleId;
            if (app.bundlePath.empty()) app.bundlePath = "/Applications/" + app.name + ".app";
            desk->installed.push_back(std::move(app));
        }
        return true;
    }

    // "network": {"online": true, "documents": [{"url": U, "text": T, "delay": S, "fails": false}]}
    bool network(const json& root, DesktopDescription* desk) {
        if (!root.contains("network")) return true;
        const json& n = root["network"];
        // The same flag is the description's default, so a "network" that lists only documents
        // stays online.
        if (!object(n, "network", {"online", "documents"}) || !boolean(n, "network", "online", &desk->networkOnline))
            return false;
        if (!n.contains("documents")) return true;
        const json& list = n["documents"];
        if (!list.is_array()) return fail("network.documents", "expected a list, got " + describe(list));
        // One day, 86400 seconds. number() excludes its upper bound, so a delay must be shorter
        // than that.
        constexpr double kLongestDelay = 24 * 60 * 60;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string p = index("network.documents", i);
            ServedDocumentDescription d;
            if (!object(list[i], p, {"url", "text", "delay", "fails"}) || !string(list[i], p, "url", &d.url, true, true) ||
                !string(list[i], p, "text", &d.text) || !number(list[i], p, "delay", &d.delay, 0, kLongestDelay) ||
                !boolean(list[i], p, "fails", &d.fails))
                return false;
            desk->documents.push_back(std::move(d));
        }
        return true;
    }

    bool desktop(const json& root, DesktopDescription* desk) {
        // object() would refuse this as well, but without saying that it is the top of the file
        // that is wrong.
        if (!root.is_object()) return fail("", "expected an object at the top, got " + describe(root));
        if (!object(root, "", {"displays", "dock", "separateSpaces", "os", "bundle", "permissions", "apps",
                                   "installed", "frontmost", "network"}))
            return false;
        // displays() must run before dock(), which looks up its display there and measures its
        // room by that display's frame and menu bar.
        if (!displays(root, desk) || !dock(root, desk) ||
            !boolean(root, "", "separateSpaces", &desk->separateSpaces) || !string(root, "", "os", &desk->os))
            return false;
        if (!isVersion(desk->os)) return fail("os", "expected a version such as \"14.0\", got \"" + desk->os + "\"");
        // Each text may be left out, but one that is given must not be empty.
        if (root.contains("bundle")) {
            const json& b = root["bundle"];
            if (!object(b, "bundle", {"identifier", "version", "build"}) ||
                !string(b, "bundle", "identifier", &desk->bundleIdentifier, false, true) ||
                !string(b, "bundle", "version", &desk->bundleVersion, false, true) ||
                !string(b, "bundle", "build", &desk->bundleBuild, false, true))
                return false;
        }
        if (root.contains("permissions")) {
            const json& p = root["permissions"];
            if (!object(p, "permissions", {"accessibility", "screenRecording"}) ||
                !boolean(p, "permissions", "accessibility", &desk->accessibility) ||
                !boolean(p, "permissions", "screenRecording", &desk->screenRecording))
                return false;
        }
        // The applications must be read before the frontmost name is checked against them.
        if (!apps(root, desk) || !installed(root, desk) || !string(root, "", "frontmost", &desk->frontmost) ||
            !network(root, desk))
            return false;
        // The name must match exactly, and only applications that run count; one listed under
        // "installed" is not found here.
        if (!desk->frontmost.empty() &&
            std::none_of(desk->apps.begin(), desk->apps.end(),
                         [&](const AppDescription& a) { return a.spec.name == desk->frontmost; }))
            return fail("frontmost", "no application is named \"" + desk->frontmost + "\"");
        return true;
    }

private:
    std::string error_;
};

// The deepest part of a desktop (apps, a window, its frame) is four levels
// down; a little room is left for what the format may grow.
constexpr int kMaxNesting = 16;

} // namespace

// `file` serves only as the start of messages, as in "desk.json: apps[0].windows[1].frame:
// missing". On an error the half-filled description is dropped, so a result never carries both.
DesktopFileResult parseDesktopFile(std::string_view text, const std::string& file) {
    const auto root = ns::parseJSONText(text, kMaxNesting);
    if (!root) return {std::nullopt, file + ": " + root.error};
    Reader reader;
    DesktopDescription desk;
    if (!reader.desktop(*root, &desk)) return {std::nullopt, file + ": " + reader.error()};
    return {std::move(desk), {}};
}

// Checks a single display, so overlap, equal ids and the primary's position are not looked at, and
// `main` is left for the caller. `error` may be null.
std::optional<sim::DisplaySpec> parseDisplaySpec(std::string_view text, std::string* error) {
    // The same reader as the desktop file's, so that a number out of range
    // or nesting too deep is an error here too, not an exception.
    const auto root = ns::parseJSONText(text, kMaxNesting);
    if (!root) {
        if (error) *error = root.error;
        return std::nullopt;
    }
    Reader reader;
    sim::DisplaySpec d;
    // The path given here makes messages read "display.frame: missing".
    if (!reader.display(*root, "display", &d)) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return d;
}

DesktopFileResult loadDesktopFile(const std::string& path) {
    // 16 MiB, or 16777216 bytes, is the most that is asked of the file reader.
    constexpr size_t kMaxDesktopFileBytes = 16 * 1024 * 1024;
    const ns::FileContents file = ns::readFile(path, kMaxDesktopFileBytes, ns::FileKinds::PipesToo);
    // A missing file gets its own wording; for other failures the reader's message is passed on.
    if (file.status != ns::ReadStatus::Ok)
        return {std::nullopt, path + ": cannot read the desktop file: " +
                                  (file.status == ns::ReadStatus::Missing ? std::string("no such file") : file.error)};
    return parseDesktopFile(file.bytes, path);
}

std::string documentURLFromPath(const std::string& doc) {
    if (doc.empty() || doc[0] != '/') return doc;
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // Read as unsigned char, so that bytes above 127 give table indexes from 0 to 15 below. A
    // UTF-8 é is two bytes and becomes %C3%A9.
    for (unsigned char c : doc) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

} // namespace quillane
