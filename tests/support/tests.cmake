# What the tests share, in tiers: a test links the tier of what it exercises, so that a change in
# capture relinks only the tests that capture.

# Files on disk, AVI chunks, ffprobe, captured log lines, waiting on a condition, and the main()
# that gives a test program its QApplication.
add_library(vidmora_test_files STATIC
  support/avi_chunks.h support/avi_chunks.cpp support/ffprobe.h support/ffprobe.cpp support/file_checks.h support/file_checks.cpp
  support/log_capture.h support/log_capture.cpp support/unwritable_folder.h support/unwritable_folder.cpp
  support/before_tests.h support/before_tests.cpp support/gtest_qt_main.cpp)
target_link_libraries(vidmora_test_files PUBLIC vidmora_test_code Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
# Tests give each program a temporary home; one GStreamer plugin registry for all of them spares
# every test a rescan of the plugins.
target_compile_definitions(vidmora_test_files PRIVATE
  VIDMORA_TEST_GST_REGISTRY="${CMAKE_BINARY_DIR}/gstreamer-registry.bin")

# The program's two windows on real widgets, with recording devices in place of cameras.
add_library(vidmora_test_windows STATIC
  support/test_system.h support/test_system.cpp support/dialog_answers.h support/dialog_answers.cpp)
target_link_libraries(vidmora_test_windows PUBLIC vidmora_test_files vidmora_app vidmora_windowing vidmora_os Qt6::Test)

# Real capture: synthetic cameras, and the USB webcams of tests/emulator through the real v4l2src.
add_library(vidmora_test_capture STATIC
  support/capture_fixture.h support/synthetic_engine.h support/recording_progress.h support/recording_progress.cpp
  support/emulated_webcams.h support/emulated_webcams.cpp)
target_link_libraries(vidmora_test_capture PUBLIC vidmora_test_windows vidmora_capture)
target_compile_definitions(vidmora_test_capture PRIVATE EMULATED_WEBCAMS_LIBRARY="$<TARGET_FILE:emulated-webcams>")
add_dependencies(vidmora_test_capture emulated-webcams)

# The program as its users run it, on the X server: its process, its windows, keys sent to it.
add_library(vidmora_test_program STATIC
  support/program_process.h support/window_manager_sync.h support/window_manager_sync.cpp support/x_keyboard.h support/x_keyboard.cpp
  support/x_window_properties.h support/x_window_properties.cpp support/program_windows.h support/program_windows.cpp)
target_link_libraries(vidmora_test_program PUBLIC vidmora_test_files vidmora_storage X11::X11)

foreach(tier vidmora_test_files vidmora_test_windows vidmora_test_capture vidmora_test_program)
  target_precompile_headers(${tier} REUSE_FROM vidmora_test_pch)
  set_target_properties(${tier} PROPERTIES UNITY_BUILD ON)
endforeach()
