// The captions, tooltips and first status texts that the main window's load
// gives its controls by text number, so that the interface language of the
// run decides what the user reads, and the language switch itself.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "editor/core/texttable.h"

// One caption assignment: the text of a number directly followed by an
// appended literal, or (text 0) a copy of another control's caption, made
// after that control got its own.
struct CaptionRow {
  const char* control;
  int text;             // 0: a copy
  const char* appended;  // "" for none
  const char* copyOf;    // control whose caption is copied; "" for none
};

const CaptionRow* CaptionTable();
int CaptionTableSize();

// One toolbar tooltip: button index 1..49 and its text number.
struct TooltipRow {
  int button;
  int text;
};
const TooltipRow* TooltipTable();
int TooltipTableSize();

// The caption a row gives: textOf(number) + appended, or for a copy the
// current caption of the source (captionOf).
QString CaptionOfRow(const CaptionRow& row, const std::function<QString(int)>& textOf,
                     const std::function<QString(const QString&)>& captionOf);

// --- Language rules ---

inline constexpr int32_t kLcidTraditional = 1028;
inline constexpr int32_t kLcidSimplified = 2052;
inline constexpr int32_t kLcidEnglish = 1033;

// What the load shows of the comment-conversion items: the separator before
// them under either Chinese interface, "TradChin" only under 1028,
// "SimpChin" only under 2052; both disabled.
struct ConversionItems {
  bool separatorVisible = false;
  bool tcVisible = false;
  bool scVisible = false;
};
ConversionItems ConversionItemsForLcid(int32_t lcid);

// The interface language of a language id (1028 Traditional, 2052
// Simplified, anything else English) and back.
texts::Language LanguageOfLcid(int32_t lcid);
int32_t LcidOfLanguage(texts::Language language);

// The interface language kept in the settings ("Settings"/"Language", the
// decimal language id); English when missing or unknown.
texts::Language StoredLanguage();
// False with the reason in why when the settings file cannot be written.
bool StoreLanguage(texts::Language language, QString* why = nullptr);

// Switches the texts by number, the interface language id and the code page
// of files to a language.
struct Editor;
void ApplyUiLanguage(Editor& ed, texts::Language language);

// Names the application. No display name is set: the window system would
// add it to every window title ("Brenvistakorn - [...] — Brenvistakorn"),
// and the editor's captions already carry the program's title where the
// system shows it.
void NameApplication();
