// The mnemonic view: a small modeless window that lists the instruction
// list with the step number of every instruction.
#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

class QListWidget;
struct Editor;

class frmMnemoView : public QWidget {
  Q_OBJECT
 public:
  explicit frmMnemoView(Editor& ed, QWidget* parent = nullptr);
  ~frmMnemoView() override;

  QListWidget* ListboxInstr;

  // Window size in twips as loaded.
  static constexpr int kWidthTwips = 4500;
  static constexpr int kHeightTwips = 4200;
  // The list is the window less these many twips high and wide.
  static constexpr int kListHeightMargin = 405;
  static constexpr int kListWidthMargin = 120;

  // Clears the list, hides the window while it adds the items, then shows
  // it again (only taking the focus when it was already open).
  void FillList(const QStringList& items);

 public slots:
  void Form_Load();
  void Form_Resize();
  void Form_Unload();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title from the tables (at load and on a language switch).
  void ApplyTexts();
  Editor& ed_;
  bool unloaded_ = false;
};

// Loads the window when needed (one window at a time) and lists strILLines up to the first empty
// line, each with its step from lineSteps (the translation's line steps).
frmMnemoView* ShowMnemonicViewLines(Editor& ed, const std::vector<int16_t>& lineSteps, QWidget* parent = nullptr);
