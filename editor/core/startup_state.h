// State that the start procedure sets up for the whole run: the interface
// fonts, the operating-system facts, the interface language, the layout
// constants of the main window, the bit masks, the display colours, the
// expansion-module names, and the small flags of the model choice dialogs,
// the informational windows and the mouse-wheel hooks.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// One entry of the expansion-module table, indexed by the id a PLC reports
// for an expansion slot.
struct typExpModule {
  QString name;
  int16_t inputs = 0;   // input points
  int16_t outputs = 0;  // output points
};

// Indexes of the stored display colours (lngColorValues).
enum ColorIndex : int {
  kColorLampOn = 0,
  kColorLampOff = 1,
  kColorNoAssignedMonitor = 2,
  kColorUnused = 3,
  kColorTcCurrentValue = 4,
  kColorLadderBackground = 5,
  kColorStepNumber = 6,
  kColorContactCompNum = 7,
  kColorCompComment = 8,
  kColorOutOvalLine = 9,
  kColorAppliedFunctions = 10,
  kColorOutFrameBackground = 11,
  kColorCursorBackground = 12,
  kColorCursorForeground = 13,
  kColorRemarkBackground = 14,
  kColorRemarkForeground = 15,
  kColorPrintCompNumber = 16,
  kColorPrintCompComment = 17,
  kColorPrintTcSetting = 18,
  kColorPrintSetRst = 19,
  kColorPrintApplied = 20,
  kColorDisabledForeground = 21,
  kColorDisabledBackground = 22,
  kColorOutCompNumForeground = 23,
  kColorOutTcSetting = 24,
  kColorNetCommentBackground = 25,
  kColorNetCommentForeground = 26,
  kColorCount = 27,
};

struct StartupState {
  // Interface fonts, chosen by CheckFonts.
  QString strMonoFontName;     // fixed-pitch font (text 1098, or "MingLiU")
  QString strUiFontName;       // interface font (text 1096, or "PMingLiU")
  QString strFixedFontName;    // "Courier New", or the interface font
  QString strCourierFontName;  // "Courier", or the fixed-pitch font
  QString strSerifFontName;    // text 1108, or the interface font

  // Operating-system facts.
  int16_t intOSPlatform = 0;  // 1 the 9x family, 2 the NT family
  float sngOSVersion = 0.0f;  // 4.0, 4.1, 5.0, 5.01 ...
  int16_t intOSBuild = 0;

  // Default rows per screen (CalcRowsPerScreen): the rows a new or short
  // ladder starts with.
  int16_t intRowsPerScreen = 12;
  bool blnSysInfoLoaded = false;

  // Interface language id (1033 English, 1028 Traditional, 2052 Simplified).
  int32_t lngUiLcid = 1033;

  // Layout constants of the main window.
  int32_t intFrameTopHeight = 98;
  int32_t intCaptionHeight = 27;

  // Path of the program's help file.
  QString strHelpFile;

  // intBitMask(i) = 2 to the power i.
  std::array<int16_t, 8> intBitMask{};

  // Display colours as 0x00BBGGRR; the stored ones and the fixed ones.
  std::array<int32_t, kColorCount> lngColorValues{};
  int32_t lngColorUsed = 0xF0C000;
  int32_t lngColorAssigned = 0xF000F0;
  int32_t lngColorUsedSub = 0xA0A000;
  int32_t lngColorAssignedSub = 0xA000A0;
  int32_t lngColorNone = 0xC0C0C0;

  // Expansion modules by id 0..129.
  std::array<typExpModule, 130> udtExpModules{};

  // Model choice dialogs.
  bool blnPlcTypeCancel = false;  // frmDevice was closed without OK
  bool blnPlcTypeChanged = false;  // frmDeviceChg changed the model

  // The hot-key help window is loaded.
  bool blnHotKeyHelpOpen = false;

  // Top row from which a wheel turn over a grid window scrolls.
  int32_t lngWheelTopRow = 0;

  // Saved window state of the ladder window ("WindowState2"), applied when
  // the program starts without a file.
  int16_t intLadderWindowState = 0;
};
