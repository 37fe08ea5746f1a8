// Start-up of the editor without windows: feature switches, the interface
// font check, the display colours and their settings, the expansion-module
// table, the operating-system facts and tests, the layout constants, the
// global initialisation and the project path named on the command line.
// SubMain itself, which creates windows, is in submain.h.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct Editor;

// Settings section of the display colours.
inline constexpr const char* kColorSection = "ZtColorValue";

// The start values of the feature switches, except blnOptCompareContact and
// intOptTimerSplit, which the start procedure sets after the font check.
void SetFeatureSwitches(Editor& ed);

// --- Fonts ---

// The family that this system's setup installs in place of a Windows font
// with the same metrics ("Courier New" -> "Liberation Mono"); empty when the
// name has no such substitute.
QString FontSubstitute(const QString& family);

// True when the name is one of the screen fonts (exact, case-sensitive), or
// when its substitute is; otherwise shows name + " is not fonnd!" with the
// error icon and gives false.
bool FontInstalled(const QString& name, const QStringList& screenFonts);

// Chooses the five font names; false when a required font and its fallback
// are both missing. Every missing font shows its own message.
bool CheckFonts(Editor& ed, const QStringList& screenFonts);

// --- Colours ---

// The 27 defaults, then the stored values, then the fixed colours.
void InitColorTable(Editor& ed);
// Reads the 27 stored colours; a missing or unreadable value keeps the
// current one.
void LoadColorTable(Editor& ed);
// Writes the 27 colours as decimal texts, in one write of the file; false
// with the reason in why when the settings file cannot keep them.
bool StoreColorTable(const Editor& ed, QString* why = nullptr);
// The default of one stored colour (0x00BBGGRR); 0 outside 0..26.
int32_t DefaultColor(int index);
// A stored colour text read as a 32-bit number, or nothing when it is not a
// number (blank, letters, out of range).
bool ParseColorText(const QString& text, int32_t& value);

// --- Expansion modules ---
void BuildExpModuleTable(Editor& ed);

// --- Operating system ---

// Fills intOSPlatform, sngOSVersion and intOSBuild: this system reports the
// NT family at version 10.0 (so the layout and key handling take their
// modern paths) and a build number made of the kernel's major and minor
// version (major * 100 + minor).
void GetOSInfo(Editor& ed);
bool IsWin95(const Editor& ed);
bool IsNtVersion501OrLater(const Editor& ed);

// The interface language id: the numeric value of text 1000 ("&H409" is
// 1033).
int32_t GetUiLcid();

// intFrameTopHeight and intCaptionHeight for a screen of that width.
void SetLayoutConstants(Editor& ed, int screenWidthPixels);

// The program's help file beside the program.
QString HelpFilePath();

// --- Globals ---

// blnMonitorAbort, blnModified, strFileState,
// blnCommQuiet and the blank output-cell record.
void ResetGlobalFlags(Editor& ed);

// The global initialisation of the start procedure.
void InitGlobals(Editor& ed);

// --- Command line ---

// Turns a path into its long form: the absolute path when the file exists,
// else the empty text.
using LongPathFn = std::function<QString(const QString&)>;
QString LongPathName(const QString& path);

// The project path named by the command line text (the whole argument
// text): the long path name, or the text itself without its surrounding
// double quotes; trimmed, a trailing NUL dropped. On Windows 95 and for texts
// of 256 characters or more a message is shown first and the text is taken
// as it stands. An empty result means no file.
QString CommandLinePath(Editor& ed, const QString& commandLine, const LongPathFn& longPath = LongPathName);
