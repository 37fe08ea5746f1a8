# The main window itself.
add_library(editor_mainwindow_ui STATIC
  frmmain.cpp frmmain.h
  toolicons.cpp toolicons.h
)
target_link_libraries(editor_mainwindow_ui PUBLIC editor_mainwindow editor_core_ui editor_comm editor_ladderview_ui Qt6::Widgets)
# The project files answer the document calls frmMain inherits.
target_link_libraries(editor_mainwindow_ui PUBLIC editor_files editor_translate_ui editor_editing)
