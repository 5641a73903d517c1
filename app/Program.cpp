/*
 * Settles the options, the desktop, the script and the home folder in that order, and a bad one
 * returns 2 before a desktop is installed or a command runs. Then it makes a runner, installs the
 * desktop and builds a process object on that desktop's backends. The runner gets three callbacks,
 * for the launch, the final quit and a relaunch, which share the one process pointer. What the
 * runner returns becomes the exit status.
 */
#include "app/Program.h"

#include "app/BuiltInDesktop.h"
#include "app/CommandLine.h"
#include "app/DesktopFile.h"
#include "app/DesktopSetup.h"
#include "app/PrintableText.h"
#include "shell/QuillaneProcess.h"
#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/FileSystem.h"
#include "platform/sim/Desktop.h"

#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

namespace quillane {

namespace {

// Just 1 takes the bare word, so an empty desktop reads "0 displays, 0 applications, 0 windows".
std::string plural(size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string summary(const DesktopDescription& d) {
    size_t windows = 0;
    for (const auto& a : d.apps) windows += a.windows.size();
    return plural(d.displays.size(), "display") + ", " + plural(d.apps.size(), "application") + ", " +
           plural(windows, "window");
}

} // namespace

int runProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto cl = parseCommandLine(argc, argv);
    if (!cl.options) {
        err << "quillane: " << printableText(cl.error) << "\n" << usageText();
        return 2;
    }
    const CommandLine& opts = *cl.options;
    if (opts.help) {
        out << usageText();
        return 0;
    }

    // Everything is read and checked before anything is installed or run.
    DesktopDescription desktop;
    std::string desktopName = "built-in";
    if (opts.desktop) {
        auto loaded = loadDesktopFile(*opts.desktop);
        if (!loaded.desktop) {
            err << printableText(loaded.error) << "\n";
            return 2;
        }
        desktop = std::move(*loaded.desktop);
        desktopName = *opts.desktop;
    } else {
        desktop = builtInDesktop();
    }

    ParsedScript parsed;
    if (opts.script && *opts.script != "-") {
        parsed = loadScript(*opts.script, scriptCommands());
    } else {
        std::ostringstream text;
        // Reads up to the end of the input before anything is parsed. Empty input gives a script
        // without commands, which is valid: the program is launched and then quit.
        text << in.rdbuf();
        parsed = parseScript(text.str(), "<stdin>", scriptCommands());
    }
    if (!parsed.ok()) {
        for (const auto& e : parsed.errors) err << printableText(e.text()) << "\n";
        return 2;
    }

    std::filesystem::path home;
    if (opts.home) {
        std::error_code ec;
        // Made absolute first, so that a later change of the working directory cannot make the
        // same path mean another folder.
        home = std::filesystem::absolute(*opts.home, ec);
        if (!ec) std::filesystem::create_directories(home, ec);
        if (ec || !std::filesystem::is_directory(home)) {
            err << printableText(*opts.home) << ": cannot use as the home folder"
                << (ec ? ": " + ec.message() : std::string(": not a folder")) << "\n";
            return 2;
        }
        ns::setHomeDirectory(home);
    } else {
        home = ns::homeDirectory();
    }

    // The runner echoes the log from here on, so what building the desktop
    // logs is seen too.
    ScriptRunner runner(out, home);
    out << "desktop " << printableText(desktopName) << ": " << summary(desktop) << "\n";
    installDesktop(desktop);

    // The program is launched before the first command and, unless the
    // script quit it, quits after the last, as a user would quit it.
    auto process = std::make_unique<QuillaneProcess>(sim::Desktop::current().backends());
    auto launch = [&](ScriptRunner& r) {
        r.print("launch Quillane " + desktop.bundleVersion + " (" + desktop.bundleIdentifier + ") on macOS " +
                desktop.os);
        process->launch();
    };
    runner.setPrologue(launch);
    runner.setEpilogue([&](ScriptRunner& r) {
        if (process->hasQuit()) return;
        r.print("end of script: quit");
        if (!process->quit()) r.print("quit cancelled");
    });
    // The desktop and the home stay; the program's process is new.
    runner.setRelauncher([&](ScriptRunner& r) {
        if (!process->hasQuit()) {
            r.print("quit");
            // A cancelled quit leaves the old process in place and running, and the relaunch
            // reports failure.
            if (!process->quit()) return false;
        }
        // The old process must be gone before the new one is built. A plain assignment would
        // construct the new one first, and the old one's destructor would then drop the queued
        // work and the singletons the new one had just set up.
        process.reset();
        process = std::make_unique<QuillaneProcess>(sim::Desktop::current().backends());
        launch(r);
        return true;
    });
    try {
        // An expectation that fails also comes back as 1 from here; the handler below is for
        // ns::Exception alone.
        return runner.run(parsed.script);
    } catch (const ns::Exception& exception) {
        ns::reportUncaughtException(exception);
        err << "quillane: uncaught exception: " << printableText(exception.description()) << "\n";
        return 1;
    }
}

} // namespace quillane
