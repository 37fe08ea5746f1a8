// The model side of the version check (against a small HTTP server on
// loopback), the ROM image splitter, the error report's file name and text,
// and the tidy pass of Compile and the chart states.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <future>
#include <memory>
#include <thread>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/texttable.h"
#include "editor/mainwindow/bugreport.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/mainwindow/romsplit.h"
#include "editor/mainwindow/tests/httpstub.h"
#include "editor/mainwindow/toolcommands.h"
#include "editor/mainwindow/versioncheck.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "platform/tests/unwritablesettings.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/scriptedsink.h"

namespace {

QString Setting(const char* key) { return MainSetting(QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("<none>")); }

// --- Version check -----------------------------------------------------------------

class VersionCheckTest : public ::testing::Test {
 protected:
  // The old settings file must go before the site is saved, since both steps work on the same
  // file. Version 1.2.3 is the one the served versions are compared with, and 1033 makes the check
  // ask for the English file names that Serve fills.
  void SetUp() override {
    TestApp<QCoreApplication>();
    QFile::remove(settings::FilePath(ProgramTitle()));
    SetTextLanguage(texts::Language::English);
    SetProgramVersion(1, 2, 3);
    ed = std::make_unique<Editor>();
    ed->start.lngUiLcid = 1033;
    SaveMainSetting(QStringLiteral("Settings"), QString::fromLatin1(kUpdateSiteKey), server.Site());
  }
  // The program version is global to the process and the settings file stays on disk, so both are
  // reset here; otherwise the stub's address and version 1.2.3 would reach the tests that run
  // later.
  void TearDown() override {
    SetProgramVersion(1, 0, 0);
    QFile::remove(settings::FilePath(ProgramTitle()));
  }
  // A second call replaces the version text, but with news null an earlier NewsEng.txt stays
  // served. The history is served whatever the version, so a check that finds a newer one can
  // fetch it.
  void Serve(const char* version, const char* news = nullptr) {
    server.files.insert(QStringLiteral("/download-plc/BrenvistakornVersionEng.txt"), version);
    server.files.insert(QStringLiteral("/download-plc/HistoryEng.txt"), "1.2.4: faster downloads\r\n");
    if (news) server.files.insert(QStringLiteral("/download-plc/NewsEng.txt"), news);
  }
  // One check as the version window's load runs it; the URLs it opened.
  bool Run(VersionCheck& check) {
    // Recording the URL here keeps a browser from starting. The stored news date is read at the
    // moment of opening, because afterwards a test could no longer tell whether it was saved
    // before or after the page opened.
    check.openUrl = [this](const QUrl& url) {
      opened << url.toString();
      newsDateWhenOpened = Setting("LastNewsDate");
      return true;
    };
    return check.Run();
  }
  // Uses a fresh VersionCheck, as a new program start would, so what one run remembers of the last
  // can only come from the settings file.
  bool Run() {
    VersionCheck check(*ed);
    return Run(check);
  }

  // Members are initialised in the order they are declared and SetUp runs only after that, so the
  // call there would come too late for the server. This member has to stay above it.
  bool appMade = (TestApp<QCoreApplication>(), true);  // before the server's sockets
  HttpStub server;
  std::unique_ptr<Editor> ed;
  msgbox::ScriptedSink boxes;
  QStringList opened;
  QString newsDateWhenOpened;
};

// The first check stores the version it offers; the second finds that number and stays silent,
// although 1.2.4 is still newer than the program's 1.2.3.
TEST_F(VersionCheckTest, NewerVersionOfferedOnce) {
  Serve("Version:1.2.4\r\nKelvoSetup124.exe\r\n");
  VersionCheck check(*ed);
  ASSERT_TRUE(Run(check));
  EXPECT_EQ(check.caption, GetResText(kTextDownload) + "V1.2.4");
  EXPECT_EQ(check.history, "1.2.4: faster downloads\r\n");
  // The version is kept as one number in decimal text: 1.2.4 is 0x010204, so the setting reads
  // "66052".
  EXPECT_EQ(Setting("LastVersion"), QString::number(0x010204));
  EXPECT_TRUE(server.requested.contains("/download-plc/HistoryEng.txt"));
  // The next start with the same text offers nothing.
  EXPECT_FALSE(Run());
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_TRUE(opened.isEmpty());
}

// Each part of a version counts modulo 256. So 1.2.259 equals the program's own 1.2.3, while
// 1.3.256 compares as 1.3.0 and is still newer; its caption shows the 256 as it was served. Texts
// of the wrong form are passed over without a message.
TEST_F(VersionCheckTest, WhatIsOfferedAndWhatNot) {
  const struct {
    const char* text;
    bool offered;
    const char* caption;
  } cases[] = {
      {"Version:1.2.3\r\nfile\r\n", false, ""},                // the own version
      {"Version:1.2.2\r\nfile\r\n", false, ""},                // an older one
      {"Version:1.2\r\nfile\r\n", false, ""},                  // two numbers
      {"Version 1.2.4\r\nfile\r\n", false, ""},                // no ":"
      {"version:1.2.4\r\nfile\r\n", false, ""},                // lower case
      {"", false, ""},                                         // no line
      {"Version:1.2.259\r\nfile\r\n", false, ""},              // 259 counts as 3
      {"Version:1.3.256\r\nfile\r\n", true, "V1.3.256"},       // 256 counts as 0
      {"Version:1.2.10\r\nfile\r\n", true, "V1.2.10"},         // decimal, no spaces
  };
  for (const auto& c : cases) {
    // A row that was offered leaves LastVersion behind, which would influence the next row.
    // Removing the file also removes the update site, so that is written again before the check is
    // constructed.
    QFile::remove(settings::FilePath(ProgramTitle()));
    SaveMainSetting(QStringLiteral("Settings"), QString::fromLatin1(kUpdateSiteKey), server.Site());
    Serve(c.text);
    VersionCheck check(*ed);
    EXPECT_EQ(Run(check), c.offered) << c.text;
    if (c.offered) {
      EXPECT_EQ(check.caption, GetResText(kTextDownload) + QString::fromLatin1(c.caption)) << c.text;
    } else {
      // A version that is not offered must not be remembered either.
      EXPECT_EQ(Setting("LastVersion"), "<none>") << c.text;
    }
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(VersionCheckTest, RevisionOf256ComparesLike0) {
  EXPECT_EQ(VersionNumber(1, 2, 256), VersionNumber(1, 2, 0));
  EXPECT_EQ(VersionNumber(1, 2, 3), 0x010203);
  EXPECT_EQ(VersionNumber(257, 2, 3), VersionNumber(1, 2, 3));
}

// 1028 and 2052 have file names of their own; 1041 stands for a language without them and gets the
// English ones.
TEST_F(VersionCheckTest, FileNamesByLanguage) {
  EXPECT_EQ(VersionFilesFor(1028).version, "BrenvistakornVersionTC.txt");
  EXPECT_EQ(VersionFilesFor(2052).history, "HistorySC.txt");
  EXPECT_EQ(VersionFilesFor(1033).news, "NewsEng.txt");
  EXPECT_EQ(VersionFilesFor(1041).version, "BrenvistakornVersionEng.txt");
}

// The second line names the setup file and an optional third line the folder it lies in. With that
// line missing or empty, the folder of the version file is used. A folder on another host or with
// a file: address is refused, and nothing is opened.
TEST_F(VersionCheckTest, DownloadOpensTheTargetOnTheSiteOnly) {
  const struct {
    const char* thirdLine;
    bool opens;
    const char* target;
  } cases[] = {
      {nullptr, true, "/download-plc/KelvoSetup124.exe"},
      {"", true, "/download-plc/KelvoSetup124.exe"},
      {"SITE/files/", true, "/files/KelvoSetup124.exe"},
      {"http://elsewhere.example/files/", false, ""},
      {"file:///usr/bin/", false, ""},
  };
  for (const auto& c : cases) {
    QFile::remove(settings::FilePath(ProgramTitle()));
    SaveMainSetting(QStringLiteral("Settings"), QString::fromLatin1(kUpdateSiteKey), server.Site());
    QByteArray text = "Version:1.2.4\r\nKelvoSetup124.exe";
    // The stub's port is known only at run time, so SITE in the table is replaced by its address
    // here. The line break is added only along with a third line, so the first row really ends
    // after the file name.
    if (c.thirdLine) text += "\r\n" + QByteArray(c.thirdLine).replace("SITE", server.Site().toLatin1());
    Serve(text.constData());
    // The list belongs to the fixture and would otherwise still hold the URL of the row before.
    opened.clear();
    VersionCheck check(*ed);
    ASSERT_TRUE(Run(check)) << text.constData();
    EXPECT_EQ(check.Download(), c.opens) << text.constData();
    if (c.opens) {
      EXPECT_EQ(opened, QStringList{server.Site() + c.target});
    } else {
      EXPECT_TRUE(opened.isEmpty());
      // The offer itself still stands in this case; only the download is turned down, and the
      // check notes the URL it refused.
      EXPECT_EQ(check.refused.size(), 1);
    }
  }
}

// News does not depend on an offer: the served version is the program's own, so Run returns false,
// yet the page opens. Its relative link is resolved from the root of the site, not from
// /download-plc/. The second run finds the same date stored and opens nothing.
TEST_F(VersionCheckTest, NewsOpensOncePerDate) {
  Serve("Version:1.2.3\r\nfile\r\n", "Date:2024-03-02\r\nnews/today.htm\r\n");
  EXPECT_FALSE(Run());
  ASSERT_EQ(opened, QStringList{server.Site() + "/news/today.htm"});
  // The date was stored before the page was opened.
  EXPECT_EQ(newsDateWhenOpened, "2024-03-02");
  opened.clear();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(opened.isEmpty());
}

// The version offered and the news date the settings file cannot keep:
// the check goes on, and it is said once a run, whatever the checks.
TEST_F(VersionCheckTest, AnOfferAndNewsDateThatCannotBeKeptAreSaidOnceARun) {
  Serve("Version:1.2.4\r\nKelvoSetup124.exe\r\n", "Date:2024-03-02\r\nnews/today.htm\r\n");
  VersionCheck first(*ed), second(*ed);  // the site read before
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  // Neither check can store anything, so the second one offers the same version and opens the same
  // news page again. Only the message is held back the second time, which is why two URLs but a
  // single box are expected below.
  for (VersionCheck* check : {&first, &second}) {
    EXPECT_TRUE(Run(*check));
    EXPECT_EQ(check->caption, GetResText(kTextDownload) + "V1.2.4");
  }
  EXPECT_EQ(opened, QStringList({server.Site() + "/news/today.htm", server.Site() + "/news/today.htm"}));
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, "The settings cannot be saved: " + unwritable.Reason());
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_FALSE(unwritable.KeptText(ProgramTitle()).contains("LastVersion"));
}

// Here stored tells whether the date is remembered. A text of the wrong form leaves no date and
// refuses nothing. A well-formed text whose link leads off the site does store its date, and its
// link is counted as refused instead of being opened.
TEST_F(VersionCheckTest, NewsThatIsIgnoredOrRefused) {
  const struct {
    const char* news;
    bool stored;
  } cases[] = {
      {"Date:2024-03-02", false},                                  // one line
      {"date:2024-03-02\r\nnews.htm", false},                      // lower case
      {"Date:2024-03-02\r\nhttp://elsewhere.example/news.htm", true},  // another host
      {"Date:2024-03-02\r\nfile:///etc/passwd", true},             // not the web
      {"Date:2024-03-02\r\n//elsewhere.example/news.htm", true},   // another host, short form
  };
  for (const auto& c : cases) {
    QFile::remove(settings::FilePath(ProgramTitle()));
    SaveMainSetting(QStringLiteral("Settings"), QString::fromLatin1(kUpdateSiteKey), server.Site());
    Serve("Version:1.2.3\r\n", c.news);
    VersionCheck check(*ed);
    Run(check);
    EXPECT_TRUE(opened.isEmpty()) << c.news;
    EXPECT_EQ(Setting("LastNewsDate") == "2024-03-02", c.stored) << c.news;
    EXPECT_EQ(check.refused.size(), c.stored ? 1 : 0) << c.news;
  }
}

// A part that is not a number is an error and not just a text to ignore: the message names the
// place and the URL, and LastVersion stays unset.
TEST_F(VersionCheckTest, BadNumberIsReportedWithTheUrl) {
  Serve("Version:1.x.3\r\nfile\r\n");
  EXPECT_FALSE(Run());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].text.contains("frmVersionUpdate.Form_Load"));
  EXPECT_TRUE(boxes.boxes[0].text.contains("URL=" + server.Site() + "/download-plc/BrenvistakornVersionEng.txt"));
  EXPECT_EQ(Setting("LastVersion"), "<none>");
}

// The version is newer, but the second line with the setup file's name is missing, so there is
// nothing to download: an error message takes the place of the offer.
TEST_F(VersionCheckTest, SingleLineNewerVersionIsReported) {
  Serve("Version:1.2.4");
  EXPECT_FALSE(Run());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].text.contains("URL="));
}

TEST_F(VersionCheckTest, UnreachableSiteIsQuiet) {
  // The port has to be read before close, because a QTcpServer that no longer listens reports port
  // 0. Afterwards the address is well formed but nobody answers there.
  const quint16 port = server.serverPort();
  server.close();
  SaveMainSetting(QStringLiteral("Settings"), QString::fromLatin1(kUpdateSiteKey),
                  QStringLiteral("http://127.0.0.1:%1").arg(port));
  EXPECT_FALSE(Run());
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_TRUE(opened.isEmpty());
}

// The stub would have both a newer version and news to give, so the empty request list shows that
// the check stops before it contacts anything.
TEST_F(VersionCheckTest, NoSiteNoRequest) {
  SaveMainSetting(QStringLiteral("Settings"), QString::fromLatin1(kUpdateSiteKey), QString());
  Serve("Version:1.2.4\r\nfile\r\n", "Date:2024-03-02\r\nnews.htm\r\n");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(server.requested.isEmpty());
  EXPECT_TRUE(opened.isEmpty());
}

// The scheme must be http or https and the host must match as a whole, regardless of case; the
// port does not matter. A host that merely begins with the site's name fails, and an empty site
// matches nothing.
TEST(SiteUrls, OnlyHttpOnTheSiteHost) {
  const QUrl site(QStringLiteral("https://www.kelvo.com"));
  EXPECT_TRUE(IsSiteUrl(QUrl("https://www.kelvo.com/a.exe"), site));
  EXPECT_TRUE(IsSiteUrl(QUrl("http://WWW.KELVO.COM:8080/a"), site));
  EXPECT_FALSE(IsSiteUrl(QUrl("ftp://www.kelvo.com/a"), site));
  EXPECT_FALSE(IsSiteUrl(QUrl("file:///www.kelvo.com/a"), site));
  EXPECT_FALSE(IsSiteUrl(QUrl("https://www.kelvo.com.example/a"), site));
  EXPECT_FALSE(IsSiteUrl(QUrl("https://www.kelvo.com/a"), QUrl()));
}

// --- ROM image splitter -------------------------------------------------------------

class RomSplitTest : public ::testing::Test {
 protected:
  // The file is closed when f goes out of scope, so the bytes are on disk by the time the caller
  // uses the returned path.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // A file that cannot be opened reads as empty, so a missing output shows up as a wrong size in
  // the test.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The marks show where an output byte came from: 00 to 07 open the lower half and 80 to 83 the
  // upper half at 32768. The rest is zero.
  static QByteArray Image() {
    QByteArray image(kRomImageBytes, '\0');
    for (int i = 0; i < 8; ++i) image[i] = static_cast<char>(i);
    for (int i = 0; i < 4; ++i) image[32768 + i] = static_cast<char>(0x80 + i);
    return image;
  }
  QTemporaryDir dir;
};

TEST_F(RomSplitTest, EvenAndOddHalvesWithRotatedAddresses) {
  RomSplitState s;
  ASSERT_TRUE(ReadRomInput(s, Write("PROG.BIN", Image()), nullptr));
  ASSERT_TRUE(WriteRomOutputs(s, nullptr));
  const QByteArray even = Read(dir.filePath("PROG.evn"));
  const QByteArray odd = Read(dir.filePath("PROG.odd"));
  ASSERT_EQ(even.size(), kRomHalfBytes);
  ASSERT_EQ(odd.size(), kRomHalfBytes);
  // Even bytes of the lower and upper half alternate: image[0] = 00, image[32768] = 80, image[2] =
  // 02, image[32770] = 82. The odd file takes the neighbours 01, 81, 03, 83.
  EXPECT_EQ(even.left(4), QByteArray::fromHex("00800282"));
  EXPECT_EQ(odd.left(4), QByteArray::fromHex("01810383"));
  // Every byte by the table: .evn 2k <- 2k, 2k+1 <- 32768+2k; .odd the same plus 1.
  QByteArray image(kRomImageBytes, '\0');
  // The i >> 8 term makes the halves differ. 7 * 32768 is a multiple of 256, so with i * 7 alone
  // both halves would hold the same bytes and a mix-up between them would pass unseen.
  for (int i = 0; i < kRomImageBytes; ++i) image[i] = static_cast<char>((i * 7 + (i >> 8)) & 0xFF);
  QByteArray e, o;
  SplitRomImage(image, e, o);
  for (int k = 0; k < 16384; ++k) {
    ASSERT_EQ(e[2 * k], image[2 * k]) << k;
    ASSERT_EQ(e[2 * k + 1], image[32768 + 2 * k]) << k;
    ASSERT_EQ(o[2 * k], image[2 * k + 1]) << k;
    ASSERT_EQ(o[2 * k + 1], image[32768 + 2 * k + 1]) << k;
  }
}

// Only what follows the last dot of the file name is replaced: a.b.c becomes a.b.evn, and the dot
// in the folder rom.v2 is left alone. The paths are only computed, so the files need not exist.
TEST_F(RomSplitTest, OutputPathsStripTheRealSuffix) {
  const struct {
    const char* input;
    const char* even;
  } cases[] = {
      {"/rom/PROG.BIN", "/rom/PROG.evn"},
      {"/rom/PROG.image", "/rom/PROG.evn"},
      {"/rom/PROG", "/rom/PROG.evn"},
      {"/rom.v2/PROG", "/rom.v2/PROG.evn"},
      {"/rom/a.b.c", "/rom/a.b.evn"},
  };
  for (const auto& c : cases) EXPECT_EQ(RomOutputPath(QString::fromLatin1(c.input), ".evn"), c.even) << c.input;
}

// The same state is read into twice on purpose. After the ten bytes of the short file the rest
// must be FF, which also shows that nothing of the longer image read before remains.
TEST_F(RomSplitTest, LongInputUsesTheFirst64KShortInputKeepsFF) {
  QByteArray longer = Image() + QByteArray(1000, '\x55');
  RomSplitState s;
  ASSERT_TRUE(ReadRomInput(s, Write("LONG.BIN", longer), nullptr));
  EXPECT_EQ(s.input, Image());
  ASSERT_TRUE(ReadRomInput(s, Write("SHORT.BIN", QByteArray(10, '\x11')), nullptr));
  EXPECT_EQ(s.input.left(10), QByteArray(10, '\x11'));
  EXPECT_EQ(s.input.mid(10), QByteArray(kRomImageBytes - 10, '\xFF'));
}

// A copy taken before the failing read is compared afterwards: the image and the shown names must
// still be those of the last good file, so that a later write does not mix two inputs.
TEST_F(RomSplitTest, FailedReadChangesNothing) {
  RomSplitState s;
  ASSERT_TRUE(ReadRomInput(s, Write("PROG.BIN", Image()), nullptr));
  const RomSplitState before = s;
  QString error;
  EXPECT_FALSE(ReadRomInput(s, dir.filePath("MISSING.BIN"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(s.input, before.input);
  EXPECT_EQ(s.lblInputFileName, before.lblInputFileName);
  EXPECT_EQ(s.lblEven, before.lblEven);
}

// The old file is longer than a half, so writing over its start without truncating it would leave
// the size at 50000.
TEST_F(RomSplitTest, ExistingLongerOutputIsReplacedWhole) {
  Write("PROG.evn", QByteArray(50000, '\x77'));
  RomSplitState s;
  ASSERT_TRUE(ReadRomInput(s, Write("PROG.BIN", Image()), nullptr));
  ASSERT_TRUE(WriteRomOutputs(s, nullptr));
  EXPECT_EQ(Read(dir.filePath("PROG.evn")).size(), kRomHalfBytes);
}

TEST_F(RomSplitTest, WriteFailureIsReported) {
  RomSplitState s;
  ASSERT_TRUE(ReadRomInput(s, Write("PROG.BIN", Image()), nullptr));
  // A folder of that name makes opening the file for writing fail even for a user whom file
  // permissions do not stop.
  ASSERT_TRUE(QDir(dir.path()).mkdir("PROG.evn"));  // a folder where the file should go
  QString error;
  EXPECT_FALSE(WriteRomOutputs(s, &error));
  EXPECT_TRUE(error.contains("PROG.evn"));
}

// --- Error report -------------------------------------------------------------------

TEST(BugReport, FileNameOfTheMoment) {
  EXPECT_EQ(ReportFileName(QDateTime(QDate(2024, 3, 2), QTime(9, 5, 7))), "20240302090507.txt");
  EXPECT_EQ(ReportFileName(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))), "19991231235959.txt");
  EXPECT_FALSE(ReportFileName(QDateTime()).has_value());
}

TEST(BugReport, TextHasTheHeadLinesThenTheTrace) {
  SetProgramVersion(1, 2, 3);
  const QString text = BugReportText("1.5 first\r\n2.5 second\r\n", "Ann", "ann@example.com",
                                     QDateTime(QDate(2024, 3, 2), QTime(9, 5, 7)));
  // The version is put back before the first assertion, since a failing ASSERT leaves the test at
  // once.
  SetProgramVersion(1, 0, 0);
  const QStringList lines = text.split("\r\n");
  // Four head lines, two trace lines and the empty piece after the trace's final line break make
  // seven.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], "Version : 1.2.3");
  EXPECT_TRUE(lines[1].startsWith("Date : "));
  EXPECT_EQ(lines[2], "User : Ann");
  EXPECT_EQ(lines[3], "Email : ann@example.com");
  EXPECT_EQ(lines[4], "1.5 first");
  EXPECT_EQ(lines[5], "2.5 second");
  EXPECT_EQ(lines[6], "");
}

// A one-shot FTP server on loopback that takes one upload in passive mode
// and keeps its name and bytes; it runs in a thread of its own because the
// upload blocks the caller.
class FtpUploadStub {
 public:
  // Blocks until the thread has reported its port, so port() is valid and the server is listening
  // as soon as the object exists.
  FtpUploadStub() {
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    thread_ = std::thread([this, &listening] { Serve(listening); });
    port_ = port.get();
  }
  // Destroying a std::thread that is still joinable ends the program, so the thread is joined here
  // even if the test returned early.
  ~FtpUploadStub() { Finish(); }
  quint16 port() const { return port_; }
  // Waits until the client has said goodbye (or the server gave up).
  void Finish() {
    // The check lets the destructor call this again after the test already has.
    if (thread_.joinable()) thread_.join();
  }
  // The server thread fills this and storedBytes without a lock, so read them only after Finish:
  // the join is what makes its writes visible to the caller.
  QString storedName;
  QByteArray storedBytes;

 private:
  // Runs in the server thread. The sockets are created here because Qt ties them to the thread
  // that makes them, and the blocking waitFor calls replace the event loop this thread lacks. A
  // wait that passes 10 seconds ends the server, so Finish does not hang on a client that went
  // silent.
  void Serve(std::promise<quint16>& listening) {
    QTcpServer control;
    control.listen(QHostAddress::LocalHost, 0);
    listening.set_value(control.serverPort());
    if (!control.waitForNewConnection(10000)) return;
    // The socket is a child of control. Declared after it, the pointer is destroyed first, so the
    // socket is not deleted twice.
    std::unique_ptr<QTcpSocket> c(control.nextPendingConnection());
    // Lives outside the command loop because EPSV or PASV opens the port and the later STOR
    // accepts the connection on it.
    QTcpServer data;
    const auto say = [&](const QByteArray& line) {
      c->write(line + "\r\n");
      c->waitForBytesWritten(10000);
    };
    say("220 ready");
    for (;;) {
      while (!c->canReadLine())
        if (!c->waitForReadyRead(10000)) return;
      const QByteArray line = c->readLine().trimmed();
      const qsizetype space = line.indexOf(' ');
      const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
      if (verb == "USER") {
        say("331 password");
      } else if (verb == "PASS") {
        say("230 in");
      } else if (verb == "PWD") {
        say("257 \"/\"");
      } else if (verb == "EPSV") {
        data.listen(QHostAddress::LocalHost, 0);
        say("229 passive (|||" + QByteArray::number(data.serverPort()) + "|)");
      } else if (verb == "PASV") {
        data.listen(QHostAddress::LocalHost, 0);
        const quint16 p = data.serverPort();
        // PASV gives the port as two decimal bytes, high one first: 50000 is sent as 195,80, since
        // 195 * 256 + 80 = 50000.
        say("227 passive (127,0,0,1," + QByteArray::number(p >> 8) + "," + QByteArray::number(p & 0xFF) + ")");
      } else if (verb == "STOR") {
        // Skips the five characters of "STOR " to leave the name.
        storedName = QString::fromUtf8(line.mid(5));
        say("150 send");
        // The client may connect before this point; a connection already pending is taken without
        // waiting for another.
        if (!data.hasPendingConnections() && !data.waitForNewConnection(10000)) return;
        std::unique_ptr<QTcpSocket> d(data.nextPendingConnection());
        while (d->state() == QAbstractSocket::ConnectedState && d->waitForReadyRead(10000)) storedBytes += d->readAll();
        // Fetches what was still buffered when the client closed the connection and ended the
        // loop. That close marks the end of the upload, so 226 is sent only after it.
        storedBytes += d->readAll();
        say("226 stored");
      } else if (verb == "QUIT") {
        say("221 bye");
        return;
      } else {
        // Commands without a branch of their own are accepted, so the client's further setup does
        // not stop the upload.
        say("200 ok");
      }
    }
  }
  quint16 port_ = 0;
  std::thread thread_;
};

// The report is sent through the FTP client library, loaded when the first
// report goes: the server gets the file's bytes under the report's name.
TEST(BugReport, UploadSendsTheFileToTheServer) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("local.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Version : 1.2.3\r\nUser : Ann\r\n");
  file.close();
  FtpUploadStub server;
  QString error;
  EXPECT_TRUE(UploadReport(QStringLiteral("127.0.0.1:%1").arg(server.port()), path, "20240302090507.txt", &error))
      << error.toStdString();
  // Needed before the two checks below, as the server thread may still be writing when the upload
  // returns.
  server.Finish();
  EXPECT_EQ(server.storedName, "20240302090507.txt");
  EXPECT_EQ(server.storedBytes, QByteArray("Version : 1.2.3\r\nUser : Ann\r\n"));
}

// --- Compile's tidy pass and the chart states -----------------------------------------

class TidyTest : public ::testing::Test {
 protected:
  void SetUp() override { ed = std::make_unique<Editor>(); }
  typNetworkEntry& Net(int row) { return ed->translate.net.udtNetworkTable[row]; }
  // The cell table is indexed by column first, while the arguments here are row first. The
  // component is named after the row, X2 for row 2, so a test can tell where a cell came from
  // after rows have moved.
  void Contact(int row, int column, char code, int16_t upLink = 0) {
    typLadderCell& c = ed->ladder.udtContactCells[column][row];
    c.code = code;
    c.upLink = upLink;
    c.component = QStringLiteral("X%1").arg(row);
  }
  std::unique_ptr<Editor> ed;
};

// Rows 1 and 3 are empty, so row 2 moves to 1 and row 4 to 2, each with its network entry. The
// ladder length stays 5: the freed rows are left empty at the end.
TEST_F(TidyTest, EmptyRowsGoWithTheirNetworkEntries) {
  ed->ladder.intLadderLength = 5;
  Contact(0, 0, 'A');
  Contact(2, 0, 'A');
  Contact(4, 0, 'A');
  Net(0).startStep = 0;
  Net(2).startStep = 2;
  Net(4).startStep = 4;
  RemoveEmptyRows(*ed);
  EXPECT_EQ(ed->ladder.udtContactCells[0][0].component, "X0");
  EXPECT_EQ(ed->ladder.udtContactCells[0][1].component, "X2");
  EXPECT_EQ(ed->ladder.udtContactCells[0][2].component, "X4");
  EXPECT_EQ(ed->ladder.udtContactCells[0][3].code, 0);
  EXPECT_EQ(Net(0).startStep, 0);
  EXPECT_EQ(Net(1).startStep, 2);
  EXPECT_EQ(Net(2).startStep, 4);
  EXPECT_EQ(ed->ladder.intLadderLength, 5);
}

TEST_F(TidyTest, ShiftsStopAtTheEndOfTheTables) {
  ed->ladder.intLadderLength = kLadderRows;
  Net(kLadderRows - 1).startStep = 99;
  Contact(kLadderRows - 1, 0, 'A');
  // Entries move down by two indexes: the 99 in the last row lands two rows higher, and the two
  // entries vacated at the end become -1. Nothing beyond the table may be read to fill them.
  ShiftNetworkTable(*ed, kLadderRows - 3, 2);
  EXPECT_EQ(Net(kLadderRows - 3).startStep, 99);
  EXPECT_EQ(Net(kLadderRows - 2).startStep, -1);
  EXPECT_EQ(Net(kLadderRows - 1).startStep, -1);
  // Drops the row before the last: the last row takes its place, and the last row itself is
  // cleared, as no row follows to fill it.
  ShiftRowsUp(*ed, kLadderRows - 2);
  EXPECT_EQ(ed->ladder.udtContactCells[0][kLadderRows - 2].code, 'A');
  EXPECT_EQ(ed->ladder.udtContactCells[0][kLadderRows - 1].code, 0);
  ShiftNetworkTable(*ed, -1, 1);  // out of range: nothing
  ShiftRowsUp(*ed, -4);
  EXPECT_EQ(Net(kLadderRows - 3).startStep, 99);
}

// The entry on row 1 belongs to the network starting on row 0, so it moves there. The one on row 3
// goes up to row 2, where the second network starts. The step numbers 0 and 3 move unchanged, and
// the places they leave become -1.
TEST_F(TidyTest, EntriesOnContinuationRowsMoveToTheirNetworksFirstRow) {
  // Row 0 starts a network that continues on row 1 (an up-link); row 2
  // starts another one. The entries lie one row too low.
  ed->ladder.intLadderLength = 4;
  Contact(0, 0, 'A');
  Contact(1, 0, 'A', 1);
  Contact(2, 0, 'A');
  Net(0).startStep = -1;
  Net(1).startStep = 0;
  Net(2).startStep = -1;
  Net(3).startStep = 3;
  RealignNetworkTable(*ed);
  EXPECT_EQ(Net(0).startStep, 0);
  EXPECT_EQ(Net(1).startStep, -1);
  EXPECT_EQ(Net(2).startStep, 3);
  EXPECT_EQ(Net(3).startStep, -1);
}

// The lowest slot that is not visible wins, whether it is hidden or empty: in the third row the
// hidden slot 1 comes before the empty slot 2. With all slots visible the answer is -1.
TEST(ChartSlots, FirstEmptyOrHidden) {
  using CS = ChartSlot;
  const struct {
    std::array<ChartSlot, kChartSlots> states;
    int expected;
  } cases[] = {
      {{CS::Empty, CS::Empty, CS::Empty, CS::Empty, CS::Empty, CS::Empty, CS::Empty, CS::Empty}, 0},
      {{CS::Visible, CS::Visible, CS::Empty, CS::Hidden, CS::Empty, CS::Empty, CS::Empty, CS::Empty}, 2},
      {{CS::Visible, CS::Hidden, CS::Empty, CS::Empty, CS::Empty, CS::Empty, CS::Empty, CS::Empty}, 1},
      {{CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Hidden}, 7},
      {{CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Visible, CS::Visible}, -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ChooseChartSlot(cases[i].states), cases[i].expected) << i;
}

}  // namespace
