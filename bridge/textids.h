// Names of the bridges' numbered user texts (bridge/texts/): one name for a
// number that both programs read alike; a number of one program's own table
// that means another text in the other program has that program's name
// (txtTamblin..., txtWexcombe...).
#pragma once

namespace bridge {

enum TextNo : int {
  txtTitle = 1000,  // the program's title: "TCP to PLC Client", "TCP to PLC Server"
  txtComPort = 1001,  // "COM Port:"
  txtPortNumber = 1002,  // "Port Number:"
  txtTest = 1003,  // "&Test"
  txtOpen = 1004,  // "Open"
  txtExit = 1005,  // "Exit"
  txtTamblinConnect = 1006,  // "&Connect"
  txtError = 1010,  // "ERROR "
  txtComPortTestingOk = 1011,  // "COM Port testing is OK!"
  txtComPortTestingFail = 1012,  // "COM Port testing is Fail!"
  txtUserClose = 1013,  // "User Close"
  txtUserConnected = 1014,  // "User Connected "
  txtTamblinConnectingFailure = 1015,  // "Connecting is failure!"
  txtWexcombePortNumberUsed = 1016,  // "Port Number is used!"
  txtWexcombeBindAddressNotIpAddress = 1022,  // "BindAddress is not an IP address: "
  txtWexcombeIdleConnectionClosed = 1023,  // "Idle connection closed: "
  txtComPortOpenFailed = 1024,  // "COM Port cannot be opened: "
  txtWexcombeIncompleteRequestDropped = 1025,  // "Incomplete request dropped: "
};

}  // namespace bridge
