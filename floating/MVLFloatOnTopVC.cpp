/*
 * Supplies the copy's view and gives it a clear layer.
 */
#include "floating/MVLFloatOnTopVC.h"

#include "floating/MVLFloatOnTopContentView.h"

void MVLFloatOnTopVC::loadView() { setView(std::make_shared<MVLFloatOnTopContentView>(ns::Rect(0, 0, 480, 270))); }

void MVLFloatOnTopVC::viewDidLoad() {
    // Comes first because the next line needs the layer.
    view()->setWantsLayer(true);
    view()->layer()->setBackgroundColor(ns::Color::clear());
}
