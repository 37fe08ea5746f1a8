// The one message box of the editor, the error reporter with its error
// window and the error log "Error.log".
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

struct Editor;
class QObject;

// The program title, the caption of boxes shown without a title.
QString ProgramTitle();

// Shows a message box (classic style codes: buttons plus icon) and returns
// the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No ...). An empty title shows
// the program title.
int ShowMessage(const QString& prompt, int buttons = 0, const QString& title = QString());

// What a settings write that failed held, which says how often the failure
// is said.
enum class SettingsWrite {
  // What the user chose (a menu's mark, a dialog's fields): said at each
  // write, as the answer to what he did.
  Chosen,
  // What the program keeps by itself as the user works (a window's place,
  // the recent files, the file last open): said once a run, the first time
  // nothing else said it, and not while the program closes (its end-of-run
  // save says it then).
  Own,
};
// Says that settings cannot be kept (the next start reads the ones saved
// before), with the reason a failed save gave ("The settings cannot be
// saved: " and the reason), over the window over (none: the window the user
// is typing in); the focus is back where it was after it.
void SayUnsavedSettings(Editor& ed, const QString& why, QObject* over = nullptr,
                        SettingsWrite kind = SettingsWrite::Chosen);
// Writes a setting the program keeps by itself into the editor's settings
// file; one the file cannot keep is said as such (SettingsWrite::Own).
void KeepOwnSetting(Editor& ed, const QString& section, const QString& key, const QString& value);

// The run-time error being handled: what the error handler of a procedure
// caught before it reports it.
struct RuntimeError {
  int32_t number = 0;  // 0: no error pending
  QString description;
  QString source;
  QString helpFile;
  int32_t helpContext = 0;
  int32_t line = 0;  // line number of the failing statement, 0 when unknown
};

// Error context and error window.
struct ErrorState {
  QString strErrModule;  // window or module where the error happened
  QString strErrProc;    // procedure
  QString strErrDetail;  // detail text; kept until a caller sets it anew
  int16_t intErrCount = 0;  // reports in the current error window
  int16_t intErrTicks = 0;  // ticks left in the error window
  RuntimeError err;         // the pending run-time error
  // Settings that cannot be saved were said this run (SayUnsavedSettings).
  bool blnUnsavedSettingsSaid = false;
};

// Sets the pending run-time error (what a caught error hands to the reporter).
void RaiseRuntimeError(Editor& ed, int32_t number, const QString& description,
                       const QString& source = QString(), int32_t line = 0);
void ClearRuntimeError(Editor& ed);

// Reports the pending run-time error: the box, the log record, and after the
// third report within the error window the offer to close the program.
void ReportError(Editor& ed, const QString& extra, const QString& message);
// A file that could not be opened, read or written, through the reporter:
// the window (module) and procedure where it happened, the error number
// with the system's reason as its description, and the path as the extra
// text. The pending error is cleared afterwards.
void ReportFileError(Editor& ed, const QString& module, const QString& proc, const QString& path, int32_t number,
                     const QString& reason);
// The number of a file that could not be opened for reading: 53 (file not
// found) when the path names nothing, else 75 (path or file access error).
int32_t FileOpenErrorNumber(const QString& path);
// An unexpected condition (a damaged program found by a scan): the text and
// the pending error's description (a subscript error when none is pending)
// go into the trace, a critical box shows text 8717 with both, then
// OfferSaveAfterError.
void ReportUnexpectedError(Editor& ed, const QString& text);
// With unsaved changes, asks (text 8717, Yes/No) and on Yes runs Save As.
void OfferSaveAfterError(Editor& ed);

// Appends one record to Error.log; false when the log could not be written.
bool WriteErrorLog(Editor& ed, const QString& message, const QString& reportText);

// One tick of the error window (the housekeeping timer calls it).
void ErrWindowTick(Editor& ed);

// --- Process-wide settings of the reporter ---

// Version shown as "major.minor.revision".
void SetProgramVersion(int major, int minor, int revision);
QString ProgramVersionText();

