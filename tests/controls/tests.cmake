# The controls' handlers in the real windows, on devices that note what they are asked.
vidmora_test(controls_test
  SOURCES controls_always_on_top_test.cpp controls_camera_count_test.cpp controls_hide_window_test.cpp
          controls_source_buttons_test.cpp
  LINKS vidmora_test_windows)
