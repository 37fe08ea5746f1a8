// The desktop's web browser as the tests see it: while a UrlRecorder lives,
// every address the program hands the desktop (QDesktopServices::openUrl)
// with one of the schemes it names is recorded instead of opened.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  explicit UrlRecorder(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")})
      : schemes_(std::move(schemes)) {
    for (const QString& s : schemes_) QDesktopServices::setUrlHandler(s, this, "Open");
  }
  ~UrlRecorder() override {
    for (const QString& s : schemes_) QDesktopServices::unsetUrlHandler(s);
  }

  QStringList opened;

 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }

 private:
  QStringList schemes_;
};
