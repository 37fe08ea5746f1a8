// The data-bank files: the binary data-bank file, which keeps the working
// range with every word's display format and opens again, and the
// tab-separated text table written for other programs.
//
// Binary file (".DBK" by convention; any name not ending in ".txt"). Header
// numbers little-endian, data words high byte first as in the image:
//   0   8      tag "Area_DB " (the eighth byte a blank)
//   8   4      first word: words per page x first page (signed 32-bit)
//   12  4      word count: pages of the range x words per page
//   16  2      words per page, 64
//   18  2      layout, 1
//   20  12     reserved, zeros
//   32  2 x count   the data bytes of the range
//   ...  count      one format byte per word
// The file is 32 + 3 x count bytes long. The reader also takes a first word
// that does not start a page (the range is rounded down to pages) and a
// layout other than 1, whose data bytes go into the image from byte "first
// word" up to the same last byte as for layout 1.
//
// Text table: ASCII lines ending in CR LF. A header "Pg \ Col", TAB, the
// column numbers 0..63 separated by TAB; then per page of the range the page
// number, TAB, and its 64 words as signed decimal numbers with a sign
// position (" 0", "-1"), whatever their display formats.
#pragma once

#include <QByteArray>
#include <QString>

struct Editor;

inline constexpr int kDataBankHeaderBytes = 32;

// The working range is ed.comm.ops.lngDBFirstPage .. lngDBLastPage in pages
// of intDBPageWords; the image and formats are ed.memory's.

// The bytes of the binary file of the working range.
QByteArray DataBankFileBytes(const Editor& ed);
// The bytes of the text table of the working range.
QByteArray DataBankTextTable(const Editor& ed);

// True when the name's last four characters are ".txt" in any letter case:
// such a name gets the text table, any other the binary file.
bool IsDataBankTextName(const QString& path);

// Writes the binary file or the text table of the working range, chosen by
// the name, replacing the file only once the new one is complete.
// strDBFileName becomes the path. False with the reason in error when the
// file could not be written.
bool SaveDataBankFile(Editor& ed, const QString& path, QString& error);

// Takes a binary data-bank file's bytes into the data bank. The header and
// the length are checked before anything changes: the tag, 64 words per page,
// a range of at least one word inside the image, and enough bytes for its
// data and formats. On success the range settings follow the file, the format
// table is made anew (all decimal) over pages 0 to the new last page, and the
// range's data and formats are taken; words of other pages keep their
// values. Returns 0 on success, else the number of the text that says why
// (4310) and nothing has changed.
int ReadDataBankBytes(Editor& ed, const QByteArray& bytes);

// Opens a data-bank file: strDBFileName becomes the path, then the bytes are
// read as above. A file that cannot be opened or read (no permission, gone,
// a folder) is reported through the error reporter with the system's reason
// and the path; a file read but refused shows text 4310 with the
// exclamation icon. Either way the result is false and the image, formats
// and range stay as they were.
bool OpenDataBankFile(Editor& ed, const QString& path);
