// Stands in for the user at each print preview that opens: the act runs
// once the preview shows its page, when no hourglass is up (the page
// procedures let window events run between their rows while a page is
// drawn).
#pragma once

#include <QApplication>
#include <QCursor>
#include <functional>

#include "editor/core/tests/atmodal.h"
#include "editor/print/printpreview.h"

inline bool PreviewShowsItsPage(frmPrintPreview& preview) {
  const QCursor* cursor = QApplication::overrideCursor();
  return preview.isVisible() && !(cursor && cursor->shape() == Qt::WaitCursor);
}

class AtPreview : public AtModal<frmPrintPreview> {
 public:
  explicit AtPreview(std::function<void(frmPrintPreview&)> act)
      : AtModal<frmPrintPreview>(std::move(act), PreviewShowsItsPage) {}
};
