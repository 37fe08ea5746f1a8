/*
 * Shows the editor's message boxes and turns the pending error in ed.err into a box and a record
 * in Error.log. A caller sets the module, procedure and pending error before ReportError, which
 * logs first and shows the box afterwards; ReportFileError does the whole sequence for file
 * failures. ReportError and ErrWindowTick share a counter and a countdown, so reports that follow
 * closely lead to an offer to end the program.
 */
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <cstdlib>
#include <optional>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/roles.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "platform/ansicodec.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

// Reads as 1.0.0 until SetProgramVersion is called.
int g_verMajor = 1, g_verMinor = 0, g_verRevision = 0;

const QString kCrLf = QStringLiteral("\r\n");

// The labels of the log record, kept as the program has always written them
// (Big5 bytes, whatever the code page of the rest of the record).
QByteArray Label(const char16_t* text) {
  return ansi::Encode(QString::fromUtf16(text), ansi::CodePage::Traditional) + ": ";
}

// The system's default language id as the log records it.
int SystemLangId() {
  const QLocale loc = QLocale::system();
  switch (loc.language()) {
    case QLocale::Chinese:
      switch (loc.territory()) {
        case QLocale::Taiwan: return 0x0404;
        case QLocale::HongKong: return 0x0C04;
        case QLocale::Macau: return 0x1404;
        case QLocale::Singapore: return 0x1004;
        default: return 0x0804;
      }
    case QLocale::English:
      switch (loc.territory()) {
        case QLocale::UnitedKingdom: return 0x0809;
        case QLocale::Australia: return 0x0C09;
        case QLocale::Canada: return 0x1009;
        default: return 0x0409;
      }
    case QLocale::German: return 0x0407;
    case QLocale::French: return 0x040C;
    case QLocale::Japanese: return 0x0411;
    case QLocale::Korean: return 0x0412;
    // Unlisted languages are recorded as US English, so 0x0409 in a log does not prove an English
    // system.
    default: return 0x0409;
  }
}

// Opens Error.log for appending in the first folder that allows it.
bool OpenLog(QFile& f) {
  // The program folder comes first; the user's application data folder is the fallback when the
  // log cannot be opened there.
  QStringList folders{ProgramFolder()};
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!data.isEmpty()) folders.append(data);
  for (const QString& folder : folders) {
    if (folder.isEmpty()) continue;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) continue;
    f.setFileName(QDir(folder).filePath(QStringLiteral("Error.log")));
    // Opening is itself the test for write access. On success the file stays open for the caller
    // to write and close.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
  }
  return false;
}

}  // namespace

QString ProgramTitle() { return QStringLiteral("Brenvistakorn"); }

int ShowMessage(const QString& prompt, int buttons, const QString& title) {
  return msgbox::Show(prompt, buttons, title.isEmpty() ? ProgramTitle() : title);
}

void SayUnsavedSettings(Editor& ed, const QString& why, QObject* over, SettingsWrite kind) {
  bool& said = ed.err.blnUnsavedSettingsSaid;
  // Only Own failures are held back. A Chosen failure is always shown, yet it also sets the flag,
  // so later Own failures stay silent for the rest of the run.
  if (kind == SettingsWrite::Own && (said || ed.work.strWork_Now == u"MainQuit")) return;
  said = true;
  // Without a window of its own: the window of an enclosing scope, else the
  // one with the focus.
  std::optional<msgbox::OwnerScope> scope;
  // The optional lives to the end of the function, so the owner window stays in force while the
  // box is open.
  if (over) scope.emplace(over);
  ShowMessage(GetResText(kTextSettingsNotSaved) + why, msgbox::Exclamation, ProgramTitle());
}

void KeepOwnSetting(Editor& ed, const QString& section, const QString& key, const QString& value) {
  QString why;
  if (!settings::SaveSetting(ProgramTitle(), section, key, value, &why))
    SayUnsavedSettings(ed, why, nullptr, SettingsWrite::Own);
}

void RaiseRuntimeError(Editor& ed, int32_t number, const QString& description, const QString& source,
                       int32_t line) {
  // Replaces the whole record, so no help file or line number of an earlier error survives.
  ed.err.err = RuntimeError{number, description, source, QString(), 0, line};
}

void ClearRuntimeError(Editor& ed) { ed.err.err = RuntimeError{}; }

void ReportFileError(Editor& ed, const QString& module, const QString& proc, const QString& path, int32_t number,
                     const QString& reason) {
  ed.err.strErrModule = module;
  ed.err.strErrProc = proc;
  RaiseRuntimeError(ed, number, reason);
  ReportError(ed, path, QString());
  // Only the pending error is cleared; the module and procedure names stay in ed.err.
  ClearRuntimeError(ed);
}

int32_t FileOpenErrorNumber(const QString& path) { return QFileInfo::exists(path) ? 75 : 53; }

void SetProgramVersion(int major, int minor, int revision) {
  g_verMajor = major;
  g_verMinor = minor;
  g_verRevision = revision;
}

QString ProgramVersionText() {
  return QStringLiteral("%1.%2.%3").arg(g_verMajor).arg(g_verMinor).arg(g_verRevision);
}

namespace {

// The bytes of one log record.
QByteArray BuildErrorLogRecord(Editor& ed, const QString& message, const QString& reportText) {
  // The record starts with the trace text, followed by labelled lines and a closing rule of 80
  // equals signs. The parameter and message lines are left out when empty.
  const ErrorState& e = ed.err;
  QByteArray rec = ansi::Encode(ed.roles.trace ? ed.roles.trace->GetTraceText() : QString());
  auto line = [&](const char16_t* label, const QString& value) {
    rec += Label(label);
    rec += ansi::Encode(value);
    rec += "\r\n";
  };
  line(u"時    間", clk::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
  line(u"版    本", ProgramVersionText());
  line(u"錯誤位置", e.strErrModule + u'.' + e.strErrProc + u'.' + QString::number(e.err.line));
  line(u"錯誤代碼", QString::number(e.err.number));
  line(u"錯誤敘述", e.err.description);
  if (!reportText.isEmpty()) line(u"參    數", reportText);
  if (!message.isEmpty()) line(u"訊    息", message);
  line(u"作業系統", QString::number(ed.start.intOSPlatform) + QStringLiteral(", ") +
                        QString::number(static_cast<double>(ed.start.sngOSVersion)) + QStringLiteral(", ") +
                        QString::number(ed.start.intOSBuild) + QStringLiteral(", H") +
                        QString::number(SystemLangId(), 16).toUpper());
  rec += QByteArray(80, '=');
  rec += "\r\n\r\n";
  return rec;
}

}  // namespace

bool WriteErrorLog(Editor& ed, const QString& message, const QString& reportText) {
  QFile f;
  if (!OpenLog(f)) return false;
  const QByteArray rec = BuildErrorLogRecord(ed, message, reportText);
  const bool ok = f.write(rec) == rec.size();
  f.close();
  // QFile buffers writes, so a full disk may show only when close flushes; the error state is
  // therefore read after it.
  return ok && f.error() == QFileDevice::NoError;
}

// Each report raises the count and restarts the 100-tick window. The first two show a plain box;
// from the third on, the user is asked whether to close the program. Answering No lets it run on,
// and the question returns with every report until the window runs out.
void ReportError(Editor& ed, const QString& extra, const QString& message) {
  ErrorState& e = ed.err;
  // The count stops at 32767 instead of overflowing its 16 bits.
  e.intErrCount = static_cast<int16_t>(std::min<int>(e.intErrCount + 1, 32767));
  e.intErrTicks = 100;

  QString text = QStringLiteral("ERROR ") + QString::number(e.err.number) + QStringLiteral(": ") +
                 e.err.description + kCrLf;
  text += GetResText(kTextUnpredictableErrorClose) + kCrLf;
  text += QStringLiteral("Ver ") + ProgramVersionText() + kCrLf;
  if (!e.strErrModule.isEmpty()) text += e.strErrModule + u'.' + e.strErrProc;
  if (e.err.line != 0) text += u'.' + QString::number(e.err.line);
  text += kCrLf;
  if (!extra.isEmpty()) text += extra + kCrLf;
  if (!e.strErrDetail.isEmpty()) text += e.strErrDetail + kCrLf;

  // A log that cannot be written must not raise a second report: the report
  // is shown without the log's mention.
  const bool logged = WriteErrorLog(ed, message, text);

  if (!message.isEmpty()) text += message + kCrLf;
  if (logged) text += QStringLiteral("(Error.Log)") + kCrLf;

  if (e.intErrCount < 3) {
    ShowMessage(text, msgbox::Critical | msgbox::OKOnly, ProgramTitle());
    return;
  }
  text += kCrLf + GetResText(kTextCloseApplication) + kCrLf;
  if (ShowMessage(text, msgbox::Critical | msgbox::YesNo, ProgramTitle()) != msgbox::Yes) return;
  // The port is closed explicitly because _Exit runs no destructors or exit handlers.
  if (MainWindowHost* m = ed.roles.mainWindow) m->CloseMainPort();
  // Ends at once: no unload questions, nothing saved.
  std::_Exit(0);
}

void ErrWindowTick(Editor& ed) {
  ErrorState& e = ed.err;
  if (e.intErrTicks > 0) {
    --e.intErrTicks;
    // The count falls to zero only after 100 ticks without a new report, since ReportError sets
    // the countdown back to 100.
    if (e.intErrTicks == 0) e.intErrCount = 0;
  }
}

void ShowErrorAndTrace(Editor& ed, const QString& text) {
  if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(text);
}

void ReportUnexpectedError(Editor& ed, const QString& text) {
  // A damaged record found by a check raises no error of its own: it is
  // reported as the subscript error the walk would have met.
  const bool raised = ed.err.err.number == 0;
  // The flag remembers that the error was put in here, so only that one is cleared at the end and
  // a caller's own pending error is kept.
  if (raised) RaiseRuntimeError(ed, 9, QStringLiteral("Subscript out of range"));
  const QString description = ed.err.err.description;
  if (TraceSink* t = ed.roles.trace) {
    t->AddTrace(text);
    t->AddTrace(description);
  }
  ShowMessage(GetResText(kTextUnpredictableError) + kCrLf + text + kCrLf + u'(' + description + u')', msgbox::Critical, QString());
  OfferSaveAfterError(ed);
  if (raised) ClearRuntimeError(ed);
}

void OfferSaveAfterError(Editor& ed) {
  // With nothing modified there is nothing to lose, so no question is asked.
  if (!ed.doc.blnModified) return;
  if (ShowMessage(GetResText(kTextUnpredictableError) + kCrLf, msgbox::YesNo, QString()) != msgbox::Yes) return;
  if (DocumentHost* d = ed.roles.documents) d->SaveUnderNewName(false);
}
