# The two windows as the program describes them, its start and its end.
vidmora_test(app_test SOURCES startup_test.cpp window_vocabulary_test.cpp control_names_test.cpp session_test.cpp
  LINKS vidmora_test_windows)
