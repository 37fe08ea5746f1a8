// The hot-key help window of the Help menu: the keyboard reference read from
// the hot-key help file beside the program, or the built-in reference when
// that file gives nothing. One window at a time; Escape closes it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
struct Editor;

class frmHelp : public QDialog {
  Q_OBJECT
 public:
  explicit frmHelp(Editor& ed, QWidget* parent = nullptr);
  ~frmHelp() override;

  QPlainTextEdit* txtHelp;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title from the tables (at load and on a language switch).
  void ApplyTexts();
  Editor& ed_;
};

// The Help menu's hot-key item: gives the open window the focus, or loads
// and shows it modeless. Returns the window.
frmHelp* ShowHotKeyHelp(Editor& ed, QWidget* parent);
