// Conversion of every comment text of the project between Traditional and
// Simplified Chinese: the net comments of the comment rows and the nickname,
// comment and wiring texts of the device comment tables. The character
// mapping is OpenCC's (Taiwan variants on the Traditional side). Texts are
// held as Unicode in the editor, so the conversion needs no code-page repair:
// the project's recorded language (lngProjectLcid) decides the code page its
// texts are written in at the next save.
#pragma once

#include <QString>

struct Editor;

// True when OpenCC and its two configurations (tw2s.json, s2tw.json) can be
// loaded; loads them (once a run) to find out.
bool ScriptConverterAvailable();
// True when the two configurations are there, as OpenCC would find them (in
// the working directory, else in OpenCC's data folder); loads nothing. Whether a conversion is offered depends on this alone:
// the dictionaries are loaded only when a conversion runs.
bool ScriptConverterInstalled();
// What is shown when they cannot.
QString ScriptConverterMissingText();

// One text in place; an empty text and a text of ASCII characters only stay
// exactly as they are. False when the converter is not available (the text
// is then unchanged).
bool ConvertTextToSC(QString& text);
bool ConvertTextToTC(QString& text);

// Every comment text of the project, in this order: the net comments of the
// grid rows 0..intLadderLength-1, then the tables X and Y (nickname, comment,
// wiring), M0..M2, S0..S3, T0..T3, C0..C4, D0..D2, P and N (nickname,
// comment), each up to the model's highest offset. A set blnUserStop ends
// the walk after the current row or entry.
void ConvertComments_SC(Editor& ed);
void ConvertComments_TC(Editor& ed);

// The conversion commands of the main window (mnuLCID_SC, mnuLCID_TC): the
// question (text 8821), the walk, the new project language, the command
// disabled, the ladder to be translated again and redrawn. Without the
// converter the command is disabled and the reason shown. True when the
// texts were converted.
bool mnuLCID_SC_Click(Editor& ed);
bool mnuLCID_TC_Click(Editor& ed);
