// SubMain, the editor's start procedure: it prepares the shared state,
// checks the interface fonts, creates and shows the main window, and then
// opens the project named on the command line or shows the splash window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
struct Editor;

struct StartupEnv {
  // The installed font families; nullopt asks the system.
  std::optional<QStringList> screenFonts;
  // The whole argument text of the program (empty: no project named).
  QString commandLine;
  // Creates the main window; its load applies the saved PLC model, builds
  // the instruction tables and hooks the window. Required.
  std::function<QWidget*(Editor&)> createMainWindow;
  // Screen width in pixels; 0 takes the primary screen's.
  int screenWidthPixels = 0;
  // Show the PLC model dialog after start-up when no model was ever chosen.
  bool askModelOnFirstRun = true;
};

// Runs the start procedure. Gives the main window, shown, or nullptr when a
// required font is missing (the program then ends).
QWidget* SubMain(Editor& ed, const StartupEnv& env);

// The whole argument text of the program from its arguments (argv[1..]
// joined by blanks).
QString CommandLineOf(const QStringList& arguments);
