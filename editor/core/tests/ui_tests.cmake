# Start-up logic without windows, and the core's windows driven offscreen.
kelvo_add_test(core_startup_tests
  SOURCES startup_test.cpp recording_forward.h
  LIBS editor_core)
kelvo_add_test(core_ui_tests
  SOURCES startup_ui_test.cpp recording_forward.h
  LIBS editor_core_ui Qt6::Test)
