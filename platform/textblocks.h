// Short texts that stay, written one after another into shared blocks of
// characters rather than each into an allocation of its own: a reader that
// makes tens of thousands of such texts (a project's comments and grid
// texts, a cross reference list's keys) asks the heap for a few blocks
// instead of once for every text, and frees them so too.
//
// A text made here is an ordinary QString that shares its block, as a copy
// of a QString shares its characters, and starts at its own place in it,
// closed by a NUL. A block lives as long as a text in it does. The unused
// part of a block is written only while the writer holds the block itself,
// and no text lies there then; a text changed later is copied first, as
// any shared QString is (or, once no other text holds its block, changed
// in place where no other text lies any more).
#pragma once

#include <QString>

class TextBlocks {
 public:
  // Characters of one block; a longer text gets an allocation of its own.
  static constexpr qsizetype kBlockChars = 8192;

  TextBlocks() = default;
  // A copy shares the texts but not the block: it would write where the
  // other writer writes.
  TextBlocks(const TextBlocks&) {}
  TextBlocks& operator=(const TextBlocks&) {
    Forget();
    return *this;
  }

  // The text of n characters (none: the null text).
  QString Text(const char16_t* chars, qsizetype n);
  // The same for n Latin-1 characters.
  QString Latin1(const char* chars, qsizetype n);
  // Lets go of the block in use; the texts made keep it.
  void Forget() {
    chars_ = QString();
    used_ = 0;
  }

 private:
  // Room for n characters and their NUL: where they go in the block.
  char16_t* Room(qsizetype n);
  // The text of the n characters just written at at.
  QString Made(char16_t* at, qsizetype n);

  QString chars_;
  qsizetype used_ = 0;
};
