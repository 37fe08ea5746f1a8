// The dialogs that add or edit one record of the open project: project,
// channel, station and item. Each is shown modally over the main window;
// the opener tells the mode (blnEditMode, or a current index of 0 while
// adding). OK checks the input, shows a message and stays open on a fault,
// else writes the record and keeps the tree, the grid, the DDE topics and
// the PLC watches in step with it. Cancel after an add restores the index
// that was current.
#pragma once

#include <initializer_list>

#include <QDialog>

#include "ddeprogram/pellower.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace dunmark {

// Labels, OK and Cancel as every record dialog has them.
class RecordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RecordDialog(Pellower& owner);
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  virtual void cmdOK_Click() = 0;
  virtual void cmdCancel_Click() { reject(); }

 protected:
  QLabel* Label(int text, int leftTw, int topTw, int widthTw);
  QLineEdit* TextBox(const QString& text, int leftTw, int topTw, int widthTw);
  QPlainTextEdit* TextArea(int leftTw, int topTw, int widthTw, int heightTw);
  void PlaceButtons(int okLeftTw, int cancelLeftTw, int topTw);
  // The tab order: the fields from the top, then OK and Cancel; the first
  // field takes the first keys.
  void FocusOrder(std::initializer_list<QWidget*> fields);
  // A validation message; the dialog stays open.
  void Refuse(const QString& text);

  Pellower& w_;
  Module1& m_;
};

class ProjectDialog : public RecordDialog {
  Q_OBJECT

 public:
  explicit ProjectDialog(Pellower& owner);
  void cmdOK_Click() override;
  QLineEdit* textName = nullptr;
  QPlainTextEdit* textDesc = nullptr;
};

class ChannelDialog : public RecordDialog {
  Q_OBJECT

 public:
  explicit ChannelDialog(Pellower& owner);
  void cmdOK_Click() override;
  void cmdCancel_Click() override;
  QLineEdit* textName = nullptr;
  QComboBox* cbConnect = nullptr;
  QLabel* lblContent = nullptr;
  QComboBox* cbBaudRate = nullptr;
  QLineEdit* textContent = nullptr;
  QGroupBox* frameModbus = nullptr;
  QGroupBox* frameDataBits = nullptr;
  QRadioButton* obAscii = nullptr;
  QRadioButton* obRtu = nullptr;
  QRadioButton* obDataBit7 = nullptr;
  QRadioButton* obDataBit8 = nullptr;
  QRadioButton* obParityNone = nullptr;
  QRadioButton* obParityOdd = nullptr;
  QRadioButton* obParityEven = nullptr;
  QRadioButton* obStopBit1 = nullptr;
  QRadioButton* obStopBit2 = nullptr;
  QPlainTextEdit* textDesc = nullptr;

 private:
  void ConfigContent(char type, const QString& content);
};

class StationDialog : public RecordDialog {
  Q_OBJECT

 public:
  explicit StationDialog(Pellower& owner);
  void cmdOK_Click() override;
  void cmdCancel_Click() override;
  QLineEdit* textName = nullptr;
  QLineEdit* textStationNumber = nullptr;
  QPlainTextEdit* textDesc = nullptr;
};

class ItemDialog : public RecordDialog {
  Q_OBJECT

 public:
  explicit ItemDialog(Pellower& owner);
  void cmdOK_Click() override;
  void cmdCancel_Click() override;
  QLineEdit* textName = nullptr;
  QComboBox* Combo1 = nullptr;  // format
  QLabel* lblValue = nullptr;
  QLineEdit* textValue = nullptr;
  QLineEdit* textAddr = nullptr;  // hidden
  QComboBox* Combo2 = nullptr;    // priority, hidden
  bool blnValueChanged = false;
};

// A typed item value: "H" and hexadecimal digits, else a number read
// leniently and rounded; nullopt when it is no number or does not fit 32
// bits (up to eight hexadecimal digits give their 32-bit pattern).
std::optional<int32_t> ReadItemValue(const QString& text);

// The dialogs as the main window opens them.
class PellowerDialogs : public RecordDialogs {
 public:
  explicit PellowerDialogs(Pellower& owner) : w_(owner) {}
  void ShowProjectDialog() override;
  void ShowChannelDialog() override;
  void ShowStationDialog() override;
  void ShowItemDialog() override;

 private:
  Pellower& w_;
};

}  // namespace dunmark
