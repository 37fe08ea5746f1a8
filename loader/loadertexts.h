// Carrowby's numbered user texts, from its own tables (English, Traditional
// and Simplified Chinese), chosen by the user's language; no override file.
#pragma once

#include <QString>

namespace carrowby {

enum TextNo : int {
  txtTitle = 102,            // "Carrowby"
  txtOK = 103,
  txtDownload = 105,
  txtStationNumber = 110,
  txtPassword = 111,
  txtNickname = 114,
  txtComments = 115,
  txtHoldArea = 116,
  txtCalendar = 117,
  txtDataBankPages = 118,
  txtComExt = 119,
  txtApplication = 122,
  txtComPort = 123,
  txtPlcType = 126,
  txtComPortSetting = 127,
  txtContentList = 128,
  txtBaudRate = 129,
  txtPlcProgram = 130,
  txtOpenFile = 201,
  txtDownloadingProgram = 202,
  txtDownloadingHoldArea = 203,
  txtDownloadingDataBank = 204,
  txtDownloadingNickname = 205,
  txtDownloadingComments = 206,
  txtDownloadingFileRegs = 207,
  txtDownloadingFileRegFormat = 208,
  txtCompleted = 209,
  txtDifferentPlcType = 210,
  txtWrongFile = 211,
  txtCommError = 212,
  txtOverMemorySize = 213,
  txtSetupIoModule = 214,
  txtVersionDiffers = 215,
  txtPlcTooOld = 216,
  txtNoDisableUpload = 222,
  txtDisableUpload = 223,
  txtNoResponse = 300,
  txtPlcRunning = 326,
  txtInitBeforeDownload = 354,
  txtWaiting = 356,
  txtScanning = 357,
  txtProbing = 358,
  txtReadingStatus = 360,
  txtNoMemoryPack = 361,
  txtPlcErrorCode = 370,     // a PLC error status without a text of its own, then the code
  txtLinkErrorCode = 371,    // a link error code without a text of its own, then the code
  txtStationRange = 372,
  txtChooseBaud = 373,
  txtPortOpenFailed = 374,  // another program holds the port; " (COM n)" follows
  txtSettingsNotSaved = 375,  // "The settings cannot be saved: ", the reason follows
};

// The text of a number in the user's language (English when that table
// lacks it; empty for an unknown number).
QString LoaderText(int number);

}  // namespace carrowby
