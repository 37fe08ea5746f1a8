// The three interface languages as a test sets them for a program's start
// (the default locale, which the program's language follows), with texts
// of Qt's own as Debian's translations give them: the OK button of a
// message box. Languages restores the locale and Qt's English texts at the
// end.
#pragma once

#include <QLocale>
#include <vector>

#include "platform/numtexts.h"

struct QtLanguageCase {
  QLocale locale;
  const char* ok;  // a message box's OK button
};

class QtLanguages {
 public:
  QtLanguages() = default;
  ~QtLanguages() {
    QLocale::setDefault(before_);
    texts::UseQtTranslations(texts::Language::English);
  }
  QtLanguages(const QtLanguages&) = delete;
  QtLanguages& operator=(const QtLanguages&) = delete;

  std::vector<QtLanguageCase> Cases() const {
    return {{QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan), "確定"},
            {QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China), "确定"},
            {QLocale(QLocale::English, QLocale::UnitedKingdom), "OK"}};
  }
  // The language of a case, for the program started next.
  void Use(const QtLanguageCase& c) const { QLocale::setDefault(c.locale); }

 private:
  QLocale before_;
};
