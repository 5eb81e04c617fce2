#pragma once

#include <optional>

namespace zarn::test {

// The device pixel ratio the run was registered for (--ratio=R on the test
// program's command line, given by tests/*/CMakeLists.txt beside its
// QT_SCALE_FACTOR), so that a scale lost on the way fails the case instead of
// running it at 1. Nothing when the program runs without it, by hand.
std::optional<double> registeredRatio();

} // namespace zarn::test
