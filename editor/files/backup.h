// The PLC backup package (.PKG): the file the package loader Carrowby reads
// to load a PLC from a snapshot of another. This part lays the file out from
// what the backup window read into the editor (program, nicknames, net
// comments, file registers, hold area, data bank, second-port setting, I/O
// module plan) and the window's choices, and writes it readable by its owner
// only, since it carries the program password.
//
// The password field's codec (mask and pair order) is the one the loader
// reads with: protocol/pkgpassword.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "protocol/pkgpassword.h"

struct Editor;

// The version number written first: "&H", the major version in decimal, the
// minor version and the revision as two decimal digits each, read as a
// hexadecimal number (1.73.4 gives &H17304 = 94980).
int32_t PackageVersionNumber(int major, int minor, int revision);
// The same for the running program's version.
int32_t PackageVersionNumber();

// One range of the hold area in the package: PLC image addresses, both ends
// included.
struct PkgHoldRange {
  int32_t first = 0;
  int32_t last = 0;
};
// The four ranges of the current model: the bit bytes of M and S, the values
// of T246 to T255, the counters and the latched data registers.
std::array<PkgHoldRange, 4> PackageHoldRanges(const Editor& ed);

// The data-bank text of the window ("first-last" in pages).
enum class DataBankRange {
  Ok,       // first and last are set (first clamped to 0, last to maxPage)
  Wrong,    // not two parts at "-", or the last page below the first
};
DataBankRange ParseDataBankRange(const QString& text, int32_t maxPage, int32_t& first, int32_t& last);

// What goes into one package besides the editor's state.
struct PackageExtras {
  // The program password as the package stores it (8 bytes, blank padded);
  // blank or empty: no password.
  QByteArray password;
  // The I/O module plan was read (R series only).
  bool moduleFlag = false;
  // The data-bank pages the window read, first to last.
  int32_t lngDBFirstPage = 0;
  int32_t lngDBLastPage = 100;
};

// The bytes of the package from the editor's state and the choices in
// ed.pkg (flags as they are to be written: the caller has cleared the data
// bank flag after a failed read). lngVersion is taken from ed.pkg.
QByteArray BuildPackageFile(const Editor& ed, const PackageExtras& extras);

// Writes the package: the new file replaces an existing one only once it was
// written in full, and only its owner may read or write it. False with the
// system's reason when it could not be written.
bool SavePackageFile(const QString& path, const QByteArray& data, QString* error);

// The choices at the start of the run: nicknames and net comments on.
void ResetPackageFlags(Editor& ed);

