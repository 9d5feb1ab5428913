vidmora_test(frame_slots_test PLAIN SOURCES frame_slots_test.cpp LINKS vidmora_frame_slots GTest::gtest_main)
# Finding cameras, their identities, microphones and modes.
vidmora_test(cameras_test SOURCES camera_identity_test.cpp camera_microphone_test.cpp capture_modes_test.cpp
  LINKS vidmora_test_capture)
# Previews, recordings, snapshots and their failures on synthetic cameras, in the real windows.
vidmora_test(capture_test
  SOURCES capture_device_test.cpp capture_failures_test.cpp capture_program_test.cpp capture_recording_test.cpp
          snapshot_failures_test.cpp snapshot_files_test.cpp log_file_test.cpp recording_rotation_test.cpp
          controls_camera_count_camera_test.cpp crash_repair_test.cpp recording_cleaner_test.cpp
          resumed_file_name_test.cpp capture_file_ends_test.cpp disk_forecast_log_test.cpp time_stamp_test.cpp
  LINKS vidmora_test_capture)
# Loop recording on a small disk of its own.
vidmora_test(loop_recording_tmpfs_test SOURCES loop_recording_tmpfs_test.cpp LINKS vidmora_test_capture)
vidmora_test(startup_before_cameras_x11_test SOURCES startup_before_cameras_x11_test.cpp LINKS vidmora_test_capture)
include(${CMAKE_CURRENT_LIST_DIR}/emulated/tests.cmake)
# The GStreamer holders and the bus observer; what each compression asks of a camera's format.
vidmora_test(capture_gst_test SOURCES capture_gst_test.cpp LINKS vidmora_capture_gst GTest::gtest_main)
vidmora_test(capture_compression_test SOURCES capture_compression_test.cpp LINKS vidmora_capture_recorder GTest::gtest_main)
