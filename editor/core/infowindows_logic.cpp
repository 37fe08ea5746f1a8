/*
 * Produces the texts for the version line, the system facts, the hot-key help and the character
 * viewer, and leaves showing them to the callers. For the help, ReadHotKeyHelp checks the file,
 * reads it through ReadFileBytes and decodes it, and HotKeyHelpMessage puts a failed result into
 * words. For the viewer, CharacterTableLines walks over lead and trail bytes, and CharacterOfCode
 * decodes the code that CharacterCode gives for each pair.
 */
#include "editor/core/infowindows_logic.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSysInfo>

#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"

QString VersionCaption() { return GetResText(kTextVersion) + ProgramVersionText(); }

QStringList SystemFacts() {
  QStringList lines;
  lines << QStringLiteral("Operating system: ") + QSysInfo::prettyProductName();
  lines << QStringLiteral("Kernel: ") + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
  lines << QStringLiteral("Processor: ") + QSysInfo::currentCpuArchitecture();
  lines << QStringLiteral("Build: ") + QSysInfo::buildAbi();
  lines << QStringLiteral("Host name: ") + QSysInfo::machineHostName();
  lines << QStringLiteral("Locale: ") + QLocale::system().name();
  lines << QStringLiteral("Qt: ") + QLibraryInfo::version().toString();
  lines << QStringLiteral("Program folder: ") + ProgramFolder();
  return lines;
}

// --- Hot-key help ---

QString HotKeyHelpPath() { return ProgramFolder() + u'/' + GetResText(kTextHotKeyFile); }

QString HotKeyHelpBuiltIn() {
  static const char* const kLines[] = {
      "Ladder editing keys",
      "",
      "Insert          Insert / overwrite mode",
      "Backspace       Delete the cell left of the cursor",
      "=               Compare contact",
      "",
      "Shift+S         Step-ladder contact",
      "Shift+U         Rising-edge contact",
      "Shift+D         Falling-edge contact",
      "Shift+V         Remove the vertical line under the cursor",
      "Shift+Up        Vertical line up",
      "Shift+Down      Vertical line down",
      "",
      "Ctrl+Home       Top of the ladder",
      "Ctrl+End        End of the ladder",
      "Ctrl+PageUp     Top of the pane",
      "Ctrl+PageDown   Bottom of the pane",
      "Ctrl+Up         Delete the row",
      "Ctrl+Down       Insert a row",
      "",
      "Alt+L           Mark lines",
      "Alt+B           Mark a block",
      "Alt+U           Clear the mark",
      "Alt+Z           Copy the marked lines",
      "Alt+M           Move the marked lines",
      "Alt+O           Overwrite with the mark",
      "Alt+D           Delete the marked area",
      "",
      "Ctrl+Alt+I      Insert the row buffer at the cursor row",
      "Ctrl+Alt+E      Copy the marked lines into the row buffer",
      "",
      "Ctrl+Shift+Alt+M  Instruction list with step numbers",
      "Ctrl+Shift+Alt+F  Character table of a font",
      "",
      "Esc             Close this window",
  };
  QStringList out;
  for (const char* l : kLines) out << QString::fromLatin1(l);
  return out.join(QStringLiteral("\r\n"));
}

std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 maxBytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // Does not tell whether more bytes follow; a caller that must know asks for one byte extra, as
  // ReadHotKeyHelp does.
  QByteArray bytes = f.read(maxBytes);
  // read() gives an empty array both for an empty file and on failure; the error state tells them
  // apart.
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

HotKeyFileResult ReadHotKeyHelp(const QString& path, QString& text) {
  const QFileInfo fi(path);
  // A folder of that name counts as missing too.
  if (!fi.exists() || !fi.isFile()) return HotKeyFileResult::Missing;
  // Exactly 32767 bytes still passes, 32768 is refused, here without reading anything.
  if (fi.size() > kHotKeyHelpMaxBytes) return HotKeyFileResult::TooLarge;
  // Read one byte past the limit so a file that grew since the size test is
  // still refused.
  const std::optional<QByteArray> bytes = ReadFileBytes(path, kHotKeyHelpMaxBytes + 1);
  if (!bytes) return HotKeyFileResult::Unreadable;
  if (bytes->size() > kHotKeyHelpMaxBytes) return HotKeyFileResult::TooLarge;
  if (bytes->isEmpty()) return HotKeyFileResult::Empty;
  // The only write to text; with every other result the caller's string stays as it was.
  text = ansi::Decode(*bytes);
  return HotKeyFileResult::Read;
}

QString HotKeyHelpMessage(HotKeyFileResult result, const QString& path) {
  switch (result) {
    // The table text follows the path directly, so a blank between them has to come from the
    // table.
    case HotKeyFileResult::Missing: return path + GetResText(kTextNotFound);
    case HotKeyFileResult::Unreadable: return QStringLiteral("Cannot read ") + path + u'.';
    case HotKeyFileResult::TooLarge:
      return path + QStringLiteral(" is larger than %1 bytes.").arg(kHotKeyHelpMaxBytes);
    case HotKeyFileResult::Read:
    case HotKeyFileResult::Empty: break;
  }
  return QString();
}

// --- Character viewer ---

int16_t CharacterCode(int lead, int trail) {
  int16_t word = 0;
  return BytesToWord(static_cast<uint8_t>(lead & 0xFF), static_cast<uint8_t>(trail & 0xFF), word);
}

QString CharacterOfCode(int16_t code, ansi::CodePage cp) {
  // Going through unsigned keeps the shift from extending the sign: -23488 becomes 0xA440 and
  // yields the bytes 0xA4 and 0x40.
  const uint16_t u = static_cast<uint16_t>(code);
  QByteArray bytes;
  bytes.append(static_cast<char>(u >> 8));
  bytes.append(static_cast<char>(u & 0xFF));
  const QString s = ansi::Decode(bytes, cp);
  // One character that is not the page's "no such character" mark.
  if (s.size() == 1 && s != u"?") return s;
  // A surrogate pair is one character outside the 16-bit range. Two ordinary characters mean the
  // bytes were decoded separately, and they fall through to the blanks.
  if (s.size() == 2 && s.at(0).isHighSurrogate()) return s;
  return QStringLiteral("  ");
}

QStringList CharacterTableLines(ansi::CodePage cp) {
  QStringList lines;
  lines.reserve(128 * 16);
  for (int lead = 128; lead <= 255; ++lead) {
    for (int r = 0; r < 16; ++r) {
      // Lead 164 and row 4 give "A440" and two blanks, the code of the line's first character.
      // Column 1 then has trail byte 4 * 16 + 1 = 65, which is code 0xA441.
      QString line = QStringLiteral("%1").arg(lead, 2, 16, QChar(u'0')).toUpper();
      line += QString::number(r, 16).toUpper();
      line += QStringLiteral("0  ");
      for (int c = 0; c < 16; ++c) line += CharacterOfCode(CharacterCode(lead, r * 16 + c), cp);
      lines.append(line);
    }
  }
  return lines;
}
