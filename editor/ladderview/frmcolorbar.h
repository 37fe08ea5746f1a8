// frmColorBar: the colour window (modeless). The user picks one of the 27
// entries with its option button, then a colour from the 36 swatches; OK
// checks that cursor, mark and background stay apart, stores the colours
// under "ZtColorValue" and redraws the ladder.
#pragma once

#include <QDialog>
#include <array>

#include "editor/ladderview/colorbar.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct Editor;

class frmColorBar : public QDialog {
  Q_OBJECT
 public:
  explicit frmColorBar(Editor& ed, QWidget* parent = nullptr);
  ~frmColorBar() override;

  // Option1 and lbl_Color_MR by palette index.
  std::array<QRadioButton*, kColorEntries> Option1{};
  std::array<QLabel*, kColorEntries> lbl_Color_MR{};
  std::array<QPushButton*, kPaletteSwatches> lbl_Palette{};
  QGroupBox* Frame1;
  QPushButton* cbOk;
  QPushButton* cbDefault;
  QPushButton* cbCancel;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title, group labels, colour names and buttons from the tables (at
  // load and on a language switch).
  void ApplyTexts();
  void Option1_Click(int index);
  void lbl_Palette_Click(int swatch);
  void cbOk_Click();
  void ShowWorkColors();
  void EnablePalette(bool enabled);

  Editor& ed_;
  std::array<int32_t, kColorEntries> lngWorkColors_{};
  QButtonGroup* options_;
};
