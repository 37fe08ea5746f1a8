/*
 * Carries a list window's geometry between the settings, held in twips, and the widget, placed in
 * pixels. No state is kept here between the two calls: the caller holds the rectangle that
 * restoring returns and hands it back when storing.
 */
#include "editor/crossref/childplace.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPair>
#include <QWidget>
#include <algorithm>

#include "editor/core/messages.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace {

int ReadPlace(const char* key) {
  // Gives 0, as a missing or non-numeric setting does.
  if (!key) return 0;
  return settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("0"))
      .toInt();
}

}  // namespace

QRect RestoreChildPlace(QWidget* w, const ChildPlaceKeys& keys) {
  int top = ReadPlace(keys.top), left = ReadPlace(keys.left);
  int width = ReadPlace(keys.width), height = ReadPlace(keys.height);
  const QRect remembered(left, top, width, height);
  QSize client(1 << 20, 1 << 20);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea())
    client = sub->mdiArea()->viewport()->size() * twips::PerPixel;
  const int ownW = twips::FromPixels(w->width()), ownH = twips::FromPixels(w->height());
  // With a client 9000 high and a window of 3000, a stored 12000 becomes 6000. The test for
  // negatives follows because a window taller than the client gives one here.
  if (top > client.height()) top = client.height() - ownH;
  if (top < 0) top = 0;
  if (left > client.width()) left = client.width() - ownW;
  if (left < 0) left = 0;
  width = std::min(width, ownW);
  height = std::min(height, ownH);
  if (w->isMinimized() || w->isMaximized()) return remembered;
  // A size of 0, from an absent key, only moves the window.
  if (width > 0 && height > 0)
    w->setGeometry(twips::ToPixels(left), twips::ToPixels(top), twips::ToPixels(width), twips::ToPixels(height));
  else
    w->move(twips::ToPixels(left), twips::ToPixels(top));
  return remembered;
}

bool StoreChildPlace(QWidget* w, const ChildPlaceKeys& keys, const QRect& was, QString* why) {
  // Geometry is read in the normal state only; a window that stays minimized or maximized stores
  // nothing and still reports success.
  if (w->isMinimized() || w->isMaximized()) w->showNormal();
  if (w->isMinimized() || w->isMaximized()) return true;
  const QRect g = w->geometry();
  const int values[4] = {twips::FromPixels(g.top()), twips::FromPixels(g.left()), twips::FromPixels(g.width()),
                         twips::FromPixels(g.height())};
  const char* names[4] = {keys.top, keys.left, keys.width, keys.height};
  const int before[4] = {was.top(), was.left(), was.width(), was.height()};
  bool changed = false;
  // Compared with the values as read, so a place pulled inside on restoring counts as changed.
  for (int i = 0; i < 4; ++i) changed = changed || (names[i] && values[i] != before[i]);
  if (!changed) return true;
  QList<QPair<QString, QString>> place;
  for (int i = 0; i < 4; ++i)
    if (names[i]) place.append({QString::fromLatin1(names[i]), QString::number(values[i])});
  return settings::SaveSettings(ProgramTitle(), QStringLiteral("Settings"), place, why);
}
