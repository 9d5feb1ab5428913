// Test entry: one QApplication for the whole test program, then GoogleTest.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/before_tests.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery at build time) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  vidmora::test::TakeStepsBeforeTests();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Programs the tests start keep their lock and their state in the test's temporary home, apart
  // from a Vidmora the user runs meanwhile in the session's folders.
  qunsetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_STATE_HOME");
  if (qEnvironmentVariableIsEmpty("GST_REGISTRY")) qputenv("GST_REGISTRY", VIDMORA_TEST_GST_REGISTRY);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
