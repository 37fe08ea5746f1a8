// The main window's settings: the conversions of stored texts, the keys its
// load reads and its unload writes, the link set-up values, the window's
// place, and the sizing helpers that fit the window to whole ladder rows.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

struct Editor;

// The section of the program's settings that most keys live in.
inline const QString kSettings = QStringLiteral("Settings");

// --- Conversions of stored texts ---

inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrTypeMismatch = 13;

// Why a stored text did not convert.
struct ConvError {
  int32_t number = 0;
  QString description;
};

// The number a whole text spells (blanks around it allowed): decimal with
// sign, point and exponent, or &H / &O constants; nothing for any other text.
std::optional<double> NumericValue(const QString& text);

// A flag from "True", "False" (any case) or a number (0 false, else true).
std::optional<int16_t> TextToFlag(const QString& text, ConvError& error);
// Integers rounded half to even; out of range is an overflow.
std::optional<int16_t> TextToInteger(const QString& text, ConvError& error);
std::optional<int32_t> TextToLong(const QString& text, ConvError& error);
std::optional<float> TextToSingle(const QString& text, ConvError& error);

// "True" or "False".
QString FlagText(int16_t flag);
// A window coordinate in twips as a decimal text.
QString TwipsText(float twips);

// The load's message for a step that failed: "ERROR " + number + ": " +
// description, with the exclamation icon.
void ShowLoadError(int32_t number, const QString& description);

// --- Reading one key; a value that does not convert shows the load's
// message and leaves the variable unchanged ---

QString MainSetting(const QString& section, const QString& key, const QString& defaultValue);
// False with the reason in why when the settings file cannot be written.
bool SaveMainSetting(const QString& section, const QString& key, const QString& value, QString* why = nullptr);
void ReadFlagSetting(const QString& section, const QString& key, const QString& def, bool& var);
void ReadIntegerSetting(const QString& section, const QString& key, const QString& def, int16_t& var);
void ReadLongSetting(const QString& section, const QString& key, const QString& def, int32_t& var);
void ReadSingleSetting(const QString& section, const QString& key, const QString& def, float& var);

// --- The load's steps ---

// The view and model options of section "Settings": Flag_Comment, Flag_3D,
// Flag_CmtDL, Path_PlcSrc, Flag_InstMonVal, PlcType; then SetPlcType when a
// model was stored.
void ReadViewSettings(Editor& ed);
// "InsertMode" into blnEditModes(0); quick entry off.
void ReadEditModes(Editor& ed);
// The link: ConnectType (above 6 taken as 1), CommPort, RemoteHost,
// RemotePort, LocalPort.
void ReadLinkSettings(Editor& ed);
// Status panel 2 for a connect type: "COM " and the port, "COM Port" without
// a port, or the socket kind.
QString LinkPanelText(int16_t connectType, int16_t commPort);
// ActFile, ViewBookMark, RefreshFocus, TidyNet, UnUpload (read after the
// window is shown).
void ReadLateSettings(Editor& ed);

// MainLeft, MainTop, MainWidth, MainHeight and WindowState; a left or top
// that is negative or beyond the screen (twips) becomes 0.
void ReadMainPlacement(Editor& ed, int screenWidthTwips, int screenHeightTwips);
// True when the stored width and height are both non-zero (the window takes
// them); otherwise the first-run path fits the window to the ladder.
bool HasStoredMainSize(const Editor& ed);

// The first-run size after FitWindowToLadder (twips): the stored size takes
// the window's; a width beyond the screen becomes the screen width, a height
// beyond it the screen height less 500 twips. Returns whether the window
// must take the corrected width and height.
struct FirstRunCaps {
  bool width = false;
  bool height = false;
};
FirstRunCaps CapFirstRunSize(Editor& ed, float windowWidthTwips, float windowHeightTwips, int screenWidthTwips,
                             int screenHeightTwips);

// The unload's writes: InsertMode; unless minimised the window state, the
// normal rectangle and the view options; PlcType whatever the state. False
// with the reason in why when the settings file cannot be written.
struct NormalRect {
  float left = 0, top = 0, width = 0, height = 0;  // twips
};
bool WriteUnloadSettings(const Editor& ed, bool minimized, int16_t windowState, const NormalRect& rect,
                         QString* why = nullptr);

// --- Sizing helpers (pixels) ---

// On a screen exactly 640 or 800 pixels wide the width is at most that;
// any other screen leaves it.
void ClampMainWidth(int16_t& width, int screenWidthPixels);
// Cuts the height to a whole number of ladder rows below the frame.
void SnapMainHeight(int16_t& height, int32_t frameTopHeight, int32_t captionHeight, int16_t rowHeight);
// Adds the default rows per screen (the ladder view's CalcRowsPerScreen),
// then snaps.
void FitMainHeight(Editor& ed, int16_t& height);

struct PixelSize {
  int16_t width = 0;
  int16_t height = 0;
};
// The size that shows the ladder view with whole rows.
PixelSize FitWindowToLadder(Editor& ed, int screenWidthPixels);
