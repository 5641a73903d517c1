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

#include <memory>

class QuillaneAppDelegate;

namespace quillane {

class QuillaneProcess {
public:
    // The settings domain is named after the bundle identifier the system
    // gives this program.
    explicit QuillaneProcess(const ns::Backends& backends);
    ~QuillaneProcess();
    QuillaneProcess(const QuillaneProcess&) = delete;
    QuillaneProcess& operator=(const QuillaneProcess&) = delete;

    // Launching has finished: the delegate's start-up runs, then what it
    // queued for now.
    void launch();
    // As the Quit menu item: true when the application ended.
    bool quit();
    bool hasQuit() const;

    QuillaneAppDelegate& delegate() { return *delegate_; }

private:
    // First made, last gone: everything below uses the platform.
    ns::Application platform_;
    std::unique_ptr<QuillaneAppDelegate> delegate_;
};

} // namespace quillane
