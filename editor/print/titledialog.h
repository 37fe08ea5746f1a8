// The title page dialog: edits the project's title texts (Edit Title
// Page), and holds the fields the title page printout shows.
#pragma once

#include <QDialog>
#include <array>

#include "editor/print/titlepage.h"

struct Editor;
class QLineEdit;
class QPushButton;

class frmPrintTitle : public QDialog {
  Q_OBJECT
 public:
  frmPrintTitle(Editor& ed, QWidget* parent = nullptr);

  // Project name, version, engineer, department, company, customer,
  // application (the order of the title texts).
  std::array<QLineEdit*, 7> txtFields{};
  QLineEdit* txtFileName = nullptr;
  std::array<QLineEdit*, 6> txtPgmConcept{};
  QLineEdit* txtYear = nullptr;
  QLineEdit* txtMonth = nullptr;
  QLineEdit* txtDay = nullptr;
  QPushButton* cbOk = nullptr;
  QPushButton* cbCancelPrint = nullptr;

  // The boxes anew from the project's texts, its file name and today.
  void LoadFields();
  // What the boxes hold now, as the printout shows it.
  TitlePageFields Fields() const;
  void cbOk_Click();

 private:
  Editor& ed_;
};
