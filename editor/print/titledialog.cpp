// The title page dialog.
#include "editor/print/titledialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"

// Builds all boxes first and fills them last, because LoadFields writes to each of them. The
// widgets belong to the dialog through their Qt parent; the editor is kept by reference and must
// outlive the dialog.
frmPrintTitle::frmPrintTitle(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmPrintTitle"));
  setWindowTitle(GetResText(kTextEditTitlePage));
  auto* grid = new QGridLayout(this);
  // Captions of the seven fields, in the order of the title texts, with
  // the file name after the project name.
  const int captions[7] = {8371, 8373, 8374, 8375, 8376, 8377, 8378};
  const int tips[7] = {2027, 2026, 2024, 2021, 2022, 2023, 2025};
  int row = 0;
  // Captures row by reference, so each call moves the next field one line down. The box spans
  // columns 1 to 6, the width that the three date pairs need.
  auto addField = [&](int caption, QLineEdit* box) {
    grid->addWidget(new QLabel(GetResText(caption), this), row, 0);
    grid->addWidget(box, row, 1, 1, 6);
    ++row;
  };
  // Each text keeps to the 32 byte columns the project file holds.
  auto limited = [this](QLineEdit* box) {
    // textEdited fires for typing but not for setText, so the correction below does not call this
    // again. For the same reason texts put in by LoadFields are not cut here, but when
    // StoreTitleTexts runs.
    connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
      const QString cut = CutTitleText(text);
      // Writes back only when something was cut, since setText moves the cursor to the end.
      if (cut != text) box->setText(cut);
    });
    return box;
  };
  for (int i = 0; i < 7; ++i) {
    txtFields[size_t(i)] = limited(new QLineEdit(this));
    txtFields[size_t(i)]->setToolTip(GetResText(tips[i]));
  }
  txtFileName = new QLineEdit(this);
  addField(captions[0], txtFields[0]);
  addField(kTextFileName, txtFileName);
  for (int i = 1; i < 7; ++i) addField(captions[i], txtFields[size_t(i)]);
  grid->addWidget(new QLabel(GetResText(kTextSummary), this), row, 0);
  // The six summary lines share the one caption beside the first of them.
  for (int i = 0; i < 6; ++i) {
    txtPgmConcept[size_t(i)] = limited(new QLineEdit(this));
    txtPgmConcept[size_t(i)]->setToolTip(GetResText(kTextDescribeProgram));
    grid->addWidget(txtPgmConcept[size_t(i)], row++, 1, 1, 6);
  }
  grid->addWidget(new QLabel(GetResText(kTextDate), this), row, 0);
  txtYear = new QLineEdit(this);
  txtMonth = new QLineEdit(this);
  txtDay = new QLineEdit(this);
  const int dateCaptions[3] = {8381, 8382, 8383};
  QLineEdit* date[3] = {txtYear, txtMonth, txtDay};
  for (int i = 0; i < 3; ++i) {
    date[i]->setEnabled(false);  // the date is shown, not edited
    // Boxes go to columns 1, 3 and 5, each with its caption to the right in 2, 4 and 6.
    grid->addWidget(date[i], row, 1 + 2 * i);
    grid->addWidget(new QLabel(GetResText(dateCaptions[i]), this), row, 2 + 2 * i);
  }
  ++row;
  auto* buttons = new QHBoxLayout;
  cbOk = new QPushButton(GetResText(kTextOk), this);
  cbCancelPrint = new QPushButton(GetResText(kTextCancel), this);
  cbOk->setDefault(true);
  buttons->addWidget(cbOk);
  buttons->addWidget(cbCancelPrint);
  grid->addLayout(buttons, row, 0, 1, 7);
  setTabOrder(cbOk, cbCancelPrint);
  ApplyUiFont(ed_, this);
  connect(cbOk, &QPushButton::clicked, this, [this] { cbOk_Click(); });
  // Cancel closes without storing, so the project keeps its old texts.
  connect(cbCancelPrint, &QPushButton::clicked, this, &QDialog::reject);
  LoadFields();
}

// Overwrites whatever was typed and not yet stored.
void frmPrintTitle::LoadFields() {
  const TitlePageFields f = LoadTitleFields(ed_);
  for (int i = 0; i < 7; ++i) txtFields[size_t(i)]->setText(f.texts[size_t(i)]);
  // Texts 0 to 6 are the single lines; the summary follows them from kPrintTitleConcept0 on, and
  // Fields uses the same split.
  for (int i = 0; i < 6; ++i) txtPgmConcept[size_t(i)]->setText(f.texts[size_t(kPrintTitleConcept0 + i)]);
  txtFileName->setText(f.fileName);
  txtYear->setText(f.year);
  txtMonth->setText(f.month);
  txtDay->setText(f.day);
}

// Reads the boxes, not the project, so edits count before OK stores them.
TitlePageFields frmPrintTitle::Fields() const {
  TitlePageFields f;
  for (int i = 0; i < 7; ++i) f.texts[size_t(i)] = txtFields[size_t(i)]->text();
  for (int i = 0; i < 6; ++i) f.texts[size_t(kPrintTitleConcept0 + i)] = txtPgmConcept[size_t(i)]->text();
  f.fileName = txtFileName->text();
  f.year = txtYear->text();
  f.month = txtMonth->text();
  f.day = txtDay->text();
  return f;
}

void frmPrintTitle::cbOk_Click() {
  // Stored before accept, so the project already has the new texts when the dialog's caller goes
  // on.
  StoreTitleTexts(ed_, Fields());
  accept();
}
