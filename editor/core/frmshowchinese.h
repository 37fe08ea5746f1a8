// The character viewer: the double-byte characters of the current ANSI code
// page, 16 to a line, in a font the user picks with the font dialog.
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
struct Editor;

class frmShowChinese : public QWidget {
  Q_OBJECT
 public:
  explicit frmShowChinese(Editor& ed, QWidget* parent = nullptr);

  QPushButton* Command1;
  QListWidget* List1;

 public slots:
  void Command1_Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Editor& ed_;
};

// Shows a new character viewer modeless; it deletes itself when closed.
frmShowChinese* ShowCharacterViewer(Editor& ed, QWidget* parent);
