// Small pieces the settings windows share: named labels and the text colour
// a window gives a control to show a refused or an accepted entry.
#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// A label with its object name (the name tests and the help look for).
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text = QString());
// The colour of a control's text (labels, boxes and button captions).
void SetTextColor(QWidget* w, const QColor& color);
