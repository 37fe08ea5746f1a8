# Windows of the core: the start procedure, the model choice dialogs, the
# informational windows, the window hooks and the stand-in main window.
list(APPEND CORE_UI_SOURCES
  uifont.cpp uifont.h
  logo.cpp logo.h
  frmdevice.cpp frmdevice.h
  frmdevicechg.cpp frmdevicechg.h
  frmsysinfo.cpp frmsysinfo.h
  frmabout.cpp frmabout.h
  frmsplash.cpp frmsplash.h
  frmhelp.cpp frmhelp.h
  frmshowchinese.cpp frmshowchinese.h
  subclass.cpp subclass.h
  submain.cpp submain.h
  mainwindow_standin.cpp mainwindow_standin.h
)
