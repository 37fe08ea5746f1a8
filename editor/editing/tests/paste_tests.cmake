# Copy buffer, paste and drop; clipboard text; Tidy Net; row insert and
# delete in wrapped networks.
kelvo_add_test(paste_tests
  SOURCES pastefixture.h copybuffer_test.cpp clipboardtext_test.cpp tidynet_test.cpp wrappedrows_test.cpp
  LIBS editor_edit ladder_picture)

# The same commands through the main window's menu items, offscreen.
kelvo_add_test(paste_menu_tests
  SOURCES pastemenus_test.cpp
  LIBS editor_mainwindow_ui ladder_picture Qt6::Test)
