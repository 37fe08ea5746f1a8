// The system-program (firmware) image that the upgrade window checks before
// the upgrade operation sends it: its trailer, the version texts and bands,
// and the scrambled copy written by the window's hidden conversion mode.
//
// The image occupies bytes 0 to 1FFFF hex (131,072) of bytSysPgm
// (PlcSettingsState). Its trailer, in the last bytes of the image:
//   1FFF8  2 bytes  image word = model code x 1000 + firmware version, high
//                   byte first (unsigned)
//   1FFFB  5 bytes  signature "KELVO", byte for byte
// Model codes: 20 KY0, 21 KW, 22 KY1, 24 KY2. The used length (what is sent)
// is SysPgmLength (editor/comm/ops.h): up to the last non-zero word below
// 1FF80 hex.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct Editor;

inline constexpr int32_t kSysPgmImageBytes = 0x20000;  // 131,072
inline constexpr int32_t kSysPgmImageLast = 0x1FFFF;   // lngImageLast
inline constexpr int32_t kSysPgmWordAt = 0x1FFF8;
inline constexpr int32_t kSysPgmSignatureAt = 0x1FFFB;

// "V" and version / 100 as a decimal number without trailing zeros: 133
// "V1.33", 130 "V1.3", 100 "V1", 5 "V0.05".
QString SysPgmVersionText(int version);
// "KY0", "KW", "KY1" or "KY2" for the model codes 20, 21, 22, 24; "" else.
QString SysPgmModelText(int model);

// True when the five bytes from 1FFFB hex spell "KELVO".
bool SysPgmSignatureOK(const std::vector<uint8_t>& image);
// The image word (0..65535), its model code (word \ 1000) and version
// (word mod 1000).
int SysPgmImageWord(const std::vector<uint8_t>& image);
inline int SysPgmImageModel(const std::vector<uint8_t>& image) { return SysPgmImageWord(image) / 1000; }
inline int SysPgmImageVersion(const std::vector<uint8_t>& image) { return SysPgmImageWord(image) % 1000; }

// The version bands: may an image of version f replace the PLC version p?
// (bounds inclusive)
// KY0 and KY2: p 0-99 f <= 99; p 100-109 never; p 110-129 f 110-129;
//   p 130-299 f 130-299; p >= 300 f >= 300.
bool CheckBandKY0KY2(int plcVersion, int fileVersion);
// KW: p 0-9 never; p 10-49 f <= 49; p 50-99 f 50-99; p 100-149 f 100-149;
//   p >= 150 never.
bool CheckBandKW(int plcVersion, int fileVersion);
// KY1: p 0-299 f <= 299; p >= 300 never.
bool CheckBandKY1(int plcVersion, int fileVersion);
// True when no image can pass the band of the PLC: KY0 or KY2 with version
// 100 to 109, KW with version 0 to 9 (Browse is disabled then).
bool SysPgmBrowseDisabled(int plcModel, int plcVersion);

// Makes bytSysPgm anew, all zeros, as the window does when it loads.
void ClearSysPgmImage(Editor& ed);
// Reads the first 128 KB of a file into bytSysPgm; the bytes past a shorter
// file's end read as 0. False (bytSysPgm unchanged) when the file cannot be
// read, with the reason in error.
bool ReadSysPgmFile(Editor& ed, const QString& path, QString& error);

// What the checks of an image against the PLC make of it.
struct SysPgmCheck {
  bool ok = false;    // OK may be enabled
  QString fileType;   // the image's model text ("" for an unknown code or a bad signature)
  QString fileVer;    // the image's version text ("" for a bad signature)
};
// Checks bytSysPgm against the connected PLC (ed.link.intPlcType_PLC and
// intPlcVersion_PLC), in this order: the signature (text 4310), the image's
// model against the PLC's when it is one of 20, 21, 22, 24 (text 6259), the
// version band of the PLC's model (text 8641), and when the PLC's version is
// not below the image's the question 6139 (Yes passes). Every refusal shows
// its text with the exclamation icon.
SysPgmCheck CheckSysPgmImage(Editor& ed);

// The click sequence that arms the conversion mode, kept per opening of the
// window: the 4th click on the prompt label (Label1) arms the first stage,
// the 9th click on the file label (lblInputFileName) then arms the
// conversion. Every other click on a label clears its stage; a click on the
// window background or any other label (a stray click) prevents arming until
// the window is opened again. The counts are never reset while it is open.
struct SysPgmArming {
  int16_t intClicksLabel1 = 0;
  int16_t intClicksFileLabel = 0;
  bool blnArmStage1 = false;
  bool blnArmConvert = false;
  bool blnStrayClick = false;

  // A click on Label1 / lblInputFileName; the status text to show ("4" on
  // the 4th, "9" on the 9th click), else "".
  QString ClickLabel1();
  QString ClickFileLabel();
  void ClickStray() { blnStrayClick = true; }
  // The next file read uses the armed conversion up: true when it was armed.
  bool TakeArmConvert();
};

// The scramble byte of the conversion mode, the same for every position and
// image.
inline constexpr uint8_t kSysPgmScramble = 0x5A;
// The conversion mode's output: the used part of bytSysPgm (SysPgmLength
// bytes) XOR the scramble byte in place, then all 131,072 bytes of the image
// written to chosenPath + ".bin" (the rest, trailer included, unchanged).
// On success shows "Output a file named it as <path>.bin" (information) and
// returns true; a file that cannot be written is reported and gives false.
// blnSysPgmCancel is -1 afterwards either way: no transfer follows.
bool ConvertSysPgmImage(Editor& ed, const QString& chosenPath);
