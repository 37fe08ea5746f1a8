// "Instruction List": the program as its instruction list, one line per
// instruction with its step, edited line by line (type a line, double click
// to edit one, Insert toggles insert/overwrite, Delete removes a line).
// Closing after edits asks whether to construct the ladder from the list.
// Not modal; it closes as soon as its list loses the focus while no line is
// edited.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QStatusBar;
struct Editor;

class frmInstList : public QWidget {
  Q_OBJECT
 public:
  explicit frmInstList(Editor& ed, QWidget* parent = nullptr);
  ~frmInstList() override;

  QListWidget* List1;
  QLineEdit* Text1;
  QStatusBar* StatusBar1;
  std::array<QLabel*, 3> Panels{};  // panels 1..3

  QStringList ListLines() const;

 public slots:
  void ToggleEditMode();
  void List1_DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title, the edit mode's status text and the row panel from the tables
  // (at load and on a language switch).
  void ApplyTexts();
  void Form_Load();
  void FillInstList();
  void RefillKeepingPosition();
  void UpdateRowPanel();
  void OpenEditor(const QString& text);
  void Text1_Enter();
  void ConstructFromList();
  // The close question; false keeps the window open.
  bool QueryUnload();
  bool List1_KeyDown(int key, Qt::KeyboardModifiers mods);

  Editor& ed_;
  bool overwrite_ = false;  // the edit mode: overwrite, else insert
  // The row the row panel shows (the selection when it was last updated).
  int panelRow_ = 0;
  bool lineEdit_ = false;
  int lineHeight_ = 0;
  QString editStart_;
  bool changed_ = false;  // the list was edited: closing asks to construct
  bool rebuiltOnClose_ = false;
  bool closing_ = false;
  bool closed_ = false;
  std::vector<QString> opening_;
};
