/*
 * Asks the configured site for news and for a newer program version. The VersionCheck constructor
 * works out the file addresses; Run shows the news, reads the version file, compares its number
 * with the last one offered and the program's own, and fills the file name, caption and history.
 * Download builds on what Run stored, so it comes after a Run that returned true. Pages and
 * downloads both go through Open, which passes an address on only when its host is the site's.
 */
#include "editor/mainwindow/versioncheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/mainwindow/mainsettings.h"
#include "platform/ansicodec.h"

namespace {

const QString kVersionSection = QStringLiteral("Settings");
const QString kVersionCrLf = QStringLiteral("\r\n");

QString Setting(const char* key, const QString& fallback) {
  return MainSetting(kVersionSection, QString::fromLatin1(key), fallback);
}

// A decimal part of a version line as a 16-bit integer, or the reason why
// it is none.
bool ToInteger(const QString& text, int16_t& value, QString& error) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok) {
    error = QStringLiteral("Type mismatch");
    return false;
  }
  // 40000 fits an int but not the 16-bit value, so it is refused rather than cut by the cast. Run
  // picks the error number by comparing with this exact word.
  if (n < -32768 || n > 32767) {
    error = QStringLiteral("Overflow");
    return false;
  }
  value = static_cast<int16_t>(n);
  return true;
}

}  // namespace

// Empty until the maker's site is configured: no request leaves the
// program unless the settings name a site.
QString DefaultUpdateSite() { return QString(); }
QString DefaultSupportPage() { return QString(); }

QUrl UpdateSite() { return QUrl(Setting(kUpdateSiteKey, DefaultUpdateSite()).trimmed()); }

VersionFileNames VersionFilesFor(int32_t lcid) {
  // Any id other than these two gets the Eng files: 2052 gives NewsSC.txt, 1033 gives NewsEng.txt.
  const QString tag = lcid == 1028 ? QStringLiteral("TC") : lcid == 2052 ? QStringLiteral("SC") : QStringLiteral("Eng");
  return {QStringLiteral("BrenvistakornVersion") + tag + QStringLiteral(".txt"),
          QStringLiteral("History") + tag + QStringLiteral(".txt"), QStringLiteral("News") + tag + QStringLiteral(".txt")};
}

int32_t VersionNumber(int major, int minor, int revision) {
  // Packing puts the major part highest, so a plain integer comparison orders versions: 1.2.3
  // becomes 0x010203, or 66051. Each part must stay within 0..255 for that order to hold.
  return ((major & 0xFF) << 16) | ((minor & 0xFF) << 8) | (revision & 0xFF);
}

int32_t OwnVersionNumber() {
  const QStringList parts = ProgramVersionText().split(u'.');
  // Missing or unreadable parts count as 0, so "2.5" is taken as 2.5.0.
  const auto part = [&](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
  return VersionNumber(part(0), part(1), part(2));
}

bool IsSiteUrl(const QUrl& url, const QUrl& site) {
  if (!url.isValid() || site.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != u"http" && scheme != u"https") return false;
  // The whole host must match, ignoring case; a subdomain of the site counts as another host.
  return url.host().compare(site.host(), Qt::CaseInsensitive) == 0;
}

FetchResult FetchText(const QUrl& url, int timeoutMs, int32_t lcid, QString& text) {
  text.clear();
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The local loop makes the call wait for the reply. If the reply had already finished, its
  // signal would not come again and the loop would never quit, hence the test.
  if (!reply->isFinished()) loop.exec();
  const QNetworkReply::NetworkError error = reply->error();
  const QByteArray body = reply->readAll();
  reply->deleteLater();
  switch (error) {
    case QNetworkReply::NoError: break;
    // Qt reports a transfer cut off by setTransferTimeout as a cancelled operation, so both codes
    // mean a timeout here.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return FetchResult::TimedOut;
    default:
      // The test relies on the numeric order of Qt's error codes; connection errors such as host
      // not found lie below the range and end as Unreachable.
      if (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownServerError)
        return FetchResult::HttpError;
      if (error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure)
        return FetchResult::HttpError;
      return FetchResult::Unreachable;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The assignment is what runs the decoder, so hasError can be asked only after it. Bytes that
  // are not valid UTF-8 are decoded again with the code page of the language.
  text = utf8.decode(body);
  if (utf8.hasError()) text = ansi::Decode(body, ansi::CodePageForLcid(lcid));
  return FetchResult::Ok;
}

QStringList SplitCrLf(const QString& text) {
  // Splitting an empty text would give one empty line, and callers that test for no lines would
  // miss it.
  if (text.isEmpty()) return {};
  return text.split(kVersionCrLf);
}

VersionOffer ParseVersionText(const QStringList& lines) {
  VersionOffer offer;
  if (lines.isEmpty()) return offer;
  const QStringList head = lines[0].split(u':');
  // Only the exact form "Version:1.2.3" goes on; other text returns the offer as it was
  // constructed.
  if (head.size() != 2 || head[0] != u"Version") return offer;
  const QStringList parts = head[1].split(u'.');
  if (parts.size() != 3) return offer;
  if (!ToInteger(parts[0], offer.major, offer.error) || !ToInteger(parts[1], offer.minor, offer.error) ||
      !ToInteger(parts[2], offer.revision, offer.error)) {
    offer.kind = VersionOffer::BadNumber;
    return offer;
  }
  offer.kind = VersionOffer::Version;
  return offer;
}

VersionCheck::VersionCheck(Editor& ed) : ed_(ed), site_(UpdateSite()) {
  const VersionFileNames files = VersionFilesFor(ed_.start.lngUiLcid);
  // The leading slash starts at the site's root whatever path the setting has, and the closing
  // slash makes the file names resolve inside this folder.
  base = site_.resolved(QUrl(QStringLiteral("/download-plc/")));
  versionUrl = base.resolved(QUrl(files.version));
  historyUrl = base.resolved(QUrl(files.history));
  newsUrl = base.resolved(QUrl(files.news));
}

void VersionCheck::Report(const QString& proc, int32_t number, const QString& description, const QUrl& url) {
  ErrorState& e = ed_.err;
  // The detail field is borrowed for the address and put back at the end, after the error has been
  // raised, reported and cleared.
  const QString detail = e.strErrDetail;
  e.strErrModule = QStringLiteral("frmVersionUpdate");
  e.strErrProc = proc;
  e.strErrDetail = QStringLiteral("URL=") + url.toString();
  RaiseRuntimeError(ed_, number, description);
  ReportError(ed_, QString(), QString());
  ClearRuntimeError(ed_);
  e.strErrDetail = detail;
}

bool VersionCheck::Open(const QUrl& url) {
  if (!IsSiteUrl(url, site_)) {
    refused.append(url.toString());
    return false;
  }
  // Without an openUrl callback nothing is opened and the result is false.
  return openUrl ? openUrl(url) : false;
}

bool VersionCheck::Run() {
  if (!site_.isValid() || site_.host().isEmpty()) return false;
  // The news does not affect the version check, which goes on even when no news could be read.
  ShowNews();

  QString text;
  if (FetchText(versionUrl, timeoutMs, ed_.start.lngUiLcid, text) != FetchResult::Ok) return false;
  const QStringList lines = SplitCrLf(text);
  const VersionOffer offer = ParseVersionText(lines);
  if (offer.kind == VersionOffer::NotVersion) return false;
  if (offer.kind == VersionOffer::BadNumber) {
    Report(QStringLiteral("Form_Load"), offer.error == u"Overflow" ? 6 : 13, offer.error, versionUrl);
    return false;
  }
  const int32_t offered = VersionNumber(offer.major, offer.minor, offer.revision);
  bool ok = false;
  const int32_t last = Setting("LastVersion", QStringLiteral("0")).trimmed().toInt(&ok);
  // Only the very number offered last is skipped: with 1.4.0 stored and 1.2.0 running, an offered
  // 1.3.0 still goes through.
  if ((ok && offered == last) || OwnVersionNumber() >= offered) return false;
  if (lines.size() < 2) {
    Report(QStringLiteral("Form_Load"), 9, QStringLiteral("Subscript out of range"), versionUrl);
    return false;
  }
  downloadFile = lines[1];
  // The third line is optional; when it is absent or empty, Download uses base.
  if (lines.size() > 2) downloadBase = lines[2];
  caption = GetResText(kTextDownload) + QStringLiteral("V%1.%2.%3").arg(offer.major).arg(offer.minor).arg(offer.revision);
  // Each version is offered once, whether or not it is downloaded.
  KeepOwnSetting(ed_, kVersionSection, QStringLiteral("LastVersion"), QString::number(offered));
  if (FetchText(historyUrl, timeoutMs, ed_.start.lngUiLcid, history) != FetchResult::Ok) return false;
  return true;
}

void VersionCheck::ShowNews() {
  QString text;
  if (FetchText(newsUrl, timeoutMs, ed_.start.lngUiLcid, text) != FetchResult::Ok) return;
  const QStringList lines = SplitCrLf(text);
  if (lines.size() < 2) return;
  const QStringList head = lines[0].split(u':');
  if (head.size() != 2 || head[0] != u"Date") return;
  // Dates are compared as text, so any difference from the stored one counts as news, even an
  // earlier date.
  if (head[1] == Setting("LastNewsDate", QStringLiteral("0"))) return;
  // Stored before the page is opened, so the same news is not repeated even if Open returns false.
  KeepOwnSetting(ed_, kVersionSection, QStringLiteral("LastNewsDate"), head[1]);
  QUrl root = site_;
  root.setPath(QStringLiteral("/"));
  // The second line may be a path, resolved from the site's root, or a full address, which Open
  // then checks.
  Open(root.resolved(QUrl(lines[1].trimmed())));
}

bool VersionCheck::Download() {
  const QString target = downloadBase.isEmpty() ? base.toString() : downloadBase;
  // The two parts are joined as plain text, so a downloadBase taken from the version file must
  // bring its own closing slash; base already ends in one.
  return Open(QUrl(target + downloadFile));
}
