// The error report: the trace with the program's version, the date and the
// user's name and e-mail address, saved as a text file named after the
// moment it was made and sent to an FTP server.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

struct Editor;

// "Version : ", "Date : ", "User : ", "Email : " lines, then the trace
// lines (each ending in CR LF, oldest first), lines separated by CR LF.
QString BugReportText(const QString& trace, const QString& user, const QString& email, const QDateTime& now);
// The trace of the run (empty when nothing answers for it).
QString CurrentTrace(Editor& ed);

// The report file name of a moment: year, month, day, hour, minute and
// second run together, then ".txt" (20240302090507.txt); nullopt when the
// moment has no valid date and time.
std::optional<QString> ReportFileName(const QDateTime& now);

// The user's name and e-mail address kept for the report ("Settings":
// "User" and "Email"), and the FTP password of the report server
// ("Settings"/"BugReportPassword").
QString ReportUser();
QString ReportEmail();
// Both in one write; false with the reason in why when the settings file
// cannot be written.
bool SaveReportUser(const QString& user, const QString& email, QString* why = nullptr);
QString ReportFtpPassword();

// Sends the local file to the FTP server host (a host name or address,
// optionally with ":port") under remoteName, as user "anonymous" with the
// password of the settings. False with the reason in error when the upload
// failed.
bool UploadReport(const QString& host, const QString& localPath, const QString& remoteName, QString* error);
