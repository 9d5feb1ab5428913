# The real v4l2src on the USB webcams of tests/emulator, each suite with the faults it declares.
file(GLOB sources RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
vidmora_test(emulated_webcams_test SOURCES ${sources} LINKS vidmora_test_capture)
