/*
 * Shows the program's instruction lines in an editable list and rebuilds the ladder from that list
 * when the window closes. Edits stay in List1 until then: List1_KeyDown and Text1_Enter change its
 * items and set changed_, and the program is not touched. The event filter routes keys, focus
 * changes and clicks on the mode panel to these methods. On closing, closeEvent asks QueryUnload,
 * which runs ConstructFromList and then ParseLadder, and an error in either keeps the window open.
 * blnInstListOpen in the shared view state is true from Form_Load until the window closes or is
 * destroyed.
 */
#include "editor/entry/frminstlist.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/instlist.h"
#include "editor/files/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {
constexpr int kFontPoints = 12;
constexpr int kHourglass = 11;
constexpr int kDefaultPointer = 0;

void MainPointer(Editor& ed, int pointer) {
  if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(static_cast<int16_t>(pointer));
}
}  // namespace

frmInstList::frmInstList(Editor& ed, QWidget* parent) : QWidget(parent, Qt::Window), ed_(ed) {
  setObjectName(QStringLiteral("frmInstList"));
  // Qt deletes the window after an accepted close, so it must be created with new and no pointer
  // to it may be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  // The edit box is a child of the viewport, so OpenEditor can place it with the coordinates that
  // visualItemRect returns.
  Text1 = new QLineEdit(List1->viewport());
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->hide();
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  for (size_t i = 0; i < Panels.size(); ++i) {
    Panels[i] = new QLabel(StatusBar1);
    Panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    StatusBar1->addWidget(Panels[i], 1);
  }
  Panels[1]->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(List1, 1);
  layout->addWidget(StatusBar1);
  List1->installEventFilter(this);
  Text1->installEventFilter(this);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
  resize(640, 480);
  // Comes last because it fills the list and sets texts on widgets that must exist by then.
  Form_Load();
}

frmInstList::~frmInstList() {
  // The child widgets die later, in the QWidget destructor, when the members of this class are
  // already gone. Without the filter and connections, an event from a dying child cannot reach
  // them.
  for (QObject* o : std::initializer_list<QObject*>{List1, Text1, Panels[1]}) {
    o->removeEventFilter(this);
    o->disconnect(this);
  }
  // Unload: the ladder view takes mouse presses again.
  ed_.view.blnInstListOpen = false;
}

void frmInstList::Form_Load() {
  ed_.view.blnInstListOpen = true;
  const QFont mono = MakeFont(ed_.start.strMonoFontName, kFontPoints);
  setFont(mono);
  List1->setFont(mono);
  Text1->setFont(mono);
  lineHeight_ = QFontMetrics(mono).height();
  FillInstList();
  overwrite_ = false;
  panelRow_ = 0;
  ApplyTexts();
  // Keeps the program lines as they were on opening. QueryUnload gives them to
  // RestoreInstListOpening if the user answers No after a rebuild.
  opening_.assign(ed_.prog.strILLines.begin(), ed_.prog.strILLines.end());
  rebuiltOnClose_ = false;
  lineEdit_ = false;
  changed_ = false;
}

QStringList frmInstList::ListLines() const {
  QStringList out;
  for (int i = 0; i < List1->count(); ++i) out << List1->item(i)->text();
  return out;
}

// Replaces the whole list with lines made from the program, so edits not yet constructed are lost,
// as are the selection and the scroll position.
void frmInstList::FillInstList() {
  List1->hide();
  List1->clear();
  List1->addItems(InstListLines(ed_));
  List1->show();
}

void frmInstList::RefillKeepingPosition() {
  const int top = List1->verticalScrollBar()->value();
  const int selected = List1->currentRow();
  FillInstList();
  // The refilled list may be shorter: with row 40 selected before and 30 lines now, no row is
  // selected. The scroll position is set after the selection because selecting a row can scroll
  // the list.
  if (selected >= 0 && selected < List1->count()) List1->setCurrentRow(selected);
  List1->verticalScrollBar()->setValue(top);
}

void frmInstList::UpdateRowPanel() {
  panelRow_ = List1->currentRow();
  ApplyTexts();
}

void frmInstList::ToggleEditMode() {
  overwrite_ = !overwrite_;
  ApplyTexts();
}

// Uses the stored panelRow_ and not the list's current row, so a language switch changes the words
// but not the number shown. The number counts from 0.
void frmInstList::ApplyTexts() {
  setWindowTitle(GetResText(kTextInstructionList));
  Panels[1]->setText(GetResText(overwrite_ ? kTextOverwrite : kTextInsert));
  Panels[2]->setText(GetResText(kTextRow) + QStringLiteral(": ") + QString::number(panelRow_));
}

void frmInstList::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

// Lays the edit box over the selected line, or at the top of the viewport when no line is
// selected.
void frmInstList::OpenEditor(const QString& text) {
  const int selected = List1->currentRow();
  int top = 0;
  if (selected >= 0) {
    const QRect r = List1->visualItemRect(List1->item(selected));
    top = r.top();
    (void)lineHeight_;
  }
  Text1->setGeometry(0, top, List1->viewport()->width(), Text1->sizeHint().height());
  Text1->setText(text);
  Text1->setCursorPosition(static_cast<int>(text.size()));
  // The box must be visible before it takes the focus: the list's focus-out handling closes the
  // window when no edit box is showing.
  Text1->show();
  Text1->setFocus();
}

void frmInstList::List1_DblClick() {
  if (List1->currentRow() < 0) return;
  // Makes Enter replace this line even in insert mode. editStart_ lets Text1_Enter recognise an
  // unchanged text and leave the list and changed_ alone.
  lineEdit_ = true;
  editStart_ = InstListEditText(List1->currentItem()->text());
  OpenEditor(editStart_);
}

// Returns true when the key is used up here; false lets the event filter and then the list go on
// with it. Keys with Shift, Ctrl or Alt are left to them.
bool frmInstList::List1_KeyDown(int key, Qt::KeyboardModifiers mods) {
  if (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (key) {
    case Qt::Key_Insert:
      ToggleEditMode();
      return true;
    case Qt::Key_Delete:
      if (List1->currentRow() >= 0) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete List1->takeItem(List1->currentRow());
        changed_ = true;
      }
      return true;
    case Qt::Key_Down:
      UpdateRowPanel();
      // Adds an empty line below the last one, so the Down key has a row to move to. In an empty
      // list the current row is -1 and the count less one is also -1, so a first line appears.
      if (List1->currentRow() == List1->count() - 1) List1->addItem(QString());
      return false;  // the list moves its selection
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      UpdateRowPanel();
      return false;
    default: return false;
  }
}

void frmInstList::Text1_Enter() {
  const QString text = Text1->text();
  if (text.isEmpty() || text == editStart_) {
    Text1->hide();
    List1->setFocus();
    return;
  }
  if (!CheckInstLine(ed_, text)) {
    ShowMessage(GetResText(kTextInstructionError), msgbox::Exclamation);
    Text1->setFocus();
    return;
  }
  changed_ = true;
  // With no line selected the new line goes to the top of the list.
  int p = 0;
  bool replaced = false;
  const int selected = List1->currentRow();
  if (selected >= 0) {
    p = selected;
    // A selected empty line is never replaced; the new line goes before it.
    replaced = !List1->item(selected)->text().isEmpty() && (lineEdit_ || overwrite_);
    if (replaced) delete List1->takeItem(selected);
  }
  List1->insertItem(p, EditedInstListLine(text));
  // The selection stays on the line it was on: lines typed one after the
  // other come in the order typed.
  if (selected >= 0) List1->setCurrentRow(replaced ? p : p + 1);
  Text1->hide();
  List1->setFocus();
}

void frmInstList::ConstructFromList() {
  // On failure the first line of the failing part goes to the top and the line reached is
  // selected: with start 10 and current 13, row 10 is scrolled up and row 13 selected. Both
  // numbers are checked against the list's length first.
  const InstListBuild r = ConstructFromInstList(ed_, ListLines());
  if (r == InstListBuild::Failed) {
    const ConstructState& cs = ed_.construct;
    if (cs.intConstructStartLine >= 0 && cs.intConstructStartLine < List1->count())
      List1->scrollToItem(List1->item(cs.intConstructStartLine), QAbstractItemView::PositionAtTop);
    if (cs.intConstructStartLine < cs.intConstructCurLine && cs.intConstructCurLine < List1->count())
      List1->setCurrentRow(cs.intConstructCurLine);
  } else if (r == InstListBuild::Built) {
    RefillKeepingPosition();
  } else {
    List1->setCurrentRow(List1->count() - 1);
  }
  activateWindow();
}

// changed_ stays set after a failed construct, so the next attempt to close asks again. Cancel
// changes nothing and keeps the window open.
bool frmInstList::QueryUnload() {
  if (!changed_) return true;
  const int answer = ShowMessage(GetResText(kTextIlChangedConstructAsk), msgbox::YesNoCancel, windowTitle());
  if (answer == msgbox::Yes) {
    ed_.doc.blnModified = true;
    MainPointer(ed_, kHourglass);
    // Set before constructing, so that a later No restores the opening lines even if this
    // construct or the parse after it fails.
    rebuiltOnClose_ = true;
    ConstructFromList();
    MainPointer(ed_, kDefaultPointer);
    bool stay = ed_.construct.intConstructError != 0;
    if (!stay) {
      // The ladder is parsed only after a construct without error. The document window is redrawn
      // even when the parse finds an error.
      ParseLadder(ed_);
      stay = ed_.translate.blnParseError != 0;
      if (DocumentWindow* d = ed_.roles.documentWindow) d->ShowLadderFromRow(0);
    }
    if (stay) {
      activateWindow();
      List1->setFocus();
    }
    return !stay;
  }
  if (answer == msgbox::No) {
    // Without an earlier rebuild the program still holds its own lines, so there is nothing to
    // restore.
    if (rebuiltOnClose_) {
      MainPointer(ed_, kHourglass);
      RestoreInstListOpening(ed_, opening_);
      MainPointer(ed_, kDefaultPointer);
      if (DocumentWindow* d = ed_.roles.documentWindow) d->ShowLadderFromRow(0);
    }
    return true;
  }
  activateWindow();
  List1->setFocus();
  return false;
}

void frmInstList::closeEvent(QCloseEvent* event) {
  // A further close event after an accepted one passes without asking again.
  if (closed_) {
    event->accept();
    return;
  }
  // The question box takes the focus from the list. This flag stops the focus-out handling from
  // starting a second close meanwhile.
  closing_ = true;
  const bool close = QueryUnload();
  closing_ = false;
  if (!close) {
    event->ignore();
    return;
  }
  closed_ = true;
  opening_.clear();
  ed_.view.blnInstListOpen = false;
  event->accept();
}

void frmInstList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isMinimized()) return;
  // Panel 1 a third of the width less 225 twips (15 pixels), the others a
  // third each.
  const int third = width() / 3;
  // At a width of 640 a third is 213, so the panels get 198, 213 and 213 pixels. Below 45 pixels
  // the first would go negative, hence the lower bound of 0.
  Panels[0]->setFixedWidth(std::max(0, third - 15));
  Panels[1]->setFixedWidth(third);
  Panels[2]->setFixedWidth(third);
}

bool frmInstList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panels[1] && event->type() == QEvent::MouseButtonPress) {
    ToggleEditMode();
    return true;
  }
  if (watched == List1) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (List1_KeyDown(k->key(), k->modifiers())) return true;
      const QString t = k->text();
      if (!t.isEmpty() && t[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // A character starts a new line over the selected one.
        lineEdit_ = false;
        OpenEditor(t[0].unicode() >= u'A' ? t.left(1) : Text1->text());
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // A pop-up over the ladder editor: it goes when the list loses the
      // focus while no line is edited.
      if (!Text1->isVisible() && !closing_ && !closed_) QTimer::singleShot(0, this, [this] {
          if (!closed_ && !closing_ && !List1->hasFocus() && !Text1->isVisible() && !isActiveWindow()) close();
        });
    } else if (event->type() == QEvent::MouseButtonPress) {
      QTimer::singleShot(0, this, [this] { UpdateRowPanel(); });
    }
  }
  if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress) {
    QTimer::singleShot(0, this, [this] { UpdateRowPanel(); });
  }
  if (watched == Text1) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Text1_Enter();
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        Text1->hide();
        List1->setFocus();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the box this way drops the typed text; only Enter writes to the list.
      Text1->hide();
    }
  }
  return QWidget::eventFilter(watched, event);
}
