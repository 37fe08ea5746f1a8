// frmRomConvert, the ROM image splitter: the user chooses a 64 KB image and
// writes its even and odd halves beside it (".evn" and ".odd"). The ladder
// view opens it modally on Ctrl+Shift+Alt+C.
#pragma once

#include <QDialog>

#include "editor/ladderview/roles.h"

#include "editor/mainwindow/romsplit.h"

class QLabel;
class QPushButton;
struct Editor;

class frmRomConvert : public QDialog {
  Q_OBJECT
 public:
  explicit frmRomConvert(Editor& ed, QWidget* parent = nullptr);

  QPushButton* cbFindFile;
  QPushButton* cbConvert;
  QPushButton* cbCancel;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* lblInputFileName;
  QLabel* lblEven;
  QLabel* lblOdd;

 public slots:
  void cbFindFile_Click();
  void cbConvert_Click();
  void cbCancel_Click();

 private:
  void ShowPaths();

  Editor& ed_;
  RomSplitState state_;
};

// Ctrl+Shift+Alt+C of the ladder view: the splitter, modal.
void ShowRomConvert(Editor& ed, QWidget* parent);

// The ROM image splitter as the main window answers the ladder view's key
// (ed.roles.romSplitter).
class MainShortcutWindows : public RomSplitterWindow {
 public:
  MainShortcutWindows(Editor& ed, QWidget* parent) : ed_(ed), parent_(parent) {}
  void ShowRomSplitter() override;

 private:
  Editor& ed_;
  QWidget* parent_;
};
