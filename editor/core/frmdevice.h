// "PLC Type": the modal dialog that chooses the PLC model when a new project
// is started or an opened project carries none. It preselects the current
// model, applies a new choice at once and stores it as the default for the
// next start.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
struct Editor;

// The models both model dialogs offer, in list order, with their codes.
struct PlcTypeEntry {
  const char* text;
  int32_t code;
};
inline constexpr PlcTypeEntry kPlcTypeEntries[] = {{"R", 1}, {"KY2", 24}, {"KY1", 22}, {"KY0", 20}, {"KW", 21}};

// Fills a model list and selects the current model; any other code selects
// "KY2" and switches the editor to model 24 at once.
void FillPlcTypeList(Editor& ed, QComboBox* list);

// Applies a chosen model: lngPlcType, SetPlcType and the stored "PlcType".
void ApplyPlcTypeChoice(Editor& ed, int32_t code);

class frmDevice : public QDialog {
  Q_OBJECT
 public:
  explicit frmDevice(Editor& ed, QWidget* parent = nullptr);

  QLabel* lblPlcType;
  QComboBox* cbPlcType;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  Editor& ed_;
};

// Shows frmDevice modally (File New, opening a file without a model, the
// first start).
void ShowPlcTypeDialog(Editor& ed, QWidget* parent);
