/*
 * Lists the double-byte characters of the current code page and lets the user change the font they
 * are drawn in. The constructor fills the list once; after that Command1_Click only swaps the
 * list's font, and resizeEvent keeps the list below the button strip. Each ShowCharacterViewer
 * call opens another independent window.
 */
#include "editor/core/frmshowchinese.h"

#include <QListWidget>
#include <QPushButton>

#include "editor/core/editor.h"
#include "editor/core/infowindows_logic.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

namespace {

// Room above the list for the button, in twips.
constexpr int kButtonArea = 600;

}  // namespace

frmShowChinese::frmShowChinese(Editor& ed, QWidget* parent) : QWidget(parent, Qt::Window), ed_(ed) {
  setObjectName(QStringLiteral("frmShowChinese"));
  setAttribute(Qt::WA_DeleteOnClose);

  Command1 = new QPushButton(this);
  Command1->setObjectName(QStringLiteral("Command1"));
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  // Lets the view measure one item instead of all 2048 lines.
  List1->setUniformItemSizes(true);
  connect(Command1, &QPushButton::clicked, this, &frmShowChinese::Command1_Click);

  // Load.
  Command1->setFont(MakeFont(ed_.start.strUiFontName, FontSizeOfText(kTextButtonFontSize)));
  Command1->setText(GetResText(kTextFontSelection));
  setWindowTitle(GetResText(kTextFontSelection));
  List1->setFont(MakeFont(ed_.start.strMonoFontName, 12));
  List1->clear();
  List1->addItems(CharacterTableLines(ansi::Current()));

  Command1->setGeometry(twips::ToPixels(120), twips::ToPixels(90), twips::ToPixels(1800), twips::ToPixels(420));
  resize(640, 480);
}

void frmShowChinese::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A minimised window has no useful size, so the list keeps its last geometry.
  if (isMinimized()) return;
  const int top = twips::ToPixels(kButtonArea);
  // A window lower than the button strip gives the list height 0, not a negative one.
  List1->setGeometry(0, top, width(), qMax(0, height() - top));
}

void frmShowChinese::Command1_Click() {
  dialogs::FontChoice current;
  const QFont f = List1->font();
  current.name = f.family();
  // pointSizeF is -1 for a font sized in pixels; the dialog then starts at 12.
  current.size = f.pointSizeF() > 0 ? f.pointSizeF() : 12;
  current.bold = f.bold();
  current.italic = f.italic();
  const std::optional<dialogs::FontChoice> chosen = dialogs::Current().ChooseFont(current);
  if (!chosen) return;  // cancelled
  QFont nf = List1->font();
  nf.setFamily(chosen->name);
  // A returned size of 0 or less keeps the present one.
  if (chosen->size > 0) nf.setPointSizeF(chosen->size);
  nf.setBold(chosen->bold);
  nf.setItalic(chosen->italic);
  List1->setFont(nf);
}

frmShowChinese* ShowCharacterViewer(Editor& ed, QWidget* parent) {
  auto* w = new frmShowChinese(ed, parent);
  w->show();
  return w;
}
