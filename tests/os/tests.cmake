vidmora_test(native_path_test PLAIN SOURCES native_path_test.cpp LINKS vidmora_os GTest::gtest_main)
vidmora_test(hotkey_keys_test PLAIN SOURCES hotkey_keys_test.cpp LINKS vidmora_os GTest::gtest_main)
vidmora_test(hotkey_platform_test PLAIN SOURCES hotkey_platform_test.cpp LINKS vidmora_os_desktop GTest::gtest_main)
# The desktop's shell and the file services, logging what fails.
vidmora_test(os_test SOURCES desktop_shell_test.cpp file_failures_log_test.cpp LINKS vidmora_test_files vidmora_os)
# Global hotkeys on the real X server, delivered to a label of the windowing layer.
vidmora_test(hotkey_service_x11_test SOURCES hotkey_service_x11_test.cpp LINKS vidmora_test_windows)
