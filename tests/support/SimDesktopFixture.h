#pragma once
// A fresh simulated desktop and virtual clock for each test, with the
// program's application object on it and helpers to furnish it.

#include "platform/appkit/Application.h"
#include "platform/sim/Desktop.h"

#include <gtest/gtest.h>

#include <memory>

#include <ostream>
#include <string>

namespace ns {
// Readable failures for geometry values.
inline void PrintTo(const Point& p, std::ostream* os) { *os << stringFromPoint(p); }
inline void PrintTo(const Size& s, std::ostream* os) { *os << stringFromSize(s); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << stringFromRect(r); }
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

private:
    void endProgram();

    // Outlives what the tests' own fixtures hold, which may need it as it
    // goes.
    std::unique_ptr<ns::Application> application_;
};

} // namespace test
