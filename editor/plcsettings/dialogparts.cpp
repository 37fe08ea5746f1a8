/*
 * Makes labels that carry an object name, and recolours a control by setting one colour for its
 * label, entry and button text roles alike.
 */
#include "editor/plcsettings/dialogparts.h"

#include <QLabel>
#include <QPalette>

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

void SetTextColor(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, color);
  p.setColor(QPalette::Text, color);
  p.setColor(QPalette::ButtonText, color);
  w->setPalette(p);
}
