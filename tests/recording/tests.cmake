# Recording and snapshot names and folders, and what loop recording keeps: no display.
vidmora_test(recording_names_test PLAIN SOURCES recording_names_test.cpp recording_retention_test.cpp
  LINKS vidmora_recording vidmora_os GTest::gtest_main)
# The recording and snapshot handlers in the real windows, on devices that note what they are asked.
vidmora_test(recording_handlers_test SOURCES recording_handlers_test.cpp snapshot_handler_test.cpp
  LINKS vidmora_test_windows)
