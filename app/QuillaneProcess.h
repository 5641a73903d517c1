#pragma once
// This program's process on the simulated desktop: what a fresh process
// starts with, the one application delegate the framework makes from the
// main interface file, the launch and the quit.
//
// A process starts without any of the application's singletons or
// observers: its application object owns the platform's state, and making
// one first forgets the application's singletons an earlier run in the same
// process left behind (the quillane program runs once per process, its
// tests many times); ending it also drops the work it left queued.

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
    static void forgetProcessState();

    // First made, last gone: everything below uses the platform.
    ns::Application platform_;
    std::unique_ptr<QuillaneAppDelegate> delegate_;
};

} // namespace quillane
