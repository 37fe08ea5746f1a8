#include "editor/core/subclass.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QWheelEvent>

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

QTableView* GridOf(QWidget* form) {
  return form ? form->findChild<QTableView*>(QStringLiteral("MSFlexGrid1")) : nullptr;
}

// The name of the main window's active child window, empty when none.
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
  bool HasGrid(const QWidget* form) const {
    for (const auto& g : grids_)
      if (g == form) return true;
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !ed_ || !watched->isWidgetType()) return false;
    auto* we = static_cast<QWheelEvent*>(event);
    const int delta = we->angleDelta().y();
    if (delta == 0) return false;
    QWidget* w = static_cast<QWidget*>(watched);
    const int32_t wParam = WheelParam(delta, KeyState(we));

    // A hooked grid window under the wheel acts first.
    for (const auto& form : grids_) {
      if (!form || !Contains(form, w)) continue;
      switch (GridFormWheel(*ed_, form->objectName(), wParam)) {
        case GridWheelAction::ScrollGrid:
          if (QTableView* grid = GridOf(form)) WheelScrollGrid(*ed_, grid, wParam);
          return true;
        case GridWheelAction::Forwarded: return true;
        case GridWheelAction::None: break;
      }
      break;
    }

    // Then the main window, by its active child window.
    if (main_ && Contains(main_, w)) {
      QWidget* child = ActiveChild(main_);
      const QString name = child ? child->objectName() : QString();
      switch (MainWindowWheel(*ed_, name, wParam)) {
        case MainWheelAction::ScrollGrid:
          if (QTableView* grid = GridOf(child)) WheelScrollGrid(*ed_, grid, wParam);
          return true;
        case MainWheelAction::Forwarded: return true;
        case MainWheelAction::None: break;
      }
    }
    return false;
  }

 private:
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

bool GridFormHooked(const QWidget* form) { return WindowHooks::Instance().HasGrid(form); }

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
