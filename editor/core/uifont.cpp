#include "editor/core/uifont.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "platform/vb.h"

QStringList ScreenFonts() { return QFontDatabase::families(); }

void RegisterFontSubstitutes() {
  static const char* const kNames[] = {
      "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Courier New", "Courier", "Times New Roman",
      "MingLiU", "PMingLiU", "SimSun", "NSimSun",
      "\u7d30\u660e\u9ad4", "\u65b0\u7d30\u660e\u9ad4", "\u5b8b\u4f53", "\u65b0\u5b8b\u4f53",
  };
  const QStringList installed = ScreenFonts();
  // The Chinese characters of a text in a Latin font are drawn by the
  // Chinese stand-in, as Windows links its Chinese fonts to its Latin ones,
  // whatever other fonts the system has.
  const QString chinese = FontSubstitute(QStringLiteral("MingLiU"));
  for (const char* n : kNames) {
    const QString name = QString::fromUtf8(n);
    const QString sub = FontSubstitute(name);
    if (sub.isEmpty() || installed.contains(name) || !installed.contains(sub)) continue;
    QStringList subs{sub};
    if (sub != chinese && installed.contains(chinese)) subs << chinese;
    QFont::removeSubstitutions(name);
    QFont::insertSubstitutions(name, subs);
  }
}

QFont MakeFont(const QString& family, double pointSize) {
  QFont f(family);
  // Qt rejects a point size of zero or less, so the default size stays.
  if (pointSize > 0) f.setPointSizeF(pointSize);
  return f;
}

double FontSizeOfText(int textNumber) {
  const double v = vb::Val(GetResText(textNumber));
  return v > 0 ? v : 8.0;
}

void ApplyUiFont(const Editor& ed, QWidget* window) {
  if (!window) return;
  const double size = FontSizeOfText(kStatusFontSizeText);
  QFont wf = window->font();
  wf.setFamily(ed.start.strUiFontName);
  wf.setPointSizeF(size);
  window->setFont(wf);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Starting from the control's own font keeps its bold or italic.
    QFont f = w->font();
    f.setFamily(wf.family());
    f.setPointSizeF(size);
    w->setFont(f);
  }
}
