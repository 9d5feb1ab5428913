vidmora_test(jpeg_decoder_test SOURCES jpeg_decoder_test.cpp LINKS vidmora_windowing vidmora_app GTest::gtest_main)
# Qt widgets built from the window descriptions: events, property writes, tables.
vidmora_test(windowing_test SOURCES events_test.cpp property_writes_test.cpp window_tables_test.cpp
  LINKS vidmora_test_windows)
# The windows on a real X server with a window manager: frames, stacking, hiding, the hotkey.
vidmora_test(windowing_x11_test SOURCES windowing_x11_test.cpp controls_window_x11_test.cpp hotkey_hide_x11_test.cpp
  LINKS vidmora_test_windows vidmora_test_program)
