// What a save of the document came to: one type for every save procedure
// (Save, Save As, and the question before a document is closed).
#pragma once

#include <cstdint>

enum class SaveResult : uint8_t {
  Saved,      // the file was written
  NotSaved,   // the user cancelled, or the save failed: the document stays modified
  NotNeeded,  // the save question found nothing to save, or the user chose not to save
};

// Whether the caller may go on (close the document, open another): anything
// but a save the user wanted and did not get.
inline bool MayGoOn(SaveResult r) { return r != SaveResult::NotSaved; }
