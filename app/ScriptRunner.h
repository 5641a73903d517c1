#pragma once
// Runs a parsed script against the current simulated desktop on the virtual
// clock and prints what happens, one line an event: each command echoed
// ("> drag 100 10 700 10"), log lines ("log: ..."), alerts and their answers,
// and after each command the windows that opened, closed, moved or were
// resized and the changes of the frontmost application and focused window.
//
// A failed expectation or a command that cannot be carried out (no window
// with that title, a picture that cannot be written) is printed with its
// file and line and the run goes on, so one run shows every failure; the
// run then ends with status 1.
//
// A menu that opens runs its own tracking loop inside the command that
// opened it. The runner stands in for the person at the menu: it feeds the
// commands that follow to the tracking loop, one by one, until the menu
// closes (an item chosen, the menu dismissed), and then goes on after the
// last command fed. A menu still open when the script runs out closes
// without a choice.

#include "app/Script.h"
#include "platform/appkit/Menu.h"
#include "platform/sim/Desktop.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

class QLNHotKeyRegistrator;

namespace quillane {

class ScriptRunner {
public:
    // `home` is where "~/" in paths leads.
    ScriptRunner(std::ostream& out, std::filesystem::path home);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // 0 when every command went through and every expectation held, else 1.
    int run(const Script& script);

    // For command handlers.
    sim::Desktop& desktop() const { return sim::Desktop::current(); }
    void print(const std::string& line);
    // A command that could not be carried out, reported with file and line.
    void fail(const std::string& message);
    // An expectation checked; a failed one is reported like fail().
    void expectation(bool met, const std::string& failure);
    const ScriptCommand& command() const { return *current_; }
    // "~/x" is under the home; other relative paths from the current folder.
    std::filesystem::path resolvePath(const std::string& path) const;
    const std::filesystem::path& home() const { return home_; }

    int failures() const { return failures_; }

    // The shortcut registrator: the application delegate's once its
    // start-up made one; without a delegate (or before its registrator
    // exists) one the run makes, registering the stored shortcuts, when a
    // command first needs it.
    QLNHotKeyRegistrator& hotKeyRegistrator();

    // Ends the script after the current command (the program quit): the
    // commands after it are not run.
    void endScript() { ended_ = true; }
    bool scriptEnded() const { return ended_; }
    // Run before the first command and after the last one (before the
    // summary), each with its changes reported like a command's: the program
    // launches and quits there.
    void setPrologue(std::function<void(ScriptRunner&)> prologue) { prologue_ = std::move(prologue); }
    void setEpilogue(std::function<void(ScriptRunner&)> epilogue) { epilogue_ = std::move(epilogue); }
    // Quits the program and launches it again as a new process with the
    // same home and desktop; false when it cannot (the quit was cancelled,
    // or nothing launched the program).
    void setRelauncher(std::function<bool(ScriptRunner&)> relauncher) { relauncher_ = std::move(relauncher); }
    // The new process starts with the menu tracking of a fresh program; the
    // person working its menus is still this script.
    bool relaunch();
    bool canRelaunch() const { return static_cast<bool>(relauncher_); }

    // Text forms shared by the printed lines.
    static std::string quoted(const std::string& text);
    static std::string frameText(const ns::Rect& frame); // "X Y W H"

private:
    void reportChanges();
    void runCommandAt(size_t index);
    // The menu tracking's stand-in for the person: runs the next commands
    // while the menu is open.
    void workOpenMenu(ns::Menu& menu);
    // Reports the desktop's alerts and works its menus.
    void attendDesktop();

    std::function<bool(ScriptRunner&)> relauncher_;
    std::ostream& out_;
    std::filesystem::path home_;
    std::mutex printMutex_; // log lines may come from worker threads
    const Script* script_ = nullptr;
    const ScriptCommand* current_ = nullptr;
    std::unique_ptr<QLNHotKeyRegistrator> hotKeyRegistrator_;
    std::function<void(ScriptRunner&)> prologue_;
    std::function<void(ScriptRunner&)> epilogue_;
    bool ended_ = false;
    size_t next_ = 0; // the next command to run
    int failures_ = 0;
    int failedExpectations_ = 0;
    int expectations_ = 0;
    std::vector<sim::WindowSummary> lastWindows_;
    std::optional<sim::Pid> lastFrontmost_;
    std::optional<sim::WindowNumber> lastKey_;
    std::size_t lastOpenedURLs_ = 0; // the desktop's opened addresses already reported
};

} // namespace quillane
