// The version check of the start-up: the version, history and news texts
// read over HTTP(S) from the "/download-plc/" folder of the maker's web
// site (a setting), a newer version offered once, news opened once per news
// date. Addresses that come from the server are opened only when they are
// http or https on the configured host, and only through the desktop's URL
// opener; nothing is ever run.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

struct Editor;

// Settings of the check (section "Settings"): the site's root, e.g.
// "https://www.example.com" (scheme, host and port), and the support page.
// Both are empty by default: without a site no check is made.
inline constexpr const char* kUpdateSiteKey = "UpdateSite";
inline constexpr const char* kSupportPageKey = "SupportPage";
QString DefaultUpdateSite();
QString DefaultSupportPage();
// The configured site root, as read from the settings store.
QUrl UpdateSite();

// The three file names for a user-interface language (1028, 2052, other).
struct VersionFileNames {
  QString version, history, news;
};
VersionFileNames VersionFilesFor(int32_t lcid);

// A version as one number: major x 65536 + minor x 256 + revision, each
// part taken modulo 256.
int32_t VersionNumber(int major, int minor, int revision);
// The program's own version number (ProgramVersionText).
int32_t OwnVersionNumber();

// True when url may be opened: http or https, on the host of site.
bool IsSiteUrl(const QUrl& url, const QUrl& site);

// One synchronous HTTP GET. Ok with the body (decoded as UTF-8, or in the
// code page of lcid when it is not valid UTF-8); TimedOut after timeoutMs;
// Unreachable when no connection could be made (no network, unknown host,
// refused), which the check treats as being offline.
enum class FetchResult { Ok, TimedOut, Unreachable, HttpError };
FetchResult FetchText(const QUrl& url, int timeoutMs, int32_t lcid, QString& text);

// What the parse of a version text found.
struct VersionOffer {
  enum Kind { NotVersion, BadNumber, Version } kind = NotVersion;
  int16_t major = 0, minor = 0, revision = 0;
  QString error;  // BadNumber: the description of the failure
};
// Line 1 of the text: "Version:" then major.minor.revision in decimal.
VersionOffer ParseVersionText(const QStringList& lines);
// The text split into lines at CR LF; an empty text has no line.
QStringList SplitCrLf(const QString& text);

// The whole check, as the version window's load runs it.
struct VersionCheck {
  explicit VersionCheck(Editor& ed);

  // Opens an address for the user: the version window hands in the
  // desktop's URL opener (QDesktopServices), which this model library
  // cannot reach itself.
  std::function<bool(const QUrl&)> openUrl;
  int timeoutMs = 15000;

  // Runs the news part, then the version part. True when a newer version
  // is offered: caption, history and the download target are then set.
  bool Run();
  // The news part alone.
  void ShowNews();
  // The download button: opens the download target when it lies on the
  // site; false when it was refused.
  bool Download();

  QUrl base;  // <site>/download-plc/
  QUrl versionUrl, historyUrl, newsUrl;
  QString caption;       // the download button's caption
  QString history;       // shown in the window
  QString downloadFile;  // line 2 of the version text
  QString downloadBase;  // line 3, when given
  QStringList refused;   // addresses from the server that were not opened

 private:
  // Reports an unexpected failure of procedure proc while reading url.
  void Report(const QString& proc, int32_t number, const QString& description, const QUrl& url);
  bool Open(const QUrl& url);

  Editor& ed_;
  QUrl site_;
};
