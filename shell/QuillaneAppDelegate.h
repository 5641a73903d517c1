#pragma once
// The application delegate: owns the app-wide controllers and is how every
// part reaches them. Only the permission request the window engine makes is
// here so far; the start-up that makes the one delegate, its controllers and
// the permission window come later.

class QuillaneAppDelegate {
public:
    // The delegate the start-up made, or nullptr before one exists.
    static QuillaneAppDelegate* shared();

    // The one delegate registers itself for shared() while it lives.
    QuillaneAppDelegate();
    virtual ~QuillaneAppDelegate();
    QuillaneAppDelegate(const QuillaneAppDelegate&) = delete;
    QuillaneAppDelegate& operator=(const QuillaneAppDelegate&) = delete;

    // Puts up the permission window while the Accessibility permission is
    // missing.
    virtual void showAccessibilityConfiguration();
};
