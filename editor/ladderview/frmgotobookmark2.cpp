// frmGotoBookmark2: the "Go to Label" window.
#include "editor/ladderview/frmgotobookmark2.h"

#include <QComboBox>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/ladderview/viewstate.h"

// Offers the ladder's page rows by name in a combo box and goes to the row of the one picked. The
// list is refilled on showing only when ed_.doc.blnPageTabsDirty is set, so the constructor sets
// it to get the first fill. Each item carries its row number, so equal names still lead to their
// own rows.
frmGotoBookmark2::frmGotoBookmark2(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmGotoBookmark2"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setGeometry(8, 8, 240, 24);
  setFixedSize(256, 40);
  // Form_Load: the first Activate fills the list.
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextGoLabel));
  ed_.doc.blnPageTabsDirty = true;
  connect(Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
}

void frmGotoBookmark2::showEvent(QShowEvent* event) {
  Form_Activate();
  QDialog::showEvent(event);
}

void frmGotoBookmark2::Form_Activate() {
  if (!ed_.doc.blnPageTabsDirty) return;
  ed_.doc.blnPageTabsDirty = false;
  // While this is set, Combo1_Click ignores calls, so refilling the list cannot trigger a jump.
  blnFilling_ = true;
  Combo1->clear();
  for (int16_t row : PageRowsOf(ed_))
    Combo1->addItem(CutName16(ed_.ladder.udtOcfCells[size_t(row)].operand), QVariant::fromValue<int>(row));
  // The last pick is restored only if the new list reaches that far; index 5 is dropped when 4
  // items remain.
  if (intLastIndex_ < Combo1->count()) Combo1->setCurrentIndex(intLastIndex_);
  blnFilling_ = false;
}

void frmGotoBookmark2::Combo1_Click(int index) {
  if (blnFilling_ || index < 0) return;
  intLastIndex_ = index;
  const int row = Combo1->itemData(index).toInt();
  hide();
  GotoRow(ed_, static_cast<int16_t>(row), 10);
  done(QDialog::Accepted);
}
