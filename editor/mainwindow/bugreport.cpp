/*
 * Builds the text and the name of an error report, keeps the sender's details in the settings and
 * uploads a finished file by FTP. The steps are separate: CurrentTrace supplies the trace for
 * BugReportText, but no function here writes the file, so it must be on disk before UploadReport
 * gets its path. The upload goes through function pointers that Curl() resolves on first use.
 */
#include "editor/mainwindow/bugreport.h"

#include <curl/curl.h>

#include <QFile>
#include <QLibrary>
#include <QLocale>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/roles.h"
#include "editor/mainwindow/mainsettings.h"
#include "platform/settings.h"

namespace {

const QString kReportSection = QStringLiteral("Settings");
const QString kReportCrLf = QStringLiteral("\r\n");

// libcurl calls this for each block of the upload. A return of 0 at the end of the file ends the
// data. A read error, -1 from QFile, has to become the abort code, since cast to size_t it would
// look like a huge count.
size_t ReadFromFile(char* buffer, size_t size, size_t count, void* stream) {
  auto* file = static_cast<QFile*>(stream);
  const qint64 n = file->read(buffer, static_cast<qint64>(size * count));
  return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// The FTP client library is loaded when the first report is sent, not when
// the program starts: it brings some twenty libraries of its own (TLS,
// Kerberos, LDAP, SSH) whose linking would lengthen every start.
struct CurlFunctions {
  // Null marks the whole library as unusable; UploadReport tests only this pointer.
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  QString failure;  // why the library could not be used
};

const CurlFunctions& Curl() {
  // The static runs the loader once and keeps its result, a failure included, so a library that
  // could not be loaded is not tried again in this run.
  static const CurlFunctions functions = [] {
    CurlFunctions f;
    // The destructor of QLibrary does not unload the library, so the resolved pointers stay valid
    // after this local object is gone.
    QLibrary library(QStringLiteral("curl"), KELVO_CURL_SOVERSION);
    if (!library.load()) {
      f.failure = library.errorString();
      return f;
    }
    f.easy_init = reinterpret_cast<decltype(f.easy_init)>(library.resolve("curl_easy_init"));
    f.easy_setopt = reinterpret_cast<decltype(f.easy_setopt)>(library.resolve("curl_easy_setopt"));
    f.easy_perform = reinterpret_cast<decltype(f.easy_perform)>(library.resolve("curl_easy_perform"));
    f.easy_cleanup = reinterpret_cast<decltype(f.easy_cleanup)>(library.resolve("curl_easy_cleanup"));
    f.easy_strerror = reinterpret_cast<decltype(f.easy_strerror)>(library.resolve("curl_easy_strerror"));
    if (!f.easy_init || !f.easy_setopt || !f.easy_perform || !f.easy_cleanup || !f.easy_strerror) {
      f.failure = library.errorString();
      // A partly resolved library has to count as absent, or UploadReport would go on to call a
      // null pointer.
      f.easy_init = nullptr;
    }
    return f;
  }();
  return functions;
}

}  // namespace

QString BugReportText(const QString& trace, const QString& user, const QString& email, const QDateTime& now) {
  const QLocale locale;
  QString text = QStringLiteral("Version : ") + ProgramVersionText() + kReportCrLf;
  // Date and time follow the default locale, so their form differs between users; ReportFileName
  // uses a fixed pattern instead.
  text += QStringLiteral("Date : ") + locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
          locale.toString(now.time(), QLocale::LongFormat) + kReportCrLf;
  text += QStringLiteral("User : ") + user + kReportCrLf;
  text += QStringLiteral("Email : ") + email + kReportCrLf;
  text += trace;
  return text;
}

QString CurrentTrace(Editor& ed) { return ed.roles.trace ? ed.roles.trace->GetTraceText() : QString(); }

std::optional<QString> ReportFileName(const QDateTime& now) {
  if (!now.isValid()) return std::nullopt;
  // Zero-padded fields of fixed width make the names sort by time. Two moments within the same
  // second give the same name.
  const QStringList date = now.date().toString(QStringLiteral("yyyy/MM/dd")).split(u'/');
  const QStringList time = now.time().toString(QStringLiteral("HH:mm:ss")).split(u':');
  if (date.size() != 3 || time.size() != 3) return std::nullopt;
  return date.join(QString()) + time.join(QString()) + QStringLiteral(".txt");
}

QString ReportUser() { return MainSetting(kReportSection, QStringLiteral("User"), QString()); }
QString ReportEmail() { return MainSetting(kReportSection, QStringLiteral("Email"), QString()); }

bool SaveReportUser(const QString& user, const QString& email, QString* why) {
  return settings::SaveSettings(ProgramTitle(), kReportSection,
                                {{QStringLiteral("User"), user}, {QStringLiteral("Email"), email}}, why);
}

QString ReportFtpPassword() { return MainSetting(kReportSection, QStringLiteral("BugReportPassword"), QString()); }

bool UploadReport(const QString& host, const QString& localPath, const QString& remoteName, QString* error) {
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const CurlFunctions& api = Curl();
  if (!api.easy_init) {
    if (error) *error = QStringLiteral("no FTP client: ") + api.failure;
    return false;
  }
  CURL* curl = api.easy_init();
  if (!curl) {
    if (error) *error = QStringLiteral("no FTP client");
    return false;
  }
  const QByteArray url = (QStringLiteral("ftp://") + host.trimmed() + u'/' + remoteName).toUtf8();
  const QByteArray user = QByteArrayLiteral("anonymous");
  const QByteArray password = ReportFtpPassword().toUtf8();
  char message[CURL_ERROR_SIZE] = {};
  api.easy_setopt(curl, CURLOPT_URL, url.constData());
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  api.easy_setopt(curl, CURLOPT_USERNAME, user.constData());
  api.easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  api.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  api.easy_setopt(curl, CURLOPT_READFUNCTION, ReadFromFile);
  // ReadFromFile gets this pointer back as stream, so file must stay open until easy_perform
  // returns.
  api.easy_setopt(curl, CURLOPT_READDATA, &file);
  api.easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  // Seconds for the whole transfer, connecting included. The call is variadic and libcurl reads a
  // long here, hence the L.
  api.easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  api.easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  // Keeps libcurl from using signals for its timeouts, which could disturb other threads.
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = api.easy_perform(curl);
  // Freed before rc is tested, so both outcomes release the handle; message is a local buffer and
  // stays readable.
  api.easy_cleanup(curl);
  if (rc != CURLE_OK) {
    // The buffer stays empty when libcurl has no detail to give; the general text of the code
    // serves then.
    if (error) *error = message[0] ? QString::fromLocal8Bit(message) : QString::fromLatin1(api.easy_strerror(rc));
    return false;
  }
  return true;
}
