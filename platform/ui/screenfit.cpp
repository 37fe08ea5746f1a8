#include "platform/ui/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <algorithm>

namespace screenfit {

namespace {

// Until a window manager has framed a window its frame is unknown: room
// for a title bar and thin borders is kept instead. 30 px on top: a title
// bar of 24 to 28 px (the usual window managers' themes at 96 dpi) and its
// edge; 2 px at the sides, the thin border most themes draw; 6 px below,
// the themes that draw a resize grip there. Once the window is mapped, the
// frame it really got replaces this guess (CheckFramed).
constexpr QMargins kAssumedFrame(2, 30, 2, 6);
// What a title bar takes besides the title: the window's icon (16 px with
// 8 px on either side: 32), its three buttons, minimise, maximise and close
// (24 px each with 4 px between them: 80), and the title's own padding (8 px
// on either side: 16; openbox's default theme cuts a title with less than
// 124 px beside it).
// Themes with larger buttons cut a long title a little, never the window.
constexpr int kTitleBarButtons = 32 + 80 + 16;
// A window shown but not yet framed: the frame is checked again once the
// window manager has put its frame around it.
const char* const kFramePending = "screenfitFramePending";

// A dialog or tool window at least as wide as its title needs, so that the
// title bar does not cut it short; its controls keep their places.
void WidenForTitle(QWidget* w) {
  if (w->windowTitle().isEmpty()) return;
  const int need = TitleWidthNeeded(w);
  if (w->width() >= need) return;
  if (w->minimumWidth() == w->maximumWidth()) w->setFixedWidth(need);
  else w->resize(need, w->height());
}

QMargins KnownFrame(const QWidget* w) {
  const QRect frame = w->frameGeometry(), client = w->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

bool Mapped(const QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); }

QMargins Wider(const QMargins& a, const QMargins& b) {
  return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                  std::max(a.bottom(), b.bottom()));
}

// The frame a window has or will have: its own once the window manager
// framed it. Until then (the window may be shown already but not mapped)
// the frame the platform reports is only a guess: room is kept for the
// largest of that, the frame of the mapped window it belongs to (the window
// manager frames them alike) and a common title bar and borders.
QMargins FrameOf(const QWidget* w) {
  const QMargins own = KnownFrame(w);
  if (Mapped(w) && !own.isNull()) return own;
  QMargins frame = Wider(own, kAssumedFrame);
  if (const QWidget* parent = w->parentWidget(); parent && Mapped(parent->window()))
    frame = Wider(frame, KnownFrame(parent->window()));
  return frame;
}

// A window once framed: the frame the window manager gave it must lie
// inside the area too (it may be larger than the one assumed).
void CheckFramed(QWidget* w) {
  if (!w->property(kFramePending).toBool() || KnownFrame(w).isNull()) return;
  w->setProperty(kFramePending, false);
  if (w->isMaximized() || w->isFullScreen() || w->isMinimized()) return;
  const QRect area = AvailableArea(w);
  if (area.contains(w->frameGeometry())) return;
  // Over the window it belongs to it stays, as KeepOnScreen left it.
  const QWidget* parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  if (parent && parent->isVisible() && parent->frameGeometry().contains(w->frameGeometry())) return;
  const QRect fitted = FitInside(w->geometry(), KnownFrame(w), area);
  if (fitted != w->geometry()) w->setGeometry(fitted);
}

class ScreenGuard : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      const Qt::WindowType kind = w->windowType();
      if (w->isWindow() && (kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Tool)) {
        if (type == QEvent::Show && !event->spontaneous()) {
          KeepOnScreen(w);
          // The main window places itself, frame and all.
          if (w->parentWidget() || kind != Qt::Window) w->setProperty(kFramePending, true);
        }
        CheckFramed(w);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QFont TitleBarFont() {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return font;
}

int TitleWidthNeeded(const QWidget* w) {
  return QFontMetrics(TitleBarFont()).horizontalAdvance(w->windowTitle()) + kTitleBarButtons;
}

QRect FitInside(const QRect& want, const QMargins& frame, const QRect& area) {
  QRect r = want;
  const int roomW = std::max(1, area.width() - frame.left() - frame.right());
  const int roomH = std::max(1, area.height() - frame.top() - frame.bottom());
  if (r.width() > roomW) r.setWidth(roomW);
  if (r.height() > roomH) r.setHeight(roomH);
  const int left = area.left() + frame.left(), top = area.top() + frame.top();
  const int right = area.right() - frame.right(), bottom = area.bottom() - frame.bottom();
  if (r.right() > right) r.moveRight(right);
  if (r.bottom() > bottom) r.moveBottom(bottom);
  if (r.left() < left) r.moveLeft(left);
  if (r.top() < top) r.moveTop(top);
  return r;
}

QRect CentredOver(const QRect& want, const QRect& over) {
  QRect r = want;
  r.moveCenter(over.center());
  return r;
}

QRect AvailableArea(const QWidget* w) {
  const QScreen* screen = nullptr;
  if (const QWidget* parent = w->parentWidget()) screen = parent->window()->screen();
  if (w->isVisible() || !screen) screen = w->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize ClientRoom(const QWidget* w) {
  const QMargins frame = FrameOf(w);
  const QRect area = AvailableArea(w);
  return QSize(std::max(1, area.width() - frame.left() - frame.right()),
               std::max(1, area.height() - frame.top() - frame.bottom()));
}

void KeepOnScreen(QWidget* w) {
  if (!w->isWindow() || w->isMaximized() || w->isFullScreen() || w->isMinimized()) return;
  if (w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool) WidenForTitle(w);
  // The program's main window places itself (on the screen it measures); a
  // dialog of no other window that nobody placed opens in the middle of the
  // screen.
  const QWidget* parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  QRect want = w->geometry();
  const bool placed = w->testAttribute(Qt::WA_Moved);
  if (!parent) {
    if (placed || w->windowType() == Qt::Window) return;
    const QRect area = AvailableArea(w);
    w->setGeometry(FitInside(CentredOver(want, area), FrameOf(w), area));
    return;
  }
  if (!placed && parent->isVisible()) want = CentredOver(want, parent->frameGeometry());
  // A window placed over the window it belongs to stays where it was put.
  if (placed && parent->isVisible() && parent->frameGeometry().contains(want.marginsAdded(FrameOf(w)))) return;
  const QRect fitted = FitInside(want, FrameOf(w), AvailableArea(w));
  if (w->minimumWidth() > fitted.width() || w->minimumHeight() > fitted.height())
    w->setMinimumSize(std::min(w->minimumWidth(), fitted.width()), std::min(w->minimumHeight(), fitted.height()));
  // The client area goes where it was fitted (a move would place the frame
  // there, and the window would creep by its frame at each showing).
  if (fitted != w->geometry() || !placed) w->setGeometry(fitted);
}

void InstallScreenGuard(QApplication& app) {
  static ScreenGuard* guard = nullptr;
  if (guard) return;
  guard = new ScreenGuard(&app);
  app.installEventFilter(guard);
}

}  // namespace screenfit
