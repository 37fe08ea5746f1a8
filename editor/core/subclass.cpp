#include "editor/core/subclass.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QWheelEvent>
#include <functional>

#include "editor/core/editor.h"
#include "editor/core/subclass_logic.h"
#include "platform/power.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace {

int KeyState(const QWheelEvent* e) {
  int k = 0;
  if (e->buttons() & Qt::LeftButton) k |= kMkLButton;
  if (e->buttons() & Qt::RightButton) k |= kMkRButton;
  if (e->buttons() & Qt::MiddleButton) k |= kMkMButton;
  if (e->modifiers() & Qt::ShiftModifier) k |= kMkShift;
  if (e->modifiers() & Qt::ControlModifier) k |= kMkControl;
  return k;
}

// A port's name by the COM numbering of the serial link ("Ports" settings,
// else the position in the system's list).
// The watcher names every new port of one list in turn: the COM paths are
// worked out once per list (and mapping), not once per port and number.
QString ComNameOf(const QString& devicePath, const QStringList& currentPorts) {
  static QStringList lastPorts;
  static QList<QPair<QString, QString>> lastMapping;
  static QStringList comPaths;
  static bool known = false;
  const auto mapping = settings::GetAllSettings(serial::PortsTitle(), QStringLiteral("Ports"));
  if (!known || currentPorts != lastPorts || mapping != lastMapping) {
    comPaths = serial::ComPortPaths();
    lastPorts = currentPorts;
    lastMapping = mapping;
    known = true;
  }
  const qsizetype i = comPaths.indexOf(devicePath);
  return i < 0 ? QString() : QStringLiteral("COM%1").arg(i + 1);
}

bool Contains(const QWidget* outer, const QWidget* w) { return outer && w && (outer == w || outer->isAncestorOf(w)); }

// The main window's active child window, none when no child is active.
QWidget* ActiveChild(QWidget* mainWindow) {
  auto* mdi = mainWindow->findChild<QMdiArea*>();
  if (!mdi) return nullptr;
  QMdiSubWindow* sub = mdi->activeSubWindow();
  if (!sub) return nullptr;
  return sub->widget() ? sub->widget() : sub;
}

class WindowHooks : public QObject {
 public:
  static WindowHooks& Instance() {
    static WindowHooks* hooks = new WindowHooks();
    return *hooks;
  }

  void SetMain(Editor* ed, QWidget* main) {
    ed_ = ed ? ed : ed_;
    main_ = main;
    platform::SystemEvents& events = platform::SystemEvents::Instance();
    disconnect(suspendConn_);
    disconnect(portConn_);
    if (main) {
      suspendConn_ = connect(&events, &platform::SystemEvents::suspendQuery, this, [this](int kind) {
        if (ed_ && main_) OnSuspendQuery(*ed_, kind);
      });
      portConn_ = connect(&events, &platform::SystemEvents::portRemoved, this, [this](const QString& name) {
        if (ed_ && main_) OnPortRemoved(*ed_, name);
      });
      events.SetPortNamer(ComNameOf);
      events.StartWatching();
    } else {
      events.StopWatching();
    }
    Update();
  }

  void AddGrid(Editor* ed, QWidget* form) {
    ed_ = ed;
    Prune();
    if (!grids_.contains(form)) grids_.append(form);
    Update();
  }

  void RemoveGrid(QWidget* form) {
    grids_.removeAll(form);
    Prune();
    Update();
  }

  bool HasMain() const { return !main_.isNull(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !ed_ || !watched->isWidgetType()) return false;
    auto* we = static_cast<QWheelEvent*>(event);
    if (we->angleDelta().y() == 0) return false;
    QWidget* w = static_cast<QWidget*>(watched);

    // A hooked window under the wheel takes it first, whichever of its
    // controls is under the pointer.
    for (const auto& form : grids_) {
      if (!form || !Contains(form, w)) continue;
      return HandTo(form, w, we);
    }

    // Anywhere else over the main window the active child window takes it.
    if (main_ && Contains(main_, w)) {
      if (QWidget* child = ActiveChild(main_)) return HandTo(child, w, we);
    }
    return false;
  }

 private:
  // Hands the turn to the window's own wheelEvent, once: the event the hook
  // sends itself reaches the window unchanged. True when the window took
  // it; a window without wheel handling leaves the turn to the control
  // under the pointer.
  static bool HandTo(QWidget* window, QWidget* receiver, QWheelEvent* event) {
    if (receiver == window) return false;
    QWheelEvent turn(window->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                     event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                     event->source());
    turn.setAccepted(false);
    QApplication::sendEvent(window, &turn);
    return turn.isAccepted();
  }

  void Prune() {
    for (qsizetype i = grids_.size() - 1; i >= 0; --i)
      if (grids_[i].isNull()) grids_.removeAt(i);
  }

  void Update() {
    const bool want = !main_.isNull() || !grids_.isEmpty();
    if (want && !installed_ && qApp) {
      qApp->installEventFilter(this);
      installed_ = true;
    } else if (!want && installed_) {
      if (qApp) qApp->removeEventFilter(this);
      installed_ = false;
    }
  }

  Editor* ed_ = nullptr;
  QPointer<QWidget> main_;
  QList<QPointer<QWidget>> grids_;
  QMetaObject::Connection suspendConn_, portConn_;
  bool installed_ = false;
};

}  // namespace

void HookMainWindow(Editor& ed, QWidget* mainWindow) { WindowHooks::Instance().SetMain(&ed, mainWindow); }

void UnhookMainWindow(Editor& ed, QWidget* mainWindow) {
  if (!MainWindowHooked()) return;
  WindowHooks::Instance().SetMain(&ed, nullptr);
}

bool MainWindowHooked() { return WindowHooks::Instance().HasMain(); }

void HookGridForm(Editor& ed, QWidget* form) {
  if (form) WindowHooks::Instance().AddGrid(&ed, form);
}

void UnhookGridForm(Editor& ed, QWidget* form) { WindowHooks::Instance().RemoveGrid(form); }

int32_t WheelParamOf(const QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  return delta == 0 ? 0 : WheelParam(delta, KeyState(event));
}

void WheelScrollGrid(Editor& ed, QTableView* grid, int32_t wParam) {
  if (!grid || !grid->model()) return;
  const int fixedRows = grid->horizontalHeader()->isVisible() ? 1 : 0;
  const int rows = grid->model()->rowCount() + fixedRows;
  const int current = qMax(0, grid->currentIndex().row());
  const int cellPx = grid->model()->rowCount() > 0 ? grid->rowHeight(current) : grid->verticalHeader()->defaultSectionSize();
  const int32_t top = WheelScrollGridTop(ed, twips::FromPixels(grid->height()), twips::FromPixels(cellPx), rows, wParam);
  if (rows <= 1) return;
  const int row = qBound(0, top - fixedRows, grid->model()->rowCount() - 1);
  grid->scrollTo(grid->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void HandleWheel(QWheelEvent* event, const std::function<void(int32_t)>& scroll) {
  const int32_t wParam = WheelParamOf(event);
  if (wParam == 0) {
    event->ignore();
    return;
  }
  scroll(wParam);
  event->accept();
}

void WheelScrollGrid(Editor& ed, QTableView* grid, QWheelEvent* event) {
  HandleWheel(event, [&](int32_t wParam) { WheelScrollGrid(ed, grid, wParam); });
}
