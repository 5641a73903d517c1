/*
 * Runs a parsed script against the current desktop and prints what happens. Each command is
 * echoed, run and followed by a comparison of the desktop with the state last seen, so the changes
 * appear below the command that caused them. Log lines, alerts and menus arrive through hooks that
 * call back into the runner, even in the middle of a command. The position in the script is shared
 * state: an open menu takes the next commands itself, and the main loop goes on after them.
 */
#include "app/ScriptRunner.h"

#include "app/PrintableText.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/MenuTracking.h"
#include "platform/foundation/Log.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNHotKeyRegistrator.h"

#include <algorithm>
#include <map>

namespace quillane {

// The echo holds a pointer to this runner, so the object must stay where it is until the
// destructor removes the hook.
ScriptRunner::ScriptRunner(std::ostream& out, std::filesystem::path home) : out_(out), home_(std::move(home)) {
    ns::setLogEcho([this](const std::string& line) { print("log: " + line); });
}

// The hooks set by the constructor and attendDesktop capture this runner and would dangle if they
// outlived it.
ScriptRunner::~ScriptRunner() {
    ns::setLogEcho({});
    sim::User& user = sim::Desktop::current().user();
    user.setAlertObserver({});
    user.setMenuHandler({});
}

// Called while the command that opened the menu is still running, so the commands meant for the
// menu have to run from in here. If command 3 opens a menu and 4 closes it, 4 runs inside 3 and
// the main loop goes on with 5. Nested menus work in the same way, as they all advance next_.
void ScriptRunner::workOpenMenu(ns::Menu& menu) {
    if (!script_) return;
    // Kept because the nested commands overwrite current_. Once the menu is closed, a failure of
    // the opening command must name its own line again.
    const ScriptCommand* opener = current_;
    while (ns::MenuTracking::isOpen() && !ended_ && next_ < script_->commands.size()) runCommandAt(next_++);
    current_ = opener;
    if (ns::MenuTracking::isOpen() && !ended_)
        print("note: menu " + quoted(menu.title()) + " was still open at the end of the script; it closes without a choice");
}

void ScriptRunner::attendDesktop() {
    sim::User& user = sim::Desktop::current().user();
    user.setAlertObserver([this](const sim::AlertRecord& a) {
        std::string line = "alert " + quoted(a.title) + " " + quoted(a.message) + " buttons";
        for (const auto& b : a.buttons) line += " " + quoted(b);
        line += ": answered " + quoted(a.answer);
        if (!a.scripted) line += " (the default, no answer was given)";
        print(line);
    });
    user.setMenuHandler([this](ns::Menu& menu) { workOpenMenu(menu); });
}

bool ScriptRunner::relaunch() {
    // Without a relauncher, or when the old process refused to quit, nothing has changed and the
    // caller gets false.
    if (!relauncher_ || !relauncher_(*this)) return false;
    attendDesktop();
    return true;
}

void ScriptRunner::runCommandAt(size_t index) {
    const auto& cmd = script_->commands[index];
    current_ = &cmd;
    print("> " + cmd.source);
    // Just the step from running to ended stops the script. A command that quits and launches
    // again finds the application running before and after, so the script goes on.
    const bool wasTerminated = ns::Application::shared().isTerminated();
    if (cmd.spec->run) cmd.spec->run(*this, cmd.args);
    // Commands run inside a menu report their own changes first, so the command that opened it
    // reports just what is left.
    reportChanges();
    // An item of a menu may have quit the program.
    if (!wasTerminated && ns::Application::shared().isTerminated()) ended_ = true;
}

// Prefers the running program's own registrator. Without one, a registrator is made on the first
// call and kept, so later keys use the same one.
QLNHotKeyRegistrator& ScriptRunner::hotKeyRegistrator() {
    if (QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared(); delegate && delegate->hotkeyRegistrator)
        return *delegate->hotkeyRegistrator;
    if (!hotKeyRegistrator_) hotKeyRegistrator_ = std::make_unique<QLNHotKeyRegistrator>();
    return *hotKeyRegistrator_;
}

// Escapes as the script syntax does: say "hi" becomes "say \"hi\"". Control characters are left
// for print to handle.
std::string ScriptRunner::quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string ScriptRunner::frameText(const ns::Rect& f) {
    return ns::formatNumber(f.minX()) + " " + ns::formatNumber(f.minY()) + " " + ns::formatNumber(f.width()) +
           " " + ns::formatNumber(f.height());
}

void ScriptRunner::print(const std::string& line) {
    const std::string printable = printableText(line);
    // The log echo may call from another thread; the lock keeps lines whole. The flush makes each
    // line visible at once, even if the program ends abruptly afterwards.
    std::lock_guard<std::mutex> lock(printMutex_);
    out_ << printable << '\n';
    out_.flush();
}

// Records the failure and returns; the script goes on, and run turns the count into the exit
// status. Outside a command, as in the epilogue, the message has no file and line.
void ScriptRunner::fail(const std::string& message) {
    ++failures_;
    const std::string where = current_ ? script_->file + ":" + std::to_string(current_->line) + ": " : "";
    print("FAIL " + where + message);
}

void ScriptRunner::expectation(bool met, const std::string& failure) {
    ++expectations_;
    if (met) return;
    ++failedExpectations_;
    // A failed expectation is counted in failures_ as well, which run relies on when it separates
    // the two kinds.
    fail(failure);
}

// Just "~" and a leading "~/" stand for the home: "~/a.png" becomes a.png in that folder. Other
// paths are returned as given.
std::filesystem::path ScriptRunner::resolvePath(const std::string& path) const {
    if (path == "~") return home_;
    if (path.rfind("~/", 0) == 0) return home_ / path.substr(2);
    return std::filesystem::path(path);
}

namespace {

std::string windowText(const sim::WindowSummary& w) {
    return "window " + std::to_string(w.number) + " " + ScriptRunner::quoted(w.appName) + " " +
           ScriptRunner::quoted(w.title);
}

} // namespace

void ScriptRunner::reportChanges() {
    auto& desk = desktop();
    const auto now = desk.windowsFrontToBack(false);
    // Holds pointers into lastWindows_, so that list must not be replaced until the comparison is
    // done.
    std::map<sim::WindowNumber, const sim::WindowSummary*> before;
    for (const auto& w : lastWindows_) before[w.number] = &w;
    for (const auto& w : now) {
        const auto it = before.find(w.number);
        if (it == before.end()) {
            print("opened " + windowText(w) + " " + frameText(w.frame));
            continue;
        }
        const sim::WindowSummary& old = *it->second;
        // Windows that still exist are taken out, which leaves the closed ones in the map.
        before.erase(it);
        if (old.title != w.title) print("retitled " + windowText(w));
        if (!ns::nearlyEqual(old.frame, w.frame, 0)) {
            // A window that moved and changed size in one command gets a single "resized" line,
            // whose frame shows the new position too.
            const bool resized = old.frame.size != w.frame.size;
            print(std::string(resized ? "resized " : "moved ") + windowText(w) + " " + frameText(w.frame));
        }
        // Minimizing can also take a window off the screen; the else keeps that from being printed
        // a second time as "hidden".
        if (old.minimized != w.minimized) print(std::string(w.minimized ? "minimized " : "unminimized ") + windowText(w));
        else if (old.onScreen != w.onScreen) print(std::string(w.onScreen ? "shown " : "hidden ") + windowText(w));
    }
    // Goes through the old list instead of the map, so closed windows appear in their former
    // front-to-back order and not by number.
    for (const auto& w : lastWindows_)
        if (before.count(w.number)) print("closed " + windowText(w));

    const auto front = desk.frontmostPid();
    if (front != lastFrontmost_) {
        const sim::Application* app = front ? desk.application(*front) : nullptr;
        print(app ? "frontmost " + quoted(app->name) : "frontmost none");
    }
    const auto key = desk.keyWindow();
    if (key != lastKey_) {
        const auto w = std::find_if(now.begin(), now.end(),
                                    [&](const sim::WindowSummary& s) { return key && s.number == *key; });
        print(w != now.end() ? "focused " + windowText(*w) : "focused none");
    }
    // What the browser (or another application) was asked to open.
    const auto& urls = desk.openedURLs();
    for (std::size_t i = lastOpenedURLs_; i < urls.size(); ++i) print("opened URL " + quoted(urls[i]));
    // The list of URLs is treated as one that just grows, so its length marks what has been
    // reported already.
    lastOpenedURLs_ = urls.size();
    lastWindows_ = now;
    lastFrontmost_ = front;
    lastKey_ = key;
}

int ScriptRunner::run(const Script& script) {
    script_ = &script;
    // The person at the desktop the script runs on reports its alerts and
    // works its menus from here on.
    attendDesktop();
    failures_ = failedExpectations_ = expectations_ = 0;
    auto& desk = desktop();
    // The state before the prologue is the baseline; without it, the windows already on the
    // desktop would be printed as opened.
    lastWindows_ = desk.windowsFrontToBack(false);
    lastFrontmost_ = desk.frontmostPid();
    lastKey_ = desk.keyWindow();
    lastOpenedURLs_ = desk.openedURLs().size();
    ended_ = false;
    if (prologue_) {
        prologue_(*this);
        reportChanges();
    }
    next_ = 0;
    while (!ended_ && next_ < script.commands.size()) {
        // next_ is advanced before the command runs, so a menu opened by it starts with the
        // following command.
        runCommandAt(next_++);
        if (ended_) {
            if (const size_t left = script.commands.size() - next_)
                print("note: " + std::to_string(left) + (left == 1 ? " command" : " commands") +
                      " after it " + (left == 1 ? "was" : "were") + " not run");
            break;
        }
    }
    current_ = nullptr;
    // Runs even when the script itself quit the program, so the callback has to check for that.
    if (epilogue_) {
        epilogue_(*this);
        reportChanges();
    }
    if (const auto left = sim::Desktop::current().user().scriptedAlertAnswersLeft())
        print("note: " + std::to_string(left) + (left == 1 ? " answer was" : " answers were") +
              " not used by any alert");
    // With 3 failures of which 2 are expectations, 1 command failed. Unused alert answers are just
    // noted and do not change the result.
    const int errors = failures_ - failedExpectations_;
    if (failures_ == 0) {
        print("ok: " + std::to_string(expectations_) + (expectations_ == 1 ? " expectation" : " expectations") +
              " met");
        return 0;
    }
    std::string summary = "failed: ";
    summary += std::to_string(failedExpectations_) + " of " + std::to_string(expectations_) +
               (expectations_ == 1 ? " expectation" : " expectations") + " not met";
    summary += ", " + std::to_string(errors) + (errors == 1 ? " command" : " commands") + " failed";
    print(summary);
    return 1;
}

} // namespace quillane
