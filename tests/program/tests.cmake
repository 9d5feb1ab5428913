# The built program itself, started as its users start it.
vidmora_test(program_test PROGRAM SOURCES termination_test.cpp loop_recording_program_test.cpp
  ignored_settings_program_test.cpp session_settings_program_test.cpp time_stamp_program_test.cpp
  LINKS vidmora_test_program)
vidmora_test(program_x11_test PROGRAM
  SOURCES crash_recovery_x11_test.cpp end_to_end_x11_test.cpp single_instance_x11_test.cpp
    session_resume_x11_test.cpp frozen_camera_x11_test.cpp
  LINKS vidmora_test_program)
# The program on the emulated webcams: the emulator is preloaded into it.
target_compile_definitions(program_x11_test PRIVATE EMULATED_WEBCAMS_LIBRARY="$<TARGET_FILE:emulated-webcams>")
add_dependencies(program_x11_test emulated-webcams)
