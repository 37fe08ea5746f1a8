/*
 * Forwards the calls of the PLC operations to the translator, the nickname block, the file
 * register formats and the project files, so that these operations can depend on one small header;
 * the state stays in Editor.
 */
#include "editor/comm/ops_neighbours.h"

#include "editor/core/editor.h"
#include "editor/files/cnnblock.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/fileregformat.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"

namespace ops {

int16_t UsedRowCount(Editor& ed) { return GetUsedRowCount(ed); }

void CompileLadder(Editor& ed) { ParseLadder(ed); }

bool BuildLadderFromIL(Editor& ed) {
  // The outcome is left in intConstructError, so it is read after the call.
  ConstructLadder(ed, true);
  return ed.construct.intConstructError == kConstructOk;
}

void PackNicknameBlock(Editor& ed) { PackNicknames(ed); }

void UnpackNicknameBlock(Editor& ed, int count) {
  // Stored even for 0, so NicknameBlockCount then reports 0 although nothing is unpacked.
  ed.cnn.intCnnCount = static_cast<int16_t>(count);
  if (count > 0) UnpackNicknames(ed);
}

int NicknameBlockCount(const Editor& ed) { return ed.cnn.intCnnCount; }

void PackFileRegFormatBits(Editor& ed) { PackFileRegFormats(ed); }

void UnpackFileRegFormatBits(Editor& ed) { UnpackFileRegFormats(ed); }

void ResetFileRegValuesAndFormats(Editor& ed) { ResetFileRegFormats(ed); }

void ClearAssignMarkTables(Editor& ed) { projfile::ClearAssignMarks(ed); }

void ClearFileJustOpened(Editor& ed) { ed.project.blnFileJustOpened = 0; }

void ClearFileNamed(Editor& ed) { ed.project.blnFileNamed = 0; }

void ResetIoPanelTables(Editor& ed) { projfile::ResetHmiTables(ed); }

}  // namespace ops
