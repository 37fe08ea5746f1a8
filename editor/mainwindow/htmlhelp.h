// The program's help window: the HTML help file shown inside the program
// (no web browser needed), opened at a topic's anchor by Help > Contents,
// Help > Index and the help key.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

class QTextBrowser;

class frmHtmlHelp : public QWidget {
  Q_OBJECT
 public:
  explicit frmHtmlHelp(QWidget* parent = nullptr);
  // Shows the file at the anchor (empty: its top), in front; application
  // modal while another modal window is open, so that it can be read and
  // closed there too.
  void ShowAt(const QString& path, const QString& anchor);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The title: the program's name and the Help menu's caption, in the
  // interface language (at load and on a language switch).
  void ApplyTexts();
  QTextBrowser* txtHelp;
};

// Watches the whole program for the help key (F1 without a modifier) and
// asks for the help context of the window that has the focus.
class HelpKeyFilter : public QObject {
 public:
  // helpKey gets the widget the key went to (the one with the focus).
  explicit HelpKeyFilter(std::function<void(QWidget*)> helpKey, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(QWidget*)> helpKey_;
};

// The help context of a widget: the "HelpContextID" property of the widget
// or of the nearest window around it that has one (0 when none has).
int HelpContextOfWidget(const QWidget* w);
