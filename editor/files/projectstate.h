// State of the project files: the file registers with their display formats
// and the upload lock that the project carries, what the reader of the
// project file leaves for the rest of the editor (the file's version tag, the
// comment language, the compare-contact flag), the document flags of the file commands, the print
// titles and the I/O test panel tables that the project carries, and the
// menu state of the comment-script conversion.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A file register; the link moves only its value.
struct typFileReg {
  int16_t value = -1;
  // Display format: kind 'D' decimal, 'H' hexadecimal, 'R' real; width "W_"
  // a 16-bit word, "LL" / "LH" the low / high word of a 32-bit pair.
  char kind = 'D';
  std::array<char, 2> width{'W', '_'};
};

inline constexpr int kFileRegCount = 8065;        // FileRegs 0..8064
inline constexpr int kFileRegFormatBytes = 2048;  // bytFileRegFormatBits 0..2047

// Entries of the I/O test panel tables (indexes 0..256).
inline constexpr int kHmiPoints = 257;

// The tables of the I/O test panel that the project's "AreaHMI" fills.
struct HmiTables {
  int16_t intHmiInputCount = 0;
  int16_t intHmiOutputCount = 0;
  std::array<int32_t, kHmiPoints> lngHmiInputMode = [] {
    std::array<int32_t, kHmiPoints> a{};
    a.fill(1);
    return a;
  }();
  std::array<int16_t, kHmiPoints> intHmiOutputDisable{};
};

// The print titles: program name, version, programmer, department, company,
// customer, machine used on, then the six concept lines.
inline constexpr int kPrintTitles = 13;
inline constexpr int kPrintTitleConcept0 = 7;

// Visible and enabled states of the two comment-conversion commands of the
// main window and their separator (mnuLCID_TC, mnuLCID_SC, mnuToolBar3).
struct LcidMenus {
  bool tcVisible = false;
  bool tcEnabled = false;
  bool scVisible = false;
  bool scEnabled = false;
  bool separatorVisible = false;
};

inline constexpr int kRecentFiles = 5;  // strRecentFiles 0..4; 0..3 shown and stored
inline constexpr int kRecentFilesShown = 4;

struct ProjectFilesState {
  // File registers D1000.. and the number of units of 500 registers in use
  // (0 to 14), with the packed display formats that travel with them.
  std::vector<typFileReg> FileRegs = std::vector<typFileReg>(kFileRegCount);
  int16_t intFileRegUnits = 0;
  std::vector<uint8_t> bytFileRegFormatBits = std::vector<uint8_t>(kFileRegFormatBytes, 0);
  // The project's Disable Upload option.
  bool blnUnUpload = false;

  // The version tag of the file being (or last) read, seven characters.
  QString strFileVersion;
  // The file being read holds compare-contact operand cells.
  bool blnCompareInFile = false;
  // Language of the project's comments: 1028 Traditional, 2052 Simplified
  // Chinese, another id for any other; 0 until a project recorded one.
  int32_t lngProjectLcid = 0;
  // The conversion of the comment script may be offered after a read.
  bool blnOptLcidConvert = true;
  // The first used device beyond the current model (for the save refusal).
  QString strOutOfRangeComp;
  // The project has a file path, so window layouts may be saved for it.
  bool blnFileNamed = false;
  // Set by an open; the monitor list window reloads its layout.
  bool blnFileJustOpened = false;
  // The last open stopped at a damaged or cut place ("The File is not
  // completed."): the document holds only part of the file, so a Save asks
  // for the name again instead of replacing that file silently.
  bool blnIncompleteRead = false;
  // The user asked a long operation to stop (read by the comment conversion).
  bool blnUserStop = false;

  std::array<QString, kPrintTitles> strPrintTitles = [] {
    std::array<QString, kPrintTitles> t;
    for (int i = 0; i < 6; ++i) t[kPrintTitleConcept0 + i] = QString::number(i + 1) + QStringLiteral(".");
    return t;
  }();

  HmiTables hmi;
  LcidMenus lcidMenus;

  // --- Recent files (0 the newest), the last active project and the
  // project folder, kept in the settings store ---
  std::array<QString, kRecentFiles> strRecentFiles;
  bool blnRecentFilesChanged = false;  // the recent-file menu must be rebuilt
  QString strActFile;
  QString strPathPlcSrc = QStringLiteral("0");  // "0" not set
  // Windows that a closing project unloads: Monitor Mode Setup and the I/O
  // simulation panel (set by their loads, cleared by their unloads).
  bool blnMonitorEntryLoaded = false;
  bool blnSimpHmiLoaded = false;
};
