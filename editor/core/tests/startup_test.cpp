/*
 * Checks the program's start and the handlers for system events on an Editor without windows:
 * fonts, colours, expansion modules, system version, global state, command line, wheel, suspend,
 * port removal and the texts of the informational windows. The fixture gives the tests an empty
 * program folder, no stored settings and a new Editor. Most tests are tables of cases that set
 * fields of the Editor's state, call one function and compare the fields afterwards. Message boxes
 * are caught by a ScriptedSink and calls into later subsystems by RecordingRoles, which must both
 * exist before the call under test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "editor/comm/commstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/infowindows_logic.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass_logic.h"
#include "editor/core/toolstate.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "platform/tests/scriptedsink.h"
#include "qt_print.h"
#include "recording_roles.h"

namespace {

// Contains the names CheckFonts asks for and their fallbacks, so the check passes without a
// message.
const QStringList kWindowsFonts = {"Arial", "Courier New", "Courier", "MS Sans Serif", "Times New Roman",
                                   "MingLiU", "PMingLiU"};
const QStringList kSetupFonts = {"DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif",
                                 "WenQuanYi Zen Hei"};

// The program folder, the override texts and the settings file belong to the process, not to the
// Editor, so they have to be reset around each test. The Editor is made last, once these are in
// place.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetProgramFolder(dir_.path());
    // Must follow SetProgramFolder: whether an override file is in use is decided here, by looking
    // in the program folder of that moment.
    InitTextIni();
    // Removed before the test and again after it, so that colours stored by an interrupted run
    // cannot change the defaults expected here.
    QFile::remove(settings::FilePath(ProgramTitle()));
    ed_ = std::make_unique<Editor>();
  }
  void TearDown() override {
    // The file goes first, then InitTextIni looks again while the temporary folder is still the
    // program folder. In the other order the texts would stay set to use an override file.
    QFile::remove(QDir(dir_.path()).filePath("Brenvistakorn.ini"));
    InitTextIni();
    SetProgramFolder(QString());
    QFile::remove(settings::FilePath(ProgramTitle()));
  }
  void WriteIni(const QByteArray& bytes) {
    QFile f(QDir(dir_.path()).filePath("Brenvistakorn.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The bytes may still be in the file's buffer; closing brings them to the disk before the
    // texts are looked up. InitTextIni is needed too, since a file that appears after the start is
    // not used.
    f.close();
    InitTextIni();
  }
  QStringList Texts(const msgbox::ScriptedSink& sink) {
    QStringList out;
    for (const auto& b : sink.boxes) out << b.text;
    return out;
  }

  QTemporaryDir dir_;
  std::unique_ptr<Editor> ed_;
};

// --- Fonts ---

struct FontCase {
  const char* name;
  QStringList fonts;
  bool ok;
  // The expected boxes in the order they appear; a font that is asked for twice is reported twice.
  QStringList messages;
  // The fixed-pitch name in mono is compared even when the check fails; the other four count only
  // when it succeeds.
  QString mono, ui, fixed, courier, serif;
};

// With just the two fallbacks installed, MingLiU replaces Courier New as mono font and PMingLiU
// replaces MS Sans Serif. Courier New is then asked for again as the fixed font and gets the
// interface font PMingLiU, Courier gets the mono font MingLiU, and Times New Roman gets PMingLiU:
// five messages, and still a success. Only a missing mono or interface font together with its
// fallback ends the check.
TEST_F(StartupTest, FontCheckCases) {
  const QStringList noCourier = {"Courier New", "MS Sans Serif", "Times New Roman"};
  const FontCase cases[] = {
      {"windows fonts", kWindowsFonts, true, {}, "Courier New", "MS Sans Serif", "Courier New", "Courier",
       "Times New Roman"},
      {"the setup's fonts stand in", kSetupFonts, true, {}, "Courier New", "MS Sans Serif", "Courier New", "Courier",
       "Times New Roman"},
      {"no fixed-pitch font and no fallback", {"MS Sans Serif", "PMingLiU"}, false,
       {"Courier New is not fonnd!", "MingLiU is not fonnd!"}, "MingLiU", "", "", "", ""},
      {"no interface font and no fallback", {"Courier New"}, false,
       {"MS Sans Serif is not fonnd!", "PMingLiU is not fonnd!"}, "Courier New", "PMingLiU", "", "", ""},
      {"Courier missing: the fixed-pitch font instead", noCourier, true, {"Courier is not fonnd!"}, "Courier New",
       "MS Sans Serif", "Courier New", "Courier New", "Times New Roman"},
      {"fallbacks found", {"MingLiU", "PMingLiU"}, true,
       {"Courier New is not fonnd!", "MS Sans Serif is not fonnd!", "Courier New is not fonnd!",
        "Courier is not fonnd!", "Times New Roman is not fonnd!"},
       "MingLiU", "PMingLiU", "PMingLiU", "MingLiU", "PMingLiU"},
      {"names compare exactly", {"courier new", "ms sans serif", "MingLiU", "PMingLiU"}, true,
       {"Courier New is not fonnd!", "MS Sans Serif is not fonnd!", "Courier New is not fonnd!",
        "Courier is not fonnd!", "Times New Roman is not fonnd!"},
       "MingLiU", "PMingLiU", "PMingLiU", "MingLiU", "PMingLiU"},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Editor for each case, so that a font name left by the case before cannot pass for a
    // result.
    Editor ed;
    msgbox::ScriptedSink sink;
    EXPECT_EQ(CheckFonts(ed, c.fonts), c.ok);
    EXPECT_EQ(Texts(sink), c.messages);
    for (const auto& b : sink.boxes) {
      EXPECT_EQ(b.Icon(), msgbox::Critical);
      EXPECT_EQ(b.title, ProgramTitle());
    }
    // After a failure this holds the last name tried: "MingLiU" when neither Courier New nor
    // MingLiU is there.
    EXPECT_EQ(ed.start.strMonoFontName, c.mono);
    if (c.ok) {
      EXPECT_EQ(ed.start.strUiFontName, c.ui);
      EXPECT_EQ(ed.start.strFixedFontName, c.fixed);
      EXPECT_EQ(ed.start.strCourierFontName, c.courier);
      EXPECT_EQ(ed.start.strSerifFontName, c.serif);
    }
  }
}

TEST_F(StartupTest, OverrideFileChoosesTheInterfaceFont) {
  // Text 1096 is the name of the interface font to ask for. DejaVu Sans is itself in the list, so
  // it is taken as it is, where the same list without the override gives "MS Sans Serif".
  WriteIni("[Brenvistakorn]\r\n1096=DejaVu Sans\r\n");
  msgbox::ScriptedSink sink;
  EXPECT_TRUE(CheckFonts(*ed_, kSetupFonts));
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_EQ(ed_->start.strUiFontName, "DejaVu Sans");
}

TEST_F(StartupTest, FontSubstitutes) {
  EXPECT_EQ(FontSubstitute("Courier New"), "Liberation Mono");
  EXPECT_EQ(FontSubstitute("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(FontSubstitute("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(FontSubstitute("PMingLiU"), "WenQuanYi Zen Hei");
  EXPECT_EQ(FontSubstitute("ms sans serif"), "");
  EXPECT_EQ(FontSubstitute("Wingdings"), "");
}

// --- Colours ---

TEST_F(StartupTest, ColourDefaults) {
  InitColorTable(*ed_);
  // Red is in the lowest byte and blue in the highest of the three: 0x0000FF is red and 0x800000 a
  // dark blue, the reverse of the usual web notation.
  const auto& c = ed_->start.lngColorValues;
  EXPECT_EQ(c[0], 0x00FF00);
  EXPECT_EQ(c[1], 0x008000);
  EXPECT_EQ(c[4], 0x0000FF);
  EXPECT_EQ(c[12], 0x800000);
  EXPECT_EQ(c[22], 0x0000FF);
  EXPECT_EQ(c[26], 0x00FF00);
  EXPECT_EQ(ed_->start.lngColorUsed, 0xF0C000);
  EXPECT_EQ(ed_->start.lngColorAssigned, 0xF000F0);
  EXPECT_EQ(ed_->start.lngColorUsedSub, 0xA0A000);
  EXPECT_EQ(ed_->start.lngColorAssignedSub, 0xA000A0);
  EXPECT_EQ(ed_->start.lngColorNone, 0xC0C0C0);
}

TEST_F(StartupTest, StoredColours) {
  const QString app = ProgramTitle();
  // The texts must be stored before InitColorTable, which fills in the defaults and replaces those
  // whose stored text can be read as a number.
  settings::SaveSetting(app, kColorSection, "0", "255");        // Lamp ON becomes red
  settings::SaveSetting(app, kColorSection, "1", "green");      // not a number: default stays
  settings::SaveSetting(app, kColorSection, "2", "");           // empty: default stays
  settings::SaveSetting(app, kColorSection, "3", "&HFF00&");    // hexadecimal text
  settings::SaveSetting(app, kColorSection, "4", " 4210752 ");  // blanks around
  settings::SaveSetting(app, kColorSection, "5", "99999999999");  // beyond 32 bits: default stays
  settings::SaveSetting(app, kColorSection, "6", "12abc");      // trailing letters: default stays
  // A negative number within 32 bits is accepted as it stands; there is no check that the value is
  // a possible colour.
  settings::SaveSetting(app, kColorSection, "7", "-1");
  InitColorTable(*ed_);
  const auto& c = ed_->start.lngColorValues;
  EXPECT_EQ(c[kColorLampOn], 0x0000FF);
  EXPECT_EQ(c[1], 0x008000);
  EXPECT_EQ(c[2], 0x808080);
  EXPECT_EQ(c[3], 0xFF00);
  EXPECT_EQ(c[4], 4210752);
  EXPECT_EQ(c[5], 0xC0C0C0);
  EXPECT_EQ(c[6], 0x000000);
  EXPECT_EQ(c[7], -1);
}

TEST_F(StartupTest, StoreAndLoadColours) {
  InitColorTable(*ed_);
  ed_->start.lngColorValues[0] = 255;
  ed_->start.lngColorValues[26] = 0x123456;
  StoreColorTable(*ed_);
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), kColorSection, "0"), "255");
  // Entry 5 was never changed and is stored all the same, as decimal text: 0xC0C0C0 becomes
  // "12632256". The whole table is written, not just the differences.
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), kColorSection, "5"), QString::number(0xC0C0C0));
  EXPECT_EQ(settings::GetAllSettings(ProgramTitle(), kColorSection).size(), kColorCount);
  // A second Editor has nothing but the settings file to take the two changed values from, so
  // equality shows that they went through the file.
  Editor other;
  InitColorTable(other);
  EXPECT_EQ(other.start.lngColorValues, ed_->start.lngColorValues);
}

TEST_F(StartupTest, ColourTexts) {
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Hexadecimal text of up to
  // 16 bits is read as a signed 16-bit number: &HFF00 is 65280 - 65536 = -256. A closing & makes
  // it 32 bits wide, and &HFFFF& stays 65535. 2147483648 is one beyond the largest 32-bit value
  // and is refused.
  struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"255", true, 255},     {"+12", true, 12},      {"2.5", true, 2},          {"3.5", true, 4},
               {"&H0000FF", true, 255}, {"&HFFFF", true, -1},   {"&HFFFF&", true, 65535}, {"&HFF00", true, -256},  {"1E3", true, 1000},
               {"", false, 0},          {"x", false, 0},        {"2147483648", false, 0},  {"-2147483648", true, INT32_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t v = 0;
    EXPECT_EQ(ParseColorText(c.text, v), c.ok);
    if (c.ok) { EXPECT_EQ(v, c.value); }
  }
}

// --- Expansion modules ---

TEST_F(StartupTest, ExpansionModules) {
  BuildExpModuleTable(*ed_);
  // The table is indexed by the module's id. Ids without a module are filled with the name
  // "Unknown" and no points, so a lookup of a gap such as 3 or 90 still finds an entry.
  const auto& m = ed_->start.udtExpModules;
  struct {
    int id;
    const char* name;
    int in, out;
  } cases[] = {{0, "R-8X1", 8, 0},     {2, "R-32X1", 32, 0},  {5, "R-16X2", 16, 0},  {32, "R-8YR", 0, 8},
               {38, "R-32YT", 0, 32},  {57, "R-16YTP2", 0, 16}, {64, "R-4AD", 0, 0}, {80, "R-16XY", 8, 8},
               {81, "R-16XY2", 8, 8},  {88, "R1-CPU1", 16, 16}, {89, "R1-CPU0", 16, 16}, {128, "Null", 0, 0},
               {129, "Bad", 0, 0},     {3, "Unknown", 0, 0},  {127, "Unknown", 0, 0}, {90, "Unknown", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(m[c.id].name, c.name);
    EXPECT_EQ(m[c.id].inputs, c.in);
    EXPECT_EQ(m[c.id].outputs, c.out);
  }
  // Counting the named entries catches a module added at an id the cases do not list. "Null" and
  // "Bad" are among the 29, so the number has to change with the table.
  int named = 0;
  for (const auto& e : m)
    if (e.name != "Unknown") ++named;
  EXPECT_EQ(named, 29);
}

// --- Operating system and layout ---

TEST_F(StartupTest, OperatingSystemTests) {
  // Platform 1 counts as Windows 95 at version 4.0 but no longer at 4.1. The second test needs
  // platform 2 and at least 5.01, so 5.0 is just below it.
  struct {
    int16_t platform;
    float version;
    bool win95, nt501;
  } cases[] = {{1, 4.0f, true, false}, {1, 4.1f, false, false}, {2, 4.0f, false, false},
               {2, 5.0f, false, false}, {2, 5.01f, false, true}, {2, 6.1f, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    ed_->start.intOSPlatform = c.platform;
    ed_->start.sngOSVersion = c.version;
    EXPECT_EQ(IsWin95(*ed_), c.win95);
    EXPECT_EQ(IsNtVersion501OrLater(*ed_), c.nt501);
  }
  // Replaces the platform and version set by the cases. The system the tests run on has to count
  // as platform 2 from version 5.01 on, whatever its real number is.
  GetOSInfo(*ed_);
  EXPECT_EQ(ed_->start.intOSPlatform, 2);
  EXPECT_FALSE(IsWin95(*ed_));
  EXPECT_TRUE(IsNtVersion501OrLater(*ed_));
  EXPECT_NE(ed_->start.sngOSVersion, 4.9f);
  EXPECT_GT(ed_->start.intOSBuild, 0);
}

TEST_F(StartupTest, LayoutConstants) {
  // Two things decide the heights. From 5.01 on platform 2 the caption grows from 27 to 34 and the
  // frame by 8, as 142 to 150 at width 800. On the wide screens, 1024 and 1280, the frame is 44
  // lower than on 640 and 800: 150 - 44 = 106 and 142 - 44 = 98.
  struct {
    int16_t platform;
    float version;
    int width, frame, caption;
  } cases[] = {{2, 5.0f, 800, 142, 27}, {2, 5.01f, 800, 150, 34}, {2, 5.01f, 1024, 106, 34},
               {1, 4.1f, 1280, 98, 27},  {2, 10.0f, 640, 150, 34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ed_->start.intOSPlatform = c.platform;
    ed_->start.sngOSVersion = c.version;
    SetLayoutConstants(*ed_, c.width);
    EXPECT_EQ(ed_->start.intFrameTopHeight, c.frame);
    EXPECT_EQ(ed_->start.intCaptionHeight, c.caption);
  }
}

TEST_F(StartupTest, InterfaceLanguage) {
  // Text 1000 holds the language number in hexadecimal: the table's &H409 is 1033, &H404 is 1028
  // and &H804 is 2052. The calls after each WriteIni show that the number is read anew and not
  // kept from the first call.
  EXPECT_EQ(GetUiLcid(), 1033);
  WriteIni("[Brenvistakorn]\r\n1000=&H404\r\n");
  EXPECT_EQ(GetUiLcid(), 1028);
  WriteIni("[Brenvistakorn]\r\n1000=&H804\r\n");
  EXPECT_EQ(GetUiLcid(), 2052);
}

TEST_F(StartupTest, HelpFileBesideTheProgram) {
  // No such file was created in the folder: the path is formed without asking whether the file
  // exists.
  EXPECT_EQ(HelpFilePath(), QDir(dir_.path()).filePath("Brenvistakorn.chm"));
}

// --- Global initialisation ---

TEST_F(StartupTest, InitGlobals) {
  // Must be in place before InitGlobals, which calls into the document, memory editor and network
  // table roles.
  RecordingRoles fwd(*ed_);
  // The fields are first set to something other than the expected result, so that a field
  // InitGlobals leaves alone shows up as a failure.
  ed_->link.strStNo = "12";
  ed_->link.blnScanComPort = {false, false};
  ed_->link.blnCommQuiet = true;
  ed_->devices.intCompUsingCheck = 0;
  ed_->tools.blnHoldShowAll = true;
  ed_->monitorRun.blnMonitorAbort = false;
  ed_->doc.blnModified = true;
  ed_->doc.strFileState = "Old";
  ed_->devices.blnRebuildUsedComps = false;
  // A cell far inside the table shows that clearing goes beyond the first entries.
  ed_->ladder.udtContactCells[3][8232].code = 'A';
  ed_->ladder.udtBlankOcfCell.operand = "Y0";
  settings::SaveSetting(ProgramTitle(), kColorSection, "0", "255");

  InitGlobals(*ed_);

  // Entry i is the mask of bit i, from 1 to 128.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ed_->start.intBitMask[i], 1 << i);
  EXPECT_EQ(ed_->link.strStNo, "00");
  EXPECT_TRUE(ed_->link.blnScanComPort[0]);
  EXPECT_TRUE(ed_->link.blnScanComPort[1]);
  EXPECT_FALSE(ed_->link.blnCommQuiet);
  EXPECT_EQ(ed_->devices.intCompUsingCheck, 1);
  EXPECT_FALSE(ed_->tools.blnHoldShowAll);
  EXPECT_TRUE(ed_->monitorRun.blnMonitorAbort);
  EXPECT_TRUE(ed_->view.blnFlagComment);
  EXPECT_TRUE(ed_->view.bln3D);
  EXPECT_FALSE(ed_->doc.blnModified);
  EXPECT_TRUE(ed_->doc.strFileState.isEmpty());
  EXPECT_TRUE(ed_->devices.blnRebuildUsedComps);
  EXPECT_EQ(ed_->ladder.udtContactCells[3][8232].code, 0);
  EXPECT_TRUE(ed_->ladder.udtBlankOcfCell.operand.isEmpty());
  EXPECT_EQ(ed_->start.lngColorValues[0], 0x0000FF);
  EXPECT_EQ(ed_->start.udtExpModules[0].name, "R-8X1");
  EXPECT_GT(std::count(ed_->model.blnSpecialMWritable.begin(), ed_->model.blnSpecialMWritable.end(), true), 0);
  EXPECT_GT(std::count(ed_->model.blnSpecialDWritable.begin(), ed_->model.blnSpecialDWritable.end(), true), 0);
  // Compares the order as well as the names. Calls that RecordingRoles only counts, such as the
  // clearing of single network entries, do not appear here.
  EXPECT_EQ(fwd.calls, QStringList({"ResetFileRegFormats", "ResetDataBank", "InitPartialParse"}));
}

// --- Command line ---

TEST_F(StartupTest, CommandLinePaths) {
  const QString file = QDir(dir_.path()).filePath("x.plc");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Relative to the current directory, not to the program folder. Since the file exists, the full
  // path is expected back, whereas a missing file keeps the text it was given.
  const QString relative = QDir::current().relativeFilePath(file);
  struct {
    const char* name;
    QString commandLine;
    QString path;
  } cases[] = {
      {"existing file", file, file},
      {"relative name of an existing file", relative, file},
      {"quoted: the quotes are dropped", u'"' + file + u'"', file},
      {"missing file stays as written", "/no/such/file.plc", "/no/such/file.plc"},
      {"blanks around", "  /no/such/a b.plc  ", "/no/such/a b.plc"},
      {"two quotes only: no file", "\"\"", ""},
      {"one quote only: no file", "\"", ""},
      {"quoted blanks: no file", "\"   \"", ""},
      {"trailing NUL dropped", QString("/no/such/f.plc") + QChar(0), "/no/such/f.plc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    msgbox::ScriptedSink sink;
    EXPECT_EQ(CommandLinePath(*ed_, c.commandLine), c.path);
    // None of these paths may bring up a message, not even the missing file.
    EXPECT_TRUE(sink.boxes.isEmpty());
  }
}

TEST_F(StartupTest, CommandLineMessages) {
  {
    msgbox::ScriptedSink sink;
    // The message for 256 characters is only a warning: the text is still returned in full.
    const QString longText = QString(256, u'a');
    EXPECT_EQ(CommandLinePath(*ed_, longText), longText);
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_EQ(sink.boxes[0].text, "FileName is too long! Maybe it was changed to SHORT Filename!");
    EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(sink.boxes[0].title, ProgramTitle());
  }
  {
    msgbox::ScriptedSink sink;
    // Platform 1 with version 4.0 is what IsWin95 accepts. Under it the short name brings a
    // warning and comes back as written, with its quotes, unlike the quoted path of an existing
    // file.
    ed_->start.intOSPlatform = 1;
    ed_->start.sngOSVersion = 4.0f;
    EXPECT_EQ(CommandLinePath(*ed_, "\"C:\\PROGRA~1\\x.plc\""), "\"C:\\PROGRA~1\\x.plc\"");
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_EQ(sink.boxes[0].text, "Maybe it was changed to SHORT Filename!");
  }
}

// --- Window hooks ---

TEST_F(StartupTest, WheelScrollGridPages) {
  // A page of 20 rows: 5040 / (225 + 15) - 1.
  struct {
    int32_t wheelTop, rows, wParam, top;
  } cases[] = {
      {90, 100, WheelParam(-120), 81},  // toward the user near the end
      {10, 100, WheelParam(-120), 30},
      {5, 100, WheelParam(120), 1},     // away from the user near the start
      {50, 100, WheelParam(120), 30},
      {0, 10, WheelParam(-120), 1},     // fewer rows than a page: never below 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wheelTop);
    ed_->start.lngWheelTopRow = c.wheelTop;
    EXPECT_EQ(WheelScrollGridTop(*ed_, 5040, 225, c.rows, c.wParam), c.top);
    // The new top row is stored as well as returned, so the next wheel turn starts from it.
    EXPECT_EQ(ed_->start.lngWheelTopRow, c.top);
  }
  ed_->start.lngWheelTopRow = 7;
  // A row height of -15 makes 225 + 15 into -15 + 15 = 0, and no page size can be divided out. The
  // top row stays where it was.
  EXPECT_EQ(WheelScrollGridTop(*ed_, 5040, -15, 100, WheelParam(-120)), 7);
}

TEST_F(StartupTest, WheelParameter) {
  EXPECT_LT(WheelParam(-120), 0);
  EXPECT_GT(WheelParam(120), 0);
  EXPECT_GT(WheelParam(120, kMkShift | kMkControl), 0);
  EXPECT_LT(WheelParam(-120, kMkLButton), 0);
  // The turn is in the upper 16 bits and the keys are in the lower ones: 120 * 65536 + 4 =
  // 7864324. Keys therefore never change the sign, which gives the direction.
  EXPECT_EQ(static_cast<uint32_t>(WheelParam(120, kMkShift)), (120u << 16) | 4u);
}

TEST_F(StartupTest, SuspendQueries) {
  RecordingRoles fwd(*ed_);
  // Monitoring, no chart: the monitor stops, the link is not marked lost.
  ed_->monitorRun.blnMonitorRunning = true;
  ed_->monitorRun.blnMonitorAbort = false;
  ed_->tools.blnHmiSimulating = true;
  OnSuspendQuery(*ed_, 0);
  EXPECT_TRUE(ed_->monitorRun.blnMonitorAbort);
  EXPECT_FALSE(ed_->link.blnCommLost);
  EXPECT_FALSE(ed_->tools.blnHmiSimulating);
  EXPECT_EQ(fwd.calls, QStringList({"CloseMainPort"}));
  // Standby query with a sampling chart marks the link lost.
  ed_->tools.intChartsSampling = 1;
  OnSuspendQuery(*ed_, 1);
  EXPECT_TRUE(ed_->link.blnCommLost);
  // The list is not cleared between the steps, so the second query brings the count to 2, and the
  // ignored notice below must leave it there.
  EXPECT_EQ(fwd.Count("CloseMainPort"), 2);
  // A suspend notice that is not a query does nothing.
  ed_->link.blnCommLost = false;
  ed_->monitorRun.blnMonitorAbort = false;
  // Back to the state before a suspend, so that any action on the notice would be seen.
  ed_->tools.blnHmiSimulating = true;
  OnSuspendQuery(*ed_, 4);
  EXPECT_FALSE(ed_->monitorRun.blnMonitorAbort);
  EXPECT_FALSE(ed_->link.blnCommLost);
  EXPECT_TRUE(ed_->tools.blnHmiSimulating);
  EXPECT_EQ(fwd.Count("CloseMainPort"), 2);
}

TEST_F(StartupTest, PortRemoval) {
  RecordingRoles fwd(*ed_);
  // The number after "COM" must equal the port in use as a whole: COM12 does not touch port 1.
  // "COM123" is read as 12 and therefore does act on port 12. A name without a number matches
  // nothing, not even port 0.
  struct {
    int16_t port;
    const char* removed;
    bool acts;
  } cases[] = {{3, "COM3", true},  {3, "COM4", false}, {12, "COM12", true}, {1, "COM12", false},
               {1, "COM1", true},  {1, "LPT1", false}, {0, "COM", false},   {0, "COMx", false},
               {12, "COM123", true}};  // the number is read from two characters at most
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    // The recorder serves all the cases, so its list is emptied for the count to belong to one
    // case.
    fwd.calls.clear();
    ed_->link.intCommPort = c.port;
    ed_->link.blnCommLost = false;
    ed_->monitorRun.blnMonitorRunning = true;
    ed_->monitorRun.blnMonitorAbort = false;
    ed_->tools.blnHmiSimulating = true;
    OnPortRemoved(*ed_, c.removed);
    EXPECT_EQ(ed_->link.blnCommLost, c.acts);
    EXPECT_EQ(ed_->monitorRun.blnMonitorAbort, c.acts);
    EXPECT_EQ(ed_->tools.blnHmiSimulating, !c.acts);
    EXPECT_EQ(fwd.Count("CloseMainPort"), c.acts ? 1 : 0);
  }
}

// --- Informational windows ---

TEST_F(StartupTest, CharacterTableUnderTraditionalChinese) {
  const QStringList lines = CharacterTableLines(ansi::CodePage::Traditional);
  // 128 lead bytes from 80 to FF hex with 16 rows each make 2048 lines. A line is the four-digit
  // code of its first character, two blanks and 16 characters.
  ASSERT_EQ(lines.size(), 2048);
  EXPECT_TRUE(lines.first().startsWith("8000  "));
  EXPECT_TRUE(lines.last().startsWith("FFF0  "));
  // Lead byte A4, row 4: the first character is A440.
  const QString a44 = lines[(0xA4 - 128) * 16 + 4];
  EXPECT_TRUE(a44.startsWith(QStringLiteral("A440  \u4E00"))) << a44.toStdString();
  // Trail bytes below 40 hex are no characters: two blanks each.
  const QString a40 = lines[(0xA4 - 128) * 16];
  EXPECT_EQ(a40, "A400  " + QString(32, u' '));
  for (const QString& l : lines) {
    // A double-byte character can take one position in the string where an empty cell takes two,
    // so the length varies between lines and 6 + 16 is the least.
    ASSERT_GE(l.size(), 6 + 16);
    EXPECT_EQ(l.mid(4, 2), "  ");
  }
  // The code is a signed 16-bit number: A440 hex is 42048 - 65536 = -23488, and FFFF is -1.
  EXPECT_EQ(CharacterCode(0xA4, 0x40), static_cast<int16_t>(0xA440));
  EXPECT_EQ(CharacterCode(0xFF, 0xFF), -1);
}

TEST_F(StartupTest, CharacterTableWithoutDoubleByteCharacters) {
  const QStringList lines = CharacterTableLines(ansi::CodePage::Western);
  ASSERT_EQ(lines.size(), 2048);
  // Without double-byte characters the table keeps its 2048 lines, and all 16 cells of a line are
  // two blanks.
  for (const QString& l : lines) EXPECT_EQ(l.mid(6), QString(32, u' '));
}

TEST_F(StartupTest, HotKeyHelpFile) {
  const QString path = HotKeyHelpPath();
  EXPECT_EQ(path, QDir(dir_.path()).filePath("ZtHK_HlpE.txt"));
  // The reader must leave the caller's text alone when the file is missing or too large, so the
  // text is given a known value first.
  QString text = "unchanged";
  EXPECT_EQ(ReadHotKeyHelp(path, text), HotKeyFileResult::Missing);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(HotKeyHelpMessage(HotKeyFileResult::Missing, path), path + " was not found!");

  // The file is closed when the lambda returns, so its bytes are on disk before the next read.
  // Truncating drops what a longer earlier content would leave behind.
  auto write = [&](const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  write("");
  EXPECT_EQ(ReadHotKeyHelp(path, text), HotKeyFileResult::Empty);
  EXPECT_EQ(HotKeyHelpMessage(HotKeyFileResult::Empty, path), "");

  write("F1  Help\r\nEsc Close\r\n");
  EXPECT_EQ(ReadHotKeyHelp(path, text), HotKeyFileResult::Read);
  EXPECT_EQ(text, "F1  Help\r\nEsc Close\r\n");

  // 32767 bytes is the largest size accepted; one more gives TooLarge and not a shortened text.
  write(QByteArray(32767, 'a'));
  EXPECT_EQ(ReadHotKeyHelp(path, text), HotKeyFileResult::Read);
  EXPECT_EQ(text.size(), 32767);

  write(QByteArray(32768, 'a'));
  text = "kept";
  EXPECT_EQ(ReadHotKeyHelp(path, text), HotKeyFileResult::TooLarge);
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(HotKeyHelpMessage(HotKeyFileResult::TooLarge, path).isEmpty());

  // A folder in place of the file is no file.
  QFile::remove(path);
  // Works only because the file of the same name was removed just before.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("ZtHK_HlpE.txt"));
  EXPECT_EQ(ReadHotKeyHelp(path, text), HotKeyFileResult::Missing);
  EXPECT_FALSE(HotKeyHelpBuiltIn().isEmpty());
}

TEST_F(StartupTest, UnreadableHotKeyHelpFile) {
  const QString path = HotKeyHelpPath();
  // A file that is there but cannot be read, whatever the permissions let
  // this user do: a link to the process's memory file, which opens and
  // fails at its first byte.
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path));
  // Checks the setup: the link must count as a file, or the reader would answer Missing and the
  // read error would not be reached.
  ASSERT_TRUE(QFileInfo(path).isFile());
  QString text = "kept";
  EXPECT_EQ(ReadHotKeyHelp(path, text), HotKeyFileResult::Unreadable);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(HotKeyHelpMessage(HotKeyFileResult::Unreadable, path), "Cannot read " + path + ".");
  // The link has to go before the path is written again, since opening it for writing would follow
  // it into the memory of the running process.
  QFile::remove(path);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("F1  Help\r\n");
  }
  // The file reader itself: bytes up to the limit, nothing for a file it
  // cannot open.
  EXPECT_EQ(ReadFileBytes(path, 4), std::optional<QByteArray>("F1  "));
  // A file that cannot be opened gives no value at all, which a caller can tell from the empty
  // bytes of an empty file. A folder is treated the same way.
  EXPECT_EQ(ReadFileBytes(path + QStringLiteral(".none"), 4), std::nullopt);
  EXPECT_EQ(ReadFileBytes(dir_.path(), 4), std::nullopt);
}

TEST_F(StartupTest, VersionCaption) {
  SetProgramVersion(1, 73, 4);
  EXPECT_EQ(VersionCaption(), "Version1.73.4");
  // The version belongs to the process and outlives the test, so 1.0.0 is set again for the tests
  // that follow. The check above does not end the test when it fails, so this line is still
  // reached.
  SetProgramVersion(1, 0, 0);
}

}  // namespace
