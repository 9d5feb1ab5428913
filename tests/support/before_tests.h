#pragma once
#include <functional>

namespace vidmora::test {

// A step a test program takes once GoogleTest has read its command line, before the QApplication
// and the tests start. Registered before main() (returns true, for a namespace-scope constant);
// main() takes the steps in the order they were registered.
bool BeforeTests(std::function<void()> step);
void TakeStepsBeforeTests();

}  // namespace vidmora::test
