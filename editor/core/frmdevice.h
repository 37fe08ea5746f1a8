// "PLC Type": the modal dialog that chooses the PLC model when a new project
// is started or an opened project carries none. It preselects the current
// model, applies a new choice at once and stores it as the default for the
// next start.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "editor/core/plcmodel.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
struct Editor;

// The models both model dialogs offer, in list order, with their codes.
struct PlcTypeEntry {
  const char* text;
  int32_t code;
};
inline constexpr PlcTypeEntry kPlcTypeEntries[] = {
    {"R", kModelR}, {"KY2", kModelKY2}, {"KY1", kModelKY1}, {"KY0", kModelKY0}, {"KW", kModelKW}};

// Fills a model list and selects the current model; any other code selects
// "KY2" and switches the editor to model 24 at once.
void FillPlcTypeList(Editor& ed, QComboBox* list);

// Applies a chosen model: lngPlcType, SetPlcType and the stored "PlcType";
// the model is taken whether or not the settings file keeps it (said then,
// over the dialog).
void ApplyPlcTypeChoice(Editor& ed, int32_t code, QWidget* dialog);

// The part both model dialogs share: the list of models with its label and
// the OK (the default) and Cancel buttons.
class PlcTypeDialog : public QDialog {
 public:
  QLabel* lblPlcType;
  QComboBox* cbPlcType;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  void cmdCancel_Click() { reject(); }

 protected:
  PlcTypeDialog(Editor& ed, QWidget* parent, const QString& name);
  // The two buttons at the right, for the dialog's layout.
  QHBoxLayout* ButtonRow();
  // The interface font, the button captions and the list with the current
  // model selected (FillPlcTypeList).
  void LoadPlcTypeControls();
  // The model chosen in the list when it differs from the current one.
  std::optional<int32_t> ChangedChoice() const;

  Editor& ed_;
};

class frmDevice : public PlcTypeDialog {
  Q_OBJECT
 public:
  explicit frmDevice(Editor& ed, QWidget* parent = nullptr);

 public slots:
  void cmdOK_Click();
};

// Shows frmDevice modally (File New, opening a file without a model, the
// first start).
void ShowPlcTypeDialog(Editor& ed, QWidget* parent);
