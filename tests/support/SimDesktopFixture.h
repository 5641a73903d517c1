#pragma once
// A fresh simulated desktop and virtual clock for each test, with a run of
// the program on it and helpers to furnish it.

#include "platform/sim/Desktop.h"
#include "shell/QuillaneProcess.h"

#include <gtest/gtest.h>

#include <memory>

#include <ostream>
#include <string>
#include <string_view>

namespace ns {
// Readable failures for geometry values.
inline void PrintTo(const Point& p, std::ostream* os) { *os << stringFromPoint(p); }
inline void PrintTo(const Size& s, std::ostream* os) { *os << stringFromSize(s); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << stringFromRect(r); }
class View;
} // namespace ns

namespace test {

class SimDesktopFixture : public ::testing::Test {
protected:
    ~SimDesktopFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Ends the program, replaces the desktop (with an empty one when null)
    // and starts the platform again on it; the clock goes on.
    void freshDesktop(std::unique_ptr<sim::Desktop> desktop = nullptr);
    // Ends the program and starts the platform again on the same desktop,
    // as a relaunch: what the program kept in memory is gone, its files and
    // the desktop stay.
    void restartProgram();

    sim::Desktop& desk() { return sim::Desktop::current(); }

    // A display with a menu bar of the default height.
    sim::DisplayID addDisplay(const ns::Rect& globalFrame, bool main = false);
    sim::Pid addApp(const std::string& name, const std::string& bundleId = {});
    sim::WindowNumber addWindow(sim::Pid owner, const std::string& title, const ns::Rect& globalFrame);
    sim::WindowNumber addWindow(sim::Pid owner, sim::WindowSpec spec);

    // What a person does, through the desktop's event path. A point of a
    // view in a window of the program is on the desktop here (global
    // coordinates, top left).
    ns::Point globalPoint(const ns::View& view, ns::Point inView);
    ns::Point globalCentre(const ns::View& view);
    void clickAt(ns::Point global);
    void type(std::string_view text);
    void pressKey(const char* name);

private:
    void startProgram();
    void endProgram();

    // The program without its delegate (tests make their own): outlives
    // what the tests' own fixtures hold, which may need it as it goes.
    std::unique_ptr<quillane::QuillaneProcess> process_;
};

} // namespace test
