// frmMenu: the owner of the popup menus.
#include "editor/editing/frmmenu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/editing/roles.h"
#include "editor/ladderview/frm16x12.h"

namespace {

// The small pictures of the four input modes: a latch is a closed square, a
// push button an open one; A with a bar on top, B below.
QIcon InputModeIcon(int mode) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(Qt::black);
  const bool latch = mode <= 2;
  const bool a = mode == 1 || mode == 3;
  if (latch) g.fillRect(4, 4, 8, 8, Qt::darkGray);
  g.drawRect(4, 4, 8, 8);
  g.drawLine(2, a ? 2 : 13, 13, a ? 2 : 13);
  return QIcon(p);
}

}  // namespace

frmMenu::frmMenu(Editor& ed, std::function<frm16x12*()> ladder, std::function<void(const QString&)> mainItem,
                 QWidget* parent)
    : QWidget(parent), ed_(ed), ladder_(std::move(ladder)), mainItem_(std::move(mainItem)) {
  setObjectName(QStringLiteral("frmMenu"));
  setWindowTitle(QStringLiteral("Menu"));
  hide();
  Form_Load();
}

QMenu* frmMenu::AddMenu(const QString& name, const QString& caption) {
  auto* m = new QMenu(caption, this);
  m->setObjectName(name);
  menus_.insert(name, m);
  return m;
}

QAction* frmMenu::AddItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> click) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  items_.insert(name, a);
  if (click) connect(a, &QAction::triggered, this, [click = std::move(click)] { click(); });
  return a;
}

void frmMenu::Form_Load() {
  ApplyUiFont(ed_, this);
  auto targets = [this] { return ed_.roles.popupTargets; };
  auto ladder = [this](void (frm16x12::*f)()) {
    return [this, f] {
      if (frm16x12* w = ladder_ ? ladder_() : nullptr) (w->*f)();
    };
  };

  // HMI: the I/O test panel's inputs and outputs.
  QMenu* hmi = AddMenu(QStringLiteral("mnuHmi"), QStringLiteral("HMI"));
  const char* sizes[] = {"8", "16", "24", "32", "64", "128", "192", "256"};
  QMenu* input = hmi->addMenu(QStringLiteral("Input"));
  input->setObjectName(QStringLiteral("mnuHmiInput"));
  QMenu* output = hmi->addMenu(QStringLiteral("Output"));
  output->setObjectName(QStringLiteral("mnuHmiOutput"));
  for (const char* n : sizes) {
    AddItem(input, QStringLiteral("mnuHmiInput") + QLatin1String(n), QLatin1String(n));
    AddItem(output, QStringLiteral("mnuHmiOutput") + QLatin1String(n), QLatin1String(n));
  }
  QMenu* mode = hmi->addMenu(QStringLiteral("Input Mode"));
  mode->setObjectName(QStringLiteral("mnuHmiInputMode"));
  menus_.insert(QStringLiteral("mnuHmiInputMode"), mode);
  AddItem(mode, QStringLiteral("mnuHmiCoilXName"), QString());
  mode->addSeparator()->setObjectName(QStringLiteral("mnuHmiInputBar1"));
  const QStringList modeNames = {QStringLiteral("mnuHmiInputNonForce"), QStringLiteral("mnuHmiInputLA"),
                                 QStringLiteral("mnuHmiInputLB"), QStringLiteral("mnuHmiInputPA"),
                                 QStringLiteral("mnuHmiInputPB")};
  const QStringList modeCaptions = {QStringLiteral(" ") + GetResText(kTextExternal), QStringLiteral(" Latch A"),
                                    QStringLiteral(" Latch B"), QStringLiteral(" Push A"), QStringLiteral(" Push B")};
  for (int i = 0; i < modeNames.size(); ++i) {
    QAction* a = AddItem(mode, modeNames[i], modeCaptions[i], [targets, i] {
      if (PopupMenuTargets* t = targets()) t->SetIoPanelInputMode(static_cast<int16_t>(i));
    });
    if (i > 0) a->setIcon(InputModeIcon(i));
  }
  QMenu* forceIn = hmi->addMenu(QStringLiteral("Force Input"));
  forceIn->setObjectName(QStringLiteral("mnuHmiForceInput"));
  AddItem(forceIn, QStringLiteral("mnuHmiEnableCoilX"), QStringLiteral("Enable Coil X"), [targets] {
    if (PopupMenuTargets* t = targets()) t->EnableIoPanelInputForce();
  });
  QMenu* forceOut = hmi->addMenu(QStringLiteral("Force Output"));
  forceOut->setObjectName(QStringLiteral("mnuHmiForceOutput"));
  AddItem(forceOut, QStringLiteral("mnuHmiCoilYName"), QStringLiteral("Coil Y"));
  forceOut->addSeparator()->setObjectName(QStringLiteral("mnuHmiCoilYBar1"));
  AddItem(forceOut, QStringLiteral("mnuHmiEnableCoilY"), QStringLiteral("Enable Coil Y"), [targets] {
    if (PopupMenuTargets* t = targets()) t->EnableIoPanelOutputForce();
  });
  AddItem(forceOut, QStringLiteral("mnuHmiDisableCoilY"), QStringLiteral("Disable Coil Y"), [targets] {
    if (PopupMenuTargets* t = targets()) t->DisableIoPanelOutputForce();
  });

  // Page: the ladder window's page tabs.
  QMenu* page = AddMenu(QStringLiteral("mnuPage"), QStringLiteral("Page"));
  AddItem(page, QStringLiteral("mnuPageAdd"), GetResText(kTextSetLabel), ladder(&frm16x12::mnuPageAdd_Click));
  AddItem(page, QStringLiteral("mnuPageRemove"), GetResText(kTextDeleteLabel), ladder(&frm16x12::mnuPageRemove_Click));
  AddItem(page, QStringLiteral("mnuPageRename"), GetResText(kTextRenameLabel) + QStringLiteral("..."),
          ladder(&frm16x12::mnuPageRename_Click));
  AddItem(page, QStringLiteral("mnuPageDelCmt"), GetResText(kTextDeleteNetComment), ladder(&frm16x12::mnuPageDelCmt_Click));

  // Num System: the main window's number-system items.
  QMenu* numSys = AddMenu(QStringLiteral("mnuNumSys2"), QStringLiteral("Num System"));
  AddItem(numSys, QStringLiteral("mnuNumSys2_10"), GetResText(kTextDec), [this] {
    if (mainItem_) mainItem_(QStringLiteral("mnuNumSys10"));
  });
  AddItem(numSys, QStringLiteral("mnuNumSys2_16"), GetResText(kTextHex), [this] {
    if (mainItem_) mainItem_(QStringLiteral("mnuNumSys16"));
  });

  // The resource list and the cross reference.
  QMenu* rl = AddMenu(QStringLiteral("mnuRL_Edit"), QStringLiteral("Edit of Resource List"));
  AddItem(rl, QStringLiteral("mnuRL_Save"), GetResText(kTextSaveItem), [targets] {
    if (PopupMenuTargets* t = targets()) t->SaveResourceList();
  });
  // The list prints through the print windows: these two stay hidden.
  AddItem(rl, QStringLiteral("mnuRL_PrintPreview"), QStringLiteral("Print Preview"))->setVisible(false);
  AddItem(rl, QStringLiteral("mnuRL_Print"), QStringLiteral("Print"))->setVisible(false);
  QMenu* cr = AddMenu(QStringLiteral("mnuCR_Edit"), QStringLiteral("Edit of Cross Ref"));
  using Target = void (PopupMenuTargets::*)();
  auto forward = [targets](Target f) {
    return [targets, f] {
      if (PopupMenuTargets* t = targets()) (t->*f)();
    };
  };
  AddItem(cr, QStringLiteral("mnuCR_Goto"), GetResText(kTextFindRow), forward(&PopupMenuTargets::GoToSelectedReference));
  AddItem(cr, QStringLiteral("mnuCR_Save"), GetResText(kTextSaveItem), forward(&PopupMenuTargets::SaveCrossReference));
  AddItem(cr, QStringLiteral("mnuCR_PrintPreview"), GetResText(kTextPrintPreview),
          forward(&PopupMenuTargets::PreviewCrossReference));
  AddItem(cr, QStringLiteral("mnuCR_Print"), GetResText(kTextPrintMenu), forward(&PopupMenuTargets::PrintCrossReference));

  // SFC: the chart editor.
  QMenu* sfc = AddMenu(QStringLiteral("mnuSfc"), QStringLiteral("SFC"));
  // Open and Save of the chart file stay hidden.
  AddItem(sfc, QStringLiteral("mnuSfcOpen"), QStringLiteral("Open"), forward(&PopupMenuTargets::OpenSfcFile))
      ->setVisible(false);
  AddItem(sfc, QStringLiteral("mnuSfcSave"), QStringLiteral("Save"), forward(&PopupMenuTargets::SaveSfcFile))
      ->setVisible(false);
  AddItem(sfc, QStringLiteral("mnuSfcInsertRow"), GetResText(kTextInsertRowCtrlDown),
          forward(&PopupMenuTargets::InsertSfcChartRow));
  AddItem(sfc, QStringLiteral("mnuSfcInsertCol"), GetResText(kTextInsertColumnCtrlRight),
          forward(&PopupMenuTargets::InsertSfcChartColumn));
  sfc->addSeparator()->setObjectName(QStringLiteral("mnuSfcBar1"));
  AddItem(sfc, QStringLiteral("mnuSfcPrintPreview"), GetResText(kTextPrintPreview),
          forward(&PopupMenuTargets::PreviewSfcPrint));
  AddItem(sfc, QStringLiteral("mnuSfcPrint"), GetResText(kTextPrintMenu), forward(&PopupMenuTargets::PrintSfc));
}
