// The relay-service windows. frmTethra is the relay server: loaded hidden
// when the link is the relay service, it serves the peers on the service
// port, runs their state machines on its one-second timer and lists them in
// an eleven-column grid; Connect (or a double click) asks the peer of the
// current row to open the PLC link back. frmTethraCN lists the ready peers
// by name and connects to the chosen one; a hidden word typed after
// Ctrl+Alt+Q shows the server window. TethraWindows holds both; the main
// window owns it and calls it directly.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "editor/comm/tethra.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class WinsockLink;
struct Editor;

// The column widths of the grid (twips).
inline constexpr int kTethraColWidths[kTethraGridCols] = {1600, 1400, 1400, 900, 1000, 900, 0, 0, 0, 900, 0};

class frmTethra : public QDialog {
  Q_OBJECT
 public:
  frmTethra(Editor& ed, TethraService& service, WinsockLink& winsock, QWidget* parent = nullptr);
  ~frmTethra() override;

  // Loading: captions, an empty table, the grid, the socket on the service
  // port, the fit. disableMenu disables the main window's relay item when
  // another program serves the port.
  void Form_Load(const std::function<void()>& disableMenu);
  bool Loaded() const { return loaded_; }

  void Timer1_Timer();
  void MSFlexGrid1_DblClick();
  void cmdConnect_Click();
  void cmdCancel_Click();
  void FitPeerGrid();
  // The grid as the table lists it.
  void ShowGrid();

  QTableWidget* MSFlexGrid1;
  QPushButton* cmdConnect;
  QPushButton* cmdCancel;
  QTimer* Timer1;
  int intFitKeyCount = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The caption and the buttons' texts (at load and on a language switch).
  void ApplyTexts();
  void ConnectRow(int row);
  Editor& ed_;
  TethraService& service_;
  WinsockLink& winsock_;
  bool loaded_ = false;
};

class frmTethraCN : public QDialog {
  Q_OBJECT
 public:
  // showServer shows frmTethra (the hidden word).
  frmTethraCN(Editor& ed, TethraService& service, WinsockLink& winsock, std::function<void()> showServer,
              QWidget* parent = nullptr);

  void FillPeerList();
  void tmTethra_Timer();
  void cmdConnect_Click();
  void cmdCancel_Click();
  // The hidden word entry: a key press with its code and modifiers.
  void Form_KeyDown(int keyCode, Qt::KeyboardModifiers modifiers);

  QComboBox* cbRemoteIP;
  QLabel* lblRemoteHost;
  QPushButton* cmdConnect;
  QPushButton* cmdCancel;
  QTimer* tmTethra;
  bool blnWordEntry = false;
  QString strWordTyped;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The caption, the buttons' texts and the peer count label (at load and on
  // a language switch).
  void ApplyTexts();
  Editor& ed_;
  TethraService& service_;
  WinsockLink& winsock_;
  std::function<void()> showServer_;
};

// The relay service as the main window owns it: the one peer table and both
// windows.
class TethraWindows : public QObject {
  Q_OBJECT
 public:
  // winsock gives the main window's PLC socket (made when first asked for);
  // parent is the windows' parent.
  TethraWindows(Editor& ed, std::function<WinsockLink&()> winsock, QWidget* parent);
  ~TethraWindows() override;

  // Loads the relay window hidden; it starts the relay service.
  void StartRelayService();
  // The relay-service connect window, shown modeless.
  void ShowRelayConnect();
  // The server window shown (the hidden word).
  void frmTethra_Show();

  // Disables the main window's relay menu item.
  std::function<void()> disableMenu;

  TethraService service;

 private:
  Editor& ed_;
  std::function<WinsockLink&()> winsock_;
  QWidget* parent_;
  QPointer<frmTethra> server_;
  QPointer<frmTethraCN> connector_;
};
