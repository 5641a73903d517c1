/*
 * Brings applications to the front, wakes the system, writes and prints settings, and quits or
 * relaunches the program for a script. After switching, waking, writing or quitting, the main run
 * loop runs for zero seconds, so that work already due is served before the command ends. Settings
 * go through the standard user defaults; printing one joins its text, its type and the domain that
 * supplied it.
 */
#include "app/LifeCycleCommands.h"

#include "app/ScriptRunner.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <string>

namespace quillane {

namespace {

void serveDue() { ns::RunLoop::main().runFor(0); }

// One line for any settings value: numbers in their shortest exact form,
// strings quoted, data by its size, containers in the property-list style.
std::string valueText(const ns::Value& v) {
    switch (v.type()) {
    case ns::Value::Type::Boolean: return v.boolValue() ? "YES" : "NO";
    case ns::Value::Type::Integer:
    case ns::Value::Type::Float:
    case ns::Value::Type::Double: return v.stringValue().value_or("0");
    case ns::Value::Type::String: return ScriptRunner::quoted(*v.asString());
    case ns::Value::Type::Data: {
        const size_t n = v.asData()->size();
        return "<" + std::to_string(n) + (n == 1 ? " byte>" : " bytes>");
    }
    case ns::Value::Type::Date: return "<date " + ns::formatDouble(v.asDate()->secondsSinceReferenceDate) + ">";
    case ns::Value::Type::Array: {
        std::string s = "(";
        // The text starts as "(", so a size above 1 means an item is already there: 1 and 2 give
        // "(1, 2)", an empty array "()".
        for (const auto& item : *v.asArray()) s += (s.size() > 1 ? ", " : "") + valueText(item);
        return s + ")";
    }
    case ns::Value::Type::Dictionary: {
        std::string s = "{";
        // Each entry brings its own leading space and closing semicolon, so no test for the first
        // one is needed: a = 1 gives { "a" = 1; }, an empty dictionary { }.
        for (const auto& [key, item] : *v.asDictionary()) s += " " + ScriptRunner::quoted(key) + " = " + valueText(item) + ";";
        return s + " }";
    }
    }
    return "?";
}

// Where the value read comes from, in the search order of the defaults.
std::string sourceOf(std::string_view key) {
    auto& defaults = ns::UserDefaults::standard();
    auto holds = [&](std::string_view domain) {
        const auto d = defaults.persistentDomainForName(domain);
        return d && d->find(key) != d->end();
    };
    // The application's own domain is asked first because its value wins over the global one; a
    // key in both counts as "set".
    if (holds(ns::UserDefaults::applicationDomain())) return "set";
    if (holds(ns::UserDefaults::kGlobalDomain)) return "global";
    // A key in neither domain gets this label even if it has no value, so printDefaultsCommand
    // deals with unset keys before it asks.
    return "registered";
}

void switchCommand(ScriptRunner& r, const ScriptArgs& a) {
    const auto pid = r.desktop().findApplication(a.text(0));
    if (!pid) {
        r.fail("no application named " + ScriptRunner::quoted(a.text(0)));
        return;
    }
    if (!r.desktop().activate(*pid)) {
        r.fail(ScriptRunner::quoted(a.text(0)) + " cannot become frontmost");
        return;
    }
    serveDue();
}

void wakeCommand(ScriptRunner& r, const ScriptArgs&) {
    r.desktop().wakeFromSleep();
    serveDue();
}

void setCommand(ScriptRunner&, const ScriptArgs& a) {
    ns::UserDefaults::standard().setObject_forKey(a.value(1), a.text(0));
    serveDue();
}

void printDefaultsCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& key = a.text(0);
    const auto value = ns::UserDefaults::standard().objectForKey(key);
    if (!value) {
        r.print("defaults " + key + ": not set");
        return;
    }
    r.print("defaults " + key + " = " + valueText(*value) + " (" + ns::typeName(value->type()) + ", " + sourceOf(key) +
            ")");
}

void quitCommand(ScriptRunner& r, const ScriptArgs&) {
    auto& app = ns::Application::shared();
    if (app.isTerminated()) {
        r.fail("Quillane has quit already");
        return;
    }
    // As the status menu's Quit item does.
    app.terminate(nullptr);
    serveDue();
    // The outcome is read from isTerminated after due work has run, not assumed from the call to
    // terminate. A cancelled quit is no failure: it prints a line and does not end the script.
    if (app.isTerminated()) r.endScript();
    else r.print("quit cancelled");
}

void relaunchCommand(ScriptRunner& r, const ScriptArgs&) {
    // Asked before anything quits, so a run that cannot launch again leaves the program as it was.
    if (!r.canRelaunch()) {
        r.fail("this run cannot launch Quillane again");
        return;
    }
    if (!r.relaunch()) r.fail("Quillane did not quit, so it was not launched again");
}

} // namespace

void registerLifeCycleCommands(CommandRegistry& reg) {
    reg.add({"switch", {{"APP", ArgKind::Text}}, "make the application of that name frontmost", switchCommand});
    reg.add({"wake", {}, "the system wakes from sleep", wakeCommand});
    // VALUE is read as a typed value, so a bare 5 is stored as a number and a quoted 5 as text.
    reg.add({"set",
             {{"KEY", ArgKind::Text}, {"VALUE", ArgKind::Value}},
             "write a setting as the user would (YES/NO, a number, or a text; quoted stays a text)", setCommand});
    reg.add({"print defaults", {{"KEY", ArgKind::Text}}, "print a setting's value, its type and where it comes from",
             printDefaultsCommand});
    reg.add({"quit", {}, "quit Quillane as its Quit menu item does; the script ends there", quitCommand});
    reg.add({"relaunch", {},
             "quit Quillane as its Quit menu item does and launch it again, a new process with the same home and "
             "desktop; the script goes on",
             relaunchCommand});
}

} // namespace quillane
