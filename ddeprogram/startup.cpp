/*
 * Creates the PLC access object at start and moves the program's settings between the settings
 * store and plain structs. CreatePlcAccess tries the creation, and only the error for an
 * unregistered class leads through RegisterHalvard to one more try. ReadStartSettings fills in a
 * default for a flag or width that is missing or unreadable, so it has no failure to report, while
 * the storing functions return false and pass on the reason. Reader and writers share the key
 * names, such as "Width0", and the True/False spelling, so these must change together.
 */
#include "ddeprogram/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "ddeprogram/ddetexts.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "plcaccess/halvard.h"

namespace dunmark {

namespace {

const QString kSection = QStringLiteral("DDE");
constexpr int kRegistrationGuardMs = 60000;

// Gives either both pointers or neither: an object without the wanted interface is released again,
// so callers need to test only plc.
PlcAccess TryCreate(QString* error) {
  PlcAccess a;
  a.object = com::CreateObject(QString::fromLatin1(halvard::kProgId), error);
  if (a.object) a.plc = static_cast<_commPlcCB*>(a.object->QueryInterface(QString::fromLatin1(halvard::kIid)));
  if (a.object && !a.plc) {
    *error = QStringLiteral("The object offers no interface _commPlcCB");
    a.object.reset();
  }
  return a;
}

// The component's library beside the program, by its absolute path.
QString HalvardLibrary(const QString& programDir) {
  const QDir dir(programDir);
  // The program's own folder wins over "../lib". The canonical path has no ".." or symbolic links
  // left in it, so the registered path does not depend on the working directory.
  for (const QString& candidate : {dir.filePath(QStringLiteral("libhalvard.so")),
                                   dir.filePath(QStringLiteral("../lib/libhalvard.so"))}) {
    const QFileInfo info(candidate);
    if (info.isFile()) return info.canonicalFilePath();
  }
  return QString();
}

// Runs the registration tool once and waits for it; false when it could
// not run or failed, with its reason.
bool RegisterHalvard(const QString& programDir, QString* error) {
  const QString library = HalvardLibrary(programDir);
  const QString tool = QDir(programDir).filePath(QStringLiteral("comreg"));
  if (library.isEmpty()) {
    *error = QStringLiteral("libhalvard.so not found beside the program (%1)").arg(programDir);
    return false;
  }
  if (!QFileInfo(tool).isExecutable()) {
    *error = QStringLiteral("comreg not found beside the program (%1)").arg(programDir);
    return false;
  }
  QProcess process;
  process.start(tool, {QStringLiteral("-s"), library});
  // Blocks the caller for up to 60 seconds. A tool that fails to start, runs too long, crashes or
  // returns a nonzero code counts as failed; the kill matters only for one still running after the
  // timeout.
  if (!process.waitForFinished(kRegistrationGuardMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    *error = said.isEmpty() ? QStringLiteral("comreg could not register %1").arg(library) : said;
    process.kill();
    process.waitForFinished(1000);
    return false;
  }
  return true;
}

// Also takes numbers: "-1" gives true and "0" false, while an empty or other text gives missing.
bool ReadBool(const QString& key, bool missing) {
  const QString text = settings::GetSetting(AppTitle(), kSection, key).trimmed();
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double number = text.toDouble(&ok);
  return ok ? number != 0 : missing;
}

// A stored 0 is kept; a negative or unreadable width gives missing.
int ReadWidth(const QString& section, int column, int missing) {
  const QString text =
      settings::GetSetting(AppTitle(), section, QStringLiteral("Width%1").arg(column), QString::number(missing));
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value >= 0 ? value : missing;
}

}  // namespace

PlcAccess CreatePlcAccess(const QString& programDir) {
  QString error;
  PlcAccess a = TryCreate(&error);
  // The start of the error text is what selects this path, so a changed wording would switch the
  // registration off.
  if (!a.plc && error.startsWith(QLatin1String("Class not registered"))) {
    QString why;
    if (RegisterHalvard(programDir, &why))
      a = TryCreate(&error);
    else
      error += QStringLiteral("\n") + why;
  }
  if (!a.plc) ShowMsg(error, msgbox::Critical);
  return a;
}

StartSettings ReadStartSettings(int charWidth) {
  StartSettings s;
  s.strFileName = settings::GetSetting(AppTitle(), kSection, QStringLiteral("FileName"));
  s.blnAutoOpenFile = ReadBool(QStringLiteral("AutoOpenFile"), false);
  s.blnNotice = ReadBool(QStringLiteral("Notice"), true);
  // Default widths in characters: with a charWidth of 120, columns 0 to 2 get 1200 and column 3
  // gets 2400. The item list uses 10 for its columns and ignores a stored Width1. Array elements
  // past column 3 stay 0.
  const int lists[4] = {10, 10, 10, 20};
  for (int c = 0; c < 4; ++c) {
    s.widths.intChannelColWidth[size_t(c)] = ReadWidth(QStringLiteral("frmChannel"), c, lists[c] * charWidth);
    s.widths.intStationColWidth[size_t(c)] = ReadWidth(QStringLiteral("frmStation"), c, lists[c] * charWidth);
    s.widths.intItemColWidth[size_t(c)] = c == 1 ? 0 : ReadWidth(QStringLiteral("frmItem"), c, 10 * charWidth);
  }
  return s;
}

bool StoreColumnWidths(const ColumnWidths& widths, QString* why) {
  // Generic because the arrays differ in length (5 and 6). If a later list fails, the earlier ones
  // stay stored.
  const auto store = [why](const QString& section, const auto& array) {
    QList<QPair<QString, QString>> values;
    for (int c = 0; c < 4; ++c) values.append({QStringLiteral("Width%1").arg(c), QString::number(array[size_t(c)])});
    return settings::SaveSettings(AppTitle(), section, values, why);
  };
  // The first list that cannot be stored tells why; the others are not tried.
  return store(QStringLiteral("frmChannel"), widths.intChannelColWidth) &&
         store(QStringLiteral("frmStation"), widths.intStationColWidth) &&
         store(QStringLiteral("frmItem"), widths.intItemColWidth);
}

bool SaveDdeSettings(const QList<QPair<QString, QString>>& values, QString* why) {
  return settings::SaveSettings(AppTitle(), kSection, values, why);
}

bool SaveDdeSetting(const QString& key, const QString& value, QString* why) {
  return SaveDdeSettings({{key, value}}, why);
}

// Writes the spelling that ReadBool recognises, so it must not be translated.
QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace dunmark
