#include "editor/core/submain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "editor/core/editor.h"
#include "editor/core/roles.h"
#include "editor/core/frmdevice.h"
#include "editor/core/frmsplash.h"
#include "editor/core/frmsysinfo.h"
#include "editor/core/ladder.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/core/uifont.h"
#include "editor/core/workstate.h"
#include "platform/ansicodec.h"

QString CommandLineOf(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

QWidget* SubMain(Editor& ed, const StartupEnv& env) {
  // Feature switches, package options, the text-override file.
  SetFeatureSwitches(ed);
  if (DocumentHost* d = ed.roles.documents) d->ResetPackageFlags();
  InitTextIni();

  // The interface fonts.
  const QStringList fonts = env.screenFonts ? *env.screenFonts : ScreenFonts();
  if (!CheckFonts(ed, fonts)) return nullptr;
  RegisterFontSubstitutes();

  // Option defaults, the help file and the global state.
  ed.opt.blnOptCompareContact = true;
  ed.opt.intOptTimerSplit = -1;
  ed.start.strHelpFile = HelpFilePath();
  InitGlobals(ed);

  // System facts, language, layout constants.
  LoadOSInfo(ed);
  ed.start.lngUiLcid = GetUiLcid();
  ansi::SetCurrent(ansi::CodePageForLcid(ed.start.lngUiLcid));
  int screenWidth = env.screenWidthPixels;
  if (screenWidth <= 0 && QGuiApplication::primaryScreen())
    screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  SetLayoutConstants(ed, screenWidth);

  // The main window.
  if (!env.createMainWindow) return nullptr;
  QWidget* main = env.createMainWindow(ed);
  if (!main) return nullptr;
  main->show();

  // A project named on the command line. A path that is empty once
  // trimmed names no file and starts like an empty command line.
  const QString path = env.commandLine.isEmpty() ? QString() : CommandLinePath(ed, env.commandLine);
  if (!path.isEmpty()) {
    if (DocumentHost* d = ed.roles.documents) d->OpenRecentFile(path);
    if (MainWindowHost* w = ed.roles.mainWindow) w->LayOutLadderScrollBars();
    return main;
  }

  // No project: splash, hidden ladder window, defaults, version check.
  frmSplash* splash = ShowSplash(ed, main);
  if (MainWindowHost* w = ed.roles.mainWindow) w->LoadLadderWindowHidden(ed.start.intLadderWindowState);
  ResetAreaDefaults(ed);
  if (LabelPages* p = ed.roles.labelPages) p->ResetPageTabs();
  if (!IsWin95(ed)) {
    ed.work.blnNewVersion = false;
    if (VersionWindow* v = ed.roles.versionWindow) {
      v->CheckForNewVersion();
      if (ed.work.blnNewVersion)
        v->ShowNewVersion();
      else
        v->CloseVersionWindow();
    }
  }

  // The first start, with no model ever chosen: ask for one once the splash
  // window has gone.
  if (env.askModelOnFirstRun && ed.model.lngPlcType == 0) {
    QPointer<QWidget> guard(main);
    Editor* edp = &ed;
    QObject::connect(splash, &QObject::destroyed, qApp, [guard, edp] {
      QTimer::singleShot(0, qApp, [guard, edp] {
        if (guard && edp->model.lngPlcType == 0) ShowPlcTypeDialog(*edp, guard);
      });
    });
  }
  return main;
}
