/*
 * Holds which text number each menu item and toolbar button shows, and derives from the interface
 * language the settings that depend on it. A caller walks the tables through the pointer and size
 * functions and gets a caption from CaptionOfRow, which leaves text lookup and the reading of
 * controls to two callbacks. Texts are looked up when CaptionOfRow runs, so ApplyUiLanguage has to
 * come first for captions in a new language. StoredLanguage and StoreLanguage only read and keep
 * the choice; neither puts it into effect.
 */
#include "editor/mainwindow/captions.h"

#include <QCoreApplication>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/mainwindow/mainsettings.h"
#include "platform/ansicodec.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace {

// Grouped by the menu that holds the item, in the menu's order.
const CaptionRow kCaptions[] = {
    {"mnuFile", 1001, "", ""},
    {"mnuFileNew", 1010, "", ""},
    {"mnuFileOpen", 1011, "", ""},
    {"mnuFileSave", 1012, "", ""},
    {"mnuFileSaveAs", 1013, "", ""},
    {"mnuPlcTypeChange", 7000, "...", ""},
    {"mnuFilePackage", 8621, "(&B)...", ""},
    {"mnuFileOpenIL", 1301, "...", ""},
    {"mnuFileSaveAsIL", 1302, "...", ""},
    {"mnuFileExport", 1014, "", ""},
    {"mnuFileImport", 1015, "", ""},
    {"mnuFilePrinterSetup", 8634, "...", ""},
    {"mnuFilePrint", 1016, "...", ""},
    {"mnuFileExit", 1017, "", ""},
    {"mnuEdit", 1002, "", ""},
    {"mnuUndo", 8488, "", ""},
    {"mnuRedo", 8489, "", ""},
    {"mnuCut", 8485, "", ""},
    {"mnuCopy", 8486, "", ""},
    {"mnuPaste", 8487, "", ""},
    {"mnuEditLadder", 1020, "", ""},
    {"mnuEditLadderContact_A", 1133, "", ""},
    {"mnuEditLadderContact_B", 1134, "", ""},
    {"mnuEditLadderContact_P", 1138, "", ""},
    {"mnuEditLadderContact_F", 1135, "", ""},
    {"mnuEditCompContact", 1152, "...", ""},
    {"mnuEditLadderContact_STL", 1139, "", ""},
    {"mnuEditLadderContact_H", 1136, "", ""},
    {"mnuEditLadderContact_I", 1137, "", ""},
    {"mnuEditLadderBranch", 1132, "", ""},
    {"mnuEditLadderDelBranch", 1140, "", ""},
    {"mnuEditLadder_Out", 1126, "", ""},
    {"mnuEditLadder_Timer", 1131, "", ""},
    {"mnuEditLadder_Counter", 1123, "", ""},
    {"mnuEditLadder_SET", 1130, "", ""},
    {"mnuEditLadder_RST", 1129, "", ""},
    {"mnuEditLadder_PLS", 1128, "", ""},
    {"mnuEditLadder_PLF", 1127, "", ""},
    {"mnuEditLadder_Function", 1124, "", ""},
    {"mnuEditLadder_NetCmt", 1125, "", ""},
    {"mnuEditColumnDel", 1021, "", ""},
    {"mnuInsertComponent", 8503, "", ""},
    {"mnuEditRowInsert", 1022, "(Ctrl-DOWN)", ""},
    {"mnuEditRowDelete", 1023, "(Ctrl-UP)", ""},
    {"mnuEditModeQuick", 1024, "(&Q)", ""},
    {"mnuEditModeInsert", 1025, "", ""},
    {"mnuEditFastEntry", 1026, "", ""},
    {"mnuEditSearchReplace", 1027, "", ""},
    {"mnuEditMDR", 1147, "...", ""},
    {"mnuFindRow", 1034, "...", ""},
    {"mnuFindStepNum", 1035, "...", ""},
    {"mnuFindCoil", 8578, "...", ""},
    {"mnuFindCoilNext", 8579, "", ""},
    {"mnuBookmarkSet", 8614, "", ""},
    {"mnuBookmarkGoto", 8615, "", ""},
    {"mnuBookmarkDel", 8642, "", ""},
    {"mnuShiftLeft", 8499, "(Alt-LEFT)", ""},
    {"mnuShiftRight", 8500, "(Alt-RIGHT)", ""},
    {"mnuTidyNet", 8618, "", ""},
    {"mnuEditCompComment", 1028, "...", ""},
    {"mnuEditPrintTitle", 1029, "", ""},
    {"mnuView", 1003, "", ""},
    {"mnuViewResourceUsing", 1030, "...", ""},
    {"mnuResourceUsingList", 8469, "(&U)...", ""},
    {"mnuCrossRefList", 8470, "(&R)...", ""},
    {"mnuInstList", 8636, "(&I)...", ""},
    {"mnuViewSFC", 1038, "(&S)...", ""},
    {"mnuViewToolbar", 1031, "", ""},
    {"mnuViewStatusBar", 1032, "", ""},
    {"mnuViewBookMark", 1268, "", ""},
    {"mnuTool", 1004, "", ""},
    {"mnuToolSyntaxCheck", 1141, "", ""},
    {"mnuToolParsing", 1040, "", ""},
    {"mnuPartialParsing", 1041, "", ""},
    {"mnuConstructSFC", 1042, "(&S)...", ""},
    {"mnuBmpEditor", 1039, "...", ""},
    {"mnuCommDataEdit", 8694, "...", ""},
    {"mnuMonitorPage", 1033, "(&M)...", ""},
    {"mnuSimpHMI", 1240, "...", ""},
    {"mnuXYChart", 2100, "...", ""},
    {"mnuLCID_TC", 8819, "", ""},
    {"mnuLCID_SC", 8820, "", ""},
    {"mnuComm", 1005, "", ""},
    {"mnuCommMonitor", 1050, "...", ""},
    {"mnuCommStopMonitor", 1051, "", ""},
    {"mnuCommDownload", 1052, "", ""},
    {"mnuCommUpload", 1053, "", ""},
    {"mnuCommRunPLC", 1054, "", ""},
    {"mnuCommStopPLC", 1055, "", ""},
    {"mnuCommPasswordSetting", 1056, "", ""},
    {"mnuCommPasswordLock", 1057, "", ""},
    {"mnuCommClearUserPgm", 1058, "", ""},
    {"mnuCommCopyMP2PLC", 1059, "", ""},
    {"mnuCommCopyPLC2MP", 1060, "", ""},
    {"mnuCommComparePLC2MP", 1061, "", ""},
    {"mnuCommComparePC2PLCMP", 1066, "", ""},
    {"mnuCommDisableAll", 1062, "", ""},
    {"mnuCommEnableAll", 1063, "", ""},
    {"mnuCommModemDial", 1064, "", ""},
    {"mnuCommModemHang", 1065, "", ""},
    {"mnuCommPortAssign", 1121, "", ""},
    {"mnuCommUpdateSysPgmPLC", 1122, "", ""},
    {"mnuSystem", 1006, "", ""},
    {"mnuSystem_LadderComment", 1070, "", ""},
    {"mnuSystem_Ladder3D", 1071, "", ""},
    {"mnuSystem_InstMonVal", 1086, "", ""},
    {"mnuSystem_CmtDL", 1072, "", ""},
    {"mnuSysSaveLampPosition", 8752, "", ""},
    {"mnuMonRefreshFocus", 8758, "", ""},
    {"mnuSysTidyNet", 8794, "", ""},
    {"mnuSysUnUpload", 8795, "", ""},
    {"mnuSystem_ColorAssign", 1073, "", ""},
    {"mnuSystem_InitPLC", 1074, "", ""},
    {"mnuSystem__MIO", 1075, "", ""},
    {"mnuSystem__MIO_ViewSet", 1083, "", ""},
    {"mnuSystem__MIO_AutoDetect", 1082, "", ""},
    {"mnuSystem__RTC_Write", 1076, "", ""},
    {"mnuSystem__UART_Setting", 1077, "", ""},
    {"mnuPlcInfo", 1043, "...", ""},
    {"mnuSystem_FileReg", 1079, "(&F)...", ""},
    {"mnuSystem__HoldAreaAccess", 1084, "(&H)...", ""},
    {"mnuSystem__DataBankAccess", 1078, "(&D)...", ""},
    {"mnuSystem__StNo_Setting_Zt", 7020, "...", ""},
    {"mnuSystem__StNo_Setting_CP1", 7010, "...", ""},
    {"mnuConnectType", 8604, "...", ""},
    {"mnuComPortLock", 1085, "", ""},
    {"mnuSystem__ComPortConfig", 8050, "...", ""},
    {"mnuWindow", 1007, "", ""},
    {"mnuWindowSplit", 1114, "", ""},
    {"mnuWindowCascade", 1110, "", ""},
    {"mnuWindowTileHorizontal", 1111, "", ""},
    {"mnuWindowTileVertical", 1112, "", ""},
    {"mnuWindowArrangeIcons", 1113, "", ""},
    {"mnuHelp", 1008, "", ""},
    {"mnuHelpContents", 1091, "...", ""},
    {"mnuHelpIndex", 1115, "...", ""},
    {"mnuHelpSearch", 1092, "...", ""},
    {"mnuHelpBook", 1090, "(&H)...", ""},
    {"mnuHelpSupport", 1093, "...", ""},
    {"mnuHelpAbout", 1094, "", ""},
    {"mnuUndo2", 8488, "", ""},
    {"mnuCut2", 8485, "", ""},
    {"mnuCopy2", 8486, "", ""},
    {"mnuPaste2", 8487, "", ""},
    {"mnuClipboardCopy", 1036, "", ""},
    {"mnuClipboardPaste", 1037, "", ""},
    {"mnuInsertLine2", 1022, "", ""},
    {"mnuDelLine2", 1023, "", ""},
    {"mnuInsertComponent2", 8503, "", ""},
    {"mnuShiftLeft2", 8499, "(Alt-LEFT)", ""},
    {"mnuShiftRight2", 8500, "(Alt-RIGHT)", ""},
    {"mnuTidyNet2", 8618, "", ""},
    {"mnuEditSearchReplace2", 1027, "", ""},
    {"mnuFindRow2", 0, "", "mnuFindRow"},
    {"mnuFindStepNum2", 0, "", "mnuFindStepNum"},
    {"mnuFindCoil2", 0, "", "mnuFindCoil"},
    {"mnuFindCoilNext2", 0, "", "mnuFindCoilNext"},
    {"mnuBookmarkSet2", 8614, "", ""},
    {"mnuBookmarkGoto2", 8615, "", ""},
    {"mnuBookmarkDel2", 8642, "", ""},
    {"mnuBookmarkDelCmt", 1265, "", ""},
    {"mnuEditSearchReplace3", 0, "", "mnuEditSearchReplace"},
    {"mnuFindCoil3", 0, "", "mnuFindCoil"},
    {"mnuFindCoilNext3", 0, "", "mnuFindCoilNext"},
    {"mnuNumSys10", 8097, "", ""},
    {"mnuNumSys16", 8098, "", ""},};

// Buttons 1..38 take text 1200 + index, except Undo and Redo (11, 12); 40..49
// take the texts of the menu commands they stand for.
const TooltipRow kTooltips[] = {
    {1, 1201},
    {2, 1202},
    {3, 1203},
    {5, 1205},
    {7, 1207},
    {9, 1209},
    {11, 8488},
    {12, 8489},
    {14, 1211},
    {15, 1212},
    {16, 1213},
    {17, 1214},
    {18, 1215},
    {19, 1216},
    {20, 1217},
    {22, 1219},
    {23, 1220},
    {24, 1221},
    {26, 1223},
    {27, 1224},
    {28, 1225},
    {30, 1227},
    {31, 1228},
    {32, 1229},
    {33, 1230},
    {35, 1232},
    {36, 1233},
    {38, 1235},
    {40, 1052},
    {41, 1053},
    {42, 1054},
    {43, 1055},
    {44, 1050},
    {45, 1051},
    {46, 1062},
    {47, 1063},
    {48, 1240},
    {49, 2100},};

}  // namespace

// Row order matters to a caller that sets captions in one pass: a copy row reads its source's
// current caption, so it must stand after the source. mnuFindRow2, for example, comes well after
// mnuFindRow. Each source has a text number of its own, so no copy depends on another copy. A new
// copy row has to keep to this order.
const CaptionRow* CaptionTable() { return kCaptions; }
// Counted here because sizeof needs the array itself; applied to the pointer that CaptionTable
// returns, it would give the size of a pointer. The count follows the table when rows are added or
// removed.
int CaptionTableSize() { return static_cast<int>(sizeof(kCaptions) / sizeof(kCaptions[0])); }
// Rows are not indexed by button: numbers such as 4, 6 and 13 have none, so a button has to be
// found by its button field. Up to button 9 the text is 1200 + index, so 9 takes 1209. From 14 to
// 38 it is 1197 + index, so 14 takes 1211 and 38 takes 1235.
const TooltipRow* TooltipTable() { return kTooltips; }
int TooltipTableSize() { return static_cast<int>(sizeof(kTooltips) / sizeof(kTooltips[0])); }

// Both callbacks must be callable, since either may be used, depending on the row. The row of
// mnuFileOpenIL gives textOf(1301) followed by "...", while that of mnuFindCoil3 gives whatever
// captionOf returns for mnuFindCoil.
QString CaptionOfRow(const CaptionRow& row, const std::function<QString(int)>& textOf,
                     const std::function<QString(const QString&)>& captionOf) {
  // A copy takes the source's caption whole, with what was appended there, so the row's own
  // appended is not used.
  if (row.text == 0) return captionOf(QString::fromLatin1(row.copyOf));
  return textOf(row.text) + QString::fromLatin1(row.appended);
}

// The separator is visible exactly when one of the two items is, so it does not stand alone, and
// the two items are not shown together. 1028 gives separator and tc, 2052 separator and sc, 1033
// none of the three.
ConversionItems ConversionItemsForLcid(int32_t lcid) {
  ConversionItems c;
  c.separatorVisible = lcid == kLcidTraditional || lcid == kLcidSimplified;
  c.tcVisible = lcid == kLcidTraditional;
  c.scVisible = lcid == kLcidSimplified;
  return c;
}

// Only the two exact ids count as Chinese; ids of other Chinese regions also fall through to
// English.
texts::Language LanguageOfLcid(int32_t lcid) {
  if (lcid == kLcidTraditional) return texts::Language::TraditionalChinese;
  if (lcid == kLcidSimplified) return texts::Language::SimplifiedChinese;
  return texts::Language::English;
}

// Undoes LanguageOfLcid for the three languages, but not for every id: 1031 becomes English there
// and comes back from here as 1033.
int32_t LcidOfLanguage(texts::Language language) {
  switch (language) {
    case texts::Language::TraditionalChinese: return kLcidTraditional;
    case texts::Language::SimplifiedChinese: return kLcidSimplified;
    case texts::Language::English: break;
  }
  // Reached for English, and for a value outside the enumeration, so that the function returns a
  // known id in every case.
  return kLcidEnglish;
}

namespace {
// Shared by StoredLanguage and StoreLanguage, so that what one writes the other finds.
const QString kLanguageKey = QStringLiteral("Language");
}  // namespace

// Turns the stored text into a number and the number into a language: "2052" becomes 2052 and then
// SimplifiedChinese. The text may have been edited by hand, so no value of it is treated as an
// error.
texts::Language StoredLanguage() {
  const QString v = settings::GetSetting(ProgramTitle(), kSettings, kLanguageKey, QString());
  const std::optional<int32_t> lcid = vb::CLng(vb::Val(v));
  // A text that gives no usable number takes the English id; a number that is no known id ends as
  // English inside LanguageOfLcid.
  return LanguageOfLcid(lcid ? *lcid : kLcidEnglish);
}

// Writes the id in decimal, TraditionalChinese as "1028", which is the form StoredLanguage parses.
// The running interface keeps its language until ApplyUiLanguage is called.
bool StoreLanguage(texts::Language language, QString* why) {
  return settings::SaveSetting(ProgramTitle(), kSettings, kLanguageKey, QString::number(LcidOfLanguage(language)),
                               why);
}

void ApplyUiLanguage(Editor& ed, texts::Language language) {
  // Must come first: for English, GetUiLcid below takes the id from the text table, which has to
  // be the new one by then.
  SetTextLanguage(language);
  // A Chinese table that does not (yet) hold text 1000 would leave the id of
  // the English table; the chosen language decides.
  ed.start.lngUiLcid = language == texts::Language::English ? GetUiLcid() : LcidOfLanguage(language);
  // Derived from the id just set, so it has to follow that assignment; done earlier, it would
  // choose the code page of the previous language.
  ansi::SetCurrent(ansi::CodePageForLcid(ed.start.lngUiLcid));
}

// setApplicationName is static, so this may run before the application object exists.
void NameApplication() { QCoreApplication::setApplicationName(QStringLiteral("Stovel")); }
