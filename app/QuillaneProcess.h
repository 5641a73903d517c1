#pragma once
// This program's process on the simulated desktop: what a fresh process
// starts with, the one application delegate the framework makes from the
// main interface file, the launch and the quit.
//
// A process starts without any of the application's singletons or
// observers, so making one first forgets everything an earlier run in the
// same process left behind (the quillane program runs once per process, its
// tests many times); ending it also drops the work it left queued.

#include <memory>

class QuillaneAppDelegate;

namespace quillane {

class QuillaneProcess {
public:
    // Needs the desktop installed: the settings domain is named after the
    // bundle identifier it gives this program.
    QuillaneProcess();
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

    std::unique_ptr<QuillaneAppDelegate> delegate_;
};

} // namespace quillane
