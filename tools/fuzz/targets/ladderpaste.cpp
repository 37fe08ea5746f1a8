// Menu "Paste from Clipboard" in the ladder: the first bytes choose the
// ladder's length, the row scrolled to, the cursor's column and insert or
// overwrite mode, the rest is the clipboard text (UTF-8). Each input pastes
// into a new project.
#include <array>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/editing/clipboardtext.h"
#include "editor/editing/roles.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/editing/editstate.h"
#include "tools/fuzz/fuzzinput.h"

namespace {

// The system clipboard as the main window answers it.
class TextClipboard : public Clipboard {
 public:
  explicit TextClipboard(QString text) : text_(std::move(text)) {}
  QString ClipboardText() override { return text_; }
  void SetClipboardText(const QString& text) override { text_ = text; }

 private:
  QString text_;
};

// A new project in a ladder window laid out for 20 rows, as the editing
// tests make it.
std::unique_ptr<Editor> NewProject() {
  std::unique_ptr<Editor> ed = MakeViewEditor();
  ed->doc.strFileState = QStringLiteral("New");
  LayOutWindow(*ed, 1000, HeightForRows(*ed, 20));
  ResetUndo(*ed);
  ed->edit.udtLineCell.code = 'H';
  return ed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  fuzz::Input in(data, size);
  const int length = (in.Int16() & 0x7FFF) % (kLadderRowLimit + 1);
  const int row = in.Int16() & 0x3FFF;
  const int mode = in.Byte();
  const int col = (mode & 0x7F) % (kOutputColumn + 1);
  const bool insert = (mode & 0x80) != 0;
  TextClipboard clipboard(QString::fromUtf8(in.Rest()));

  const std::unique_ptr<Editor> ed = NewProject();
  ViewForward view(*ed);
  ed->ladder.intLadderLength = static_cast<int16_t>(length);
  // A ladder of contacts and outputs, so that pasted rows meet cells.
  static const std::array<QString, 8> inputs = {"X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7"};
  static const std::array<QString, 8> outputs = {"Y0", "Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7"};
  for (int r = 0; r < length; ++r) {
    ed->ladder.udtContactCells[0][size_t(r)].code = 'A';
    ed->ladder.udtContactCells[0][size_t(r)].component = inputs[size_t(r % 8)];
    ed->ladder.udtOcfCells[size_t(r)].code = 'O';
    ed->ladder.udtOcfCells[size_t(r)].operand = outputs[size_t(r % 8)];
  }
  ed->view.blnEditModes[0] = insert;
  GetNewVScrollBar_Max(*ed);
  SetVScroll1Value(*ed, row);
  if (col == kOutputColumn) {
    int16_t r = 0;
    MoveCursorToOutput(*ed, r);
  } else {
    int16_t index = static_cast<int16_t>(col);
    MoveCursorToContact(*ed, index);
  }
  ed->roles.clipboard = &clipboard;
  PasteFromClipboard(*ed);
  ed->roles.clipboard = nullptr;
  if (ed->ladder.intLadderLength < 0 || ed->ladder.intLadderLength > kLadderRows) __builtin_trap();
  return 0;
}
