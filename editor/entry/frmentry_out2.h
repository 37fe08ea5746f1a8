// "YMS, Counter & Timer Edit": an OUT instruction in the cursor row's output
// cell: a bit device Y, M or S, or a timer or counter with its set value (a
// K constant or a D register), typed as one text ("T0 K10"). A live check
// colours the number box and puts the reason into its tooltip; OK checks
// the line "OUT " + text with the assembler before it writes.
#pragma once

#include "editor/core/ladder.h"
#include "editor/entry/entrydialog.h"

class QLineEdit;
class QPlainTextEdit;

class frmEntry_Out2 : public EntryDialogBase {
  Q_OBJECT
 public:
  explicit frmEntry_Out2(Editor& ed, QWidget* parent = nullptr);

  QPlainTextEdit* txtToolTip;

 public slots:
  void cmdOK_Click() override;
  void cmdReference_Click() override;
  void cboCompTypeNum_Change();
  void cboCompTypeNum_Click();
  // What the user typed into the number box (keys or an input method):
  // the box's text before the edit and after it.
  void cboCompTypeNum_KeyPress(const QString& before, const QString& typed);

 protected:
  void RestoreCell() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void CheckOutputText();
  // Makes a refused OK visible: the reason at the number box, the hint for
  // a timer or counter.
  void ShowRefusal();
  bool blnOkEnabled_ = true;
  QString strLoadedText_;
  QString boxBefore_, boxNow_;  // the number box's text before and after its last change
};
