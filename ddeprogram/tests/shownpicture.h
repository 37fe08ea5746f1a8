// What a node of Dunmark's tree shows: the key of the picture of the image
// list its icon is, found by comparing the pixels.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QTreeWidgetItem>

#include "ddeprogram/pellower.h"

namespace dunmarktest {

// The picture key ("Open", "Channel", "Station", "Connect", "Disconnect",
// "Item") the node of key shows; empty when there is no such node or its
// icon is none of them.
inline QString ShownPicture(const dunmark::Pellower& w, const QString& key) {
  const QTreeWidgetItem* node = w.Node(key);
  if (!node) return QString();
  const QImage shown = node->icon(0).pixmap(16, 16).toImage();
  for (const char* picture : {"Open", "Channel", "Station", "Connect", "Disconnect", "Item"}) {
    const QString name = QString::fromLatin1(picture);
    if (dunmark::Picture(name).pixmap(16, 16).toImage() == shown) return name;
  }
  return QString();
}

}  // namespace dunmarktest
