#pragma once
// The view controller of a floating copy: its view shows the frames.

#include "platform/appkit/ViewController.h"

class MVLFloatOnTopVC : public ns::ViewController {
public:
    void loadView() override;
    void viewDidLoad() override;
};
