#pragma once
// A fresh simulated desktop and virtual clock for each test, with helpers
// to furnish it.

#include "platform/sim/Desktop.h"

#include <gtest/gtest.h>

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
    void SetUp() override;
    void TearDown() override;

    sim::Desktop& desk() { return sim::Desktop::current(); }

    // A display with a menu bar of the default height.
    sim::DisplayID addDisplay(const ns::Rect& globalFrame, bool main = false);
    sim::Pid addApp(const std::string& name, const std::string& bundleId = {});
    sim::WindowNumber addWindow(sim::Pid owner, const std::string& title, const ns::Rect& globalFrame);
    sim::WindowNumber addWindow(sim::Pid owner, sim::WindowSpec spec);
};

} // namespace test
