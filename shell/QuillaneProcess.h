#pragma once
// One run of this program: the application object with the system behind
// it, the one application delegate the framework makes from the main
// interface file, the launch and the quit.
//
// Everything the program keeps while it runs (the platform's state and the
// program's own: window handler, hot keys, floating copies, tracking areas,
// caches) belongs to the application object, so a run starts with none of
// it and takes all of it along when it ends (the quillane program runs once
// per process and relaunches with a new run, its tests run many). Ending a
// run also drops the work it left queued.

#include "platform/appkit/Application.h"

#include <functional>
#include <memory>

class QuillaneAppDelegate;

namespace quillane {

class QuillaneProcess {
public:
    struct Options {
        // Makes the application delegate; by default the one the main
        // interface file names. One that makes none runs the program's
        // parts without it (the handler, the hot keys, the stores alone).
        std::function<std::unique_ptr<QuillaneAppDelegate>()> makeDelegate;
        // Whether the settings domain is named after the bundle identifier
        // the system gives this program; otherwise it keeps the default name.
        bool nameSettingsDomain = true;
        // No delegate, and the default settings domain: the program's parts
        // run alone.
        static Options noDelegate();
    };

    explicit QuillaneProcess(const ns::Backends& backends);
    QuillaneProcess(const ns::Backends& backends, Options options);
    ~QuillaneProcess();
    QuillaneProcess(const QuillaneProcess&) = delete;
    QuillaneProcess& operator=(const QuillaneProcess&) = delete;

    // Launching has finished: the delegate's start-up runs, then what it
    // queued for now.
    void launch();
    // As the Quit menu item: true when the application ended.
    bool quit();
    bool hasQuit() const;

    // Null without a delegate.
    QuillaneAppDelegate* delegate() { return delegate_.get(); }

private:
    // First made, last gone: everything below uses the platform.
    ns::Application platform_;
    std::unique_ptr<QuillaneAppDelegate> delegate_;
};

} // namespace quillane
