// The system-program upgrade window, driven offscreen as a user would: an
// image file chosen in the open dialog, its checks against the simulated
// PLC's model and version, the last confirmation, the blocks the PLC
// receives, and the conversion mode's click sequence.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "editor/comm/commstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/plcsettings/frmugplcsyspgm.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/plcsettings/tests/windows_fixture.h"
#include "platform/tests/scriptedsink.h"

namespace plcwin {
namespace {

// Runs the real upgrade operation against the simulated PLC and then compares what is left behind:
// message boxes shown, command codes logged by the PLC, and files in a temporary directory. A test
// sets up the PLC with Plc, writes a file with Image and queues the user's actions with WhenShown
// before it calls UpdateSysPgm or UpdateSysPgmProduce. That order is needed because the call does
// not return until the modal window closes. Answers to message boxes are likewise queued before
// the click that raises them. A log holding code 50 alone means that no image was sent.
class Upgrade : public WindowsTest {
 public:
  void SetUp() override {
    WindowsTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  // An image file: used bytes 0..used-1, then the trailer of model and
  // version (no trailer when model is 0); size bytes long.
  QString Image(const char* name, int model, int version, int used = 1000, int size = 0x20000) {
    QByteArray bytes(size, '\0');
    // The pattern gives values from 1 to 250, never zero, so the used bytes stand apart from the
    // zero filling behind them. Byte 0 is 4 and byte 1 is 11.
    for (int i = 0; i < used && i < size; ++i) bytes[i] = char((i * 7 + 3) % 250 + 1);
    if (model && size == 0x20000) {
      // Model and version share one 16-bit word, high byte first. Model 24 with version 125 gives
      // 24125, or 0x5E3D, stored as 0x5E and then 0x3D.
      const int word = model * 1000 + version;
      bytes[0x1FFF8] = char(word >> 8);
      bytes[0x1FFF9] = char(word & 0xFF);
      // The five letters fill 0x1FFFB to 0x1FFFF, the last bytes of the image. The replacement has
      // the same length as what it replaces, so the size stays 0x20000.
      bytes.replace(0x1FFFB, 5, "KELVO");
    }
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  void Plc(int model, int version) {
    ASSERT_TRUE(sim.Set("model", QString::number(model)));
    ASSERT_TRUE(sim.Set("version", QString::number(version)));
    // Clearing the PLC's log and the recorded boxes here lets a test that loops over cases compare
    // each case's full lists, with nothing left from the case before.
    sim.ResetLog();
    boxes.boxes.clear();
  }
  // Browse, choosing path in the open dialog.
  static void Browse(frmUgPlcSysPgm& w, const QString& path) {
    // Queued before the click below, since the click stays inside the open dialog's event loop
    // until the dialog is closed.
    WhenShown<QFileDialog>([path](QFileDialog& d) {
      d.selectFile(path);
      // QFileDialog declares accept as protected, while QDialog has it public. Calling through the
      // base reference is allowed, and the virtual call still runs the file dialog's own version.
      static_cast<QDialog&>(d).accept();
    });
    w.cbFindFile->click();
  }
  static void Click(QWidget* w, int times) {
    for (int i = 0; i < times; ++i) QTest::mouseClick(w, Qt::LeftButton);
  }
  QTemporaryDir dir;
};

TEST_F(Upgrade, ImagesAcceptedAndRefused) {
  // One PLC, one image and the expected outcome. A version number is hundredths with a trailing
  // zero dropped in the label: 125 reads V1.25, 120 reads V1.2 and 45 reads V0.45. An image of
  // equal version raises the older-version question, and only Yes enables OK. The "out of band"
  // image is also older than its PLC, yet it is refused outright without that question.
  struct Case {
    const char* name;
    int plcModel, plcVersion;
    int model, version;   // of the image (model 0: no trailer)
    int size;
    QList<int> answers;   // to the boxes, in order
    QStringList boxes;    // texts before OK
    bool okEnabled;
    QString fileType, fileVer;
  } cases[] = {
      {"newer", 24, 120, 24, 125, 0x20000, {}, {}, true, "KY2", "V1.25"},
      {"same, No", 24, 120, 24, 120, 0x20000, {msgbox::No}, {GetResText(kTextSysPgmOlderAsk)}, false, "KY2", "V1.2"},
      {"same, Yes", 24, 120, 24, 120, 0x20000, {msgbox::Yes}, {GetResText(kTextSysPgmOlderAsk)}, true, "KY2", "V1.2"},
      {"other model", 20, 120, 22, 125, 0x20000, {}, {GetResText(kTextSysPgmOtherModel)}, false, "KY1", "V1.25"},
      {"out of band", 21, 60, 21, 45, 0x20000, {}, {GetResText(kTextSysPgmIncompatible)}, false, "KW", "V0.45"},
      {"short file", 24, 120, 0, 0, 100 * 1024, {}, {GetResText(kTextWrongFile)}, false, "", ""},
      {"unknown model code", 24, 120, 23, 125, 0x20000, {}, {GetResText(kTextSysPgmOtherModel)}, false, "", "V1.25"},
      {"KY1 band", 22, 250, 22, 299, 0x20000, {}, {}, true, "KY1", "V2.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plc(c.plcModel, c.plcVersion);
    const QString path = Image("image.BIN", c.model, c.version, 1000, c.size);
    for (int a : c.answers) boxes.Answer(a);
    // Starts as the opposite of the expected value, so the comparison fails if the window never
    // appears and the actions never run.
    bool okEnabled = !c.okEnabled;
    QStringList labels;
    WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
      EXPECT_FALSE(w.cbOK->isEnabled());
      Browse(w, path);
      okEnabled = w.cbOK->isEnabled();
      labels = {w.lblInputFileName->text(), w.lblType_File->text(), w.lblVer_File->text()};
      w.cbCancel->click();
    });
    UpdateSysPgm(*ed, *port, St());
    EXPECT_EQ(okEnabled, c.okEnabled);
    EXPECT_EQ(Boxes(), c.boxes);
    // A refused image still leaves its file name in the window, and its type and version too where
    // they could be told. Model 23 has no type name, so only its version shows.
    EXPECT_EQ(labels, QStringList({"image.BIN", c.fileType, c.fileVer}));
    EXPECT_EQ(Codes(), QStringList({"50"}));  // cancelled: nothing sent
  }
}

// While a question about a newly chosen image is up, the window already
// shows that image's type and version, not those of the image before.
TEST_F(Upgrade, LabelsShowTheImageAskedAbout) {
  // A message sink that runs a hook while the question is being raised and then hands over to the
  // scripted answer. This is the moment to read the labels, as they could change once the answer
  // is in.
  struct Watching : msgbox::ScriptedSink {
    std::function<void()> onShow;
    int Show(const msgbox::Request& r) override {
      if (onShow) onShow();
      return ScriptedSink::Show(r);
    }
  } watching;
  Plc(24, 120);
  const QString newer = Image("newer.BIN", 24, 125);
  const QString same = dir.filePath(QStringLiteral("same.BIN"));
  QFile::copy(Image("x.BIN", 24, 120), same);
  QStringList shownAtQuestion;
  watching.Answer(msgbox::No);
  WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
    watching.onShow = [&] { shownAtQuestion = {w.lblType_File->text(), w.lblVer_File->text()}; };
    Browse(w, newer);
    EXPECT_EQ(w.lblVer_File->text(), QStringLiteral("V1.25"));
    // The second image equals the PLC's version and so raises the question. Labels still showing
    // the first image would give V1.25 to the hook instead of V1.2.
    Browse(w, same);
    w.cbCancel->click();
  });
  UpdateSysPgm(*ed, *port, St());
  ASSERT_EQ(watching.boxes.size(), 1);
  EXPECT_EQ(watching.boxes[0].text, GetResText(kTextSysPgmOlderAsk));
  EXPECT_EQ(shownAtQuestion, QStringList({"KY2", "V1.2"}));
}

TEST_F(Upgrade, ConfirmedImageIsSent) {
  Plc(24, 120);
  const QString path = Image("new.BIN", 24, 125, 1000);
  QString question;
  WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
    EXPECT_EQ(w.windowTitle(), GetResText(kTextUpgradePlcSystemProgram));
    EXPECT_EQ(w.lblType_PLC->text(), "KY2");
    EXPECT_EQ(w.lblVer_PLC->text(), "V1.2");
    Browse(w, path);
    // The last confirmation, answered No, keeps the window open.
    boxes.Answer(msgbox::No);
    w.cbOK->click();
    EXPECT_TRUE(w.isVisible());
    // value(0) yields an empty entry when no box was shown, so a missing question fails the text
    // checks below instead of reading past the list.
    question = boxes.boxes.value(0).text;
    boxes.Answer(msgbox::Yes);
    w.cbOK->click();
  });
  UpdateSysPgm(*ed, *port, St());
  EXPECT_TRUE(question.startsWith(GetResText(kTextUpgradeAsk)));
  // The line break is part of the match because "V1.2" alone would also be found in "V1.25".
  EXPECT_TRUE(question.contains("PLC: KY2 V1.2\n")) << question.toStdString();
  EXPECT_TRUE(question.endsWith("File: KY2 V1.25")) << question.toStdString();
  // 1000 used bytes: 8 blocks of 128 bytes between 27 and 29.
  EXPECT_EQ(Codes(), QStringList({"50", "27", "28", "28", "28", "28", "28", "28", "28", "28", "29"}));
  EXPECT_EQ(sim.Get("sysprogblocks"), "8");
  EXPECT_EQ(sim.Get("sysprogupdates"), "1");
  EXPECT_EQ(Boxes().last(), GetResText(kTextPlcUpdated));
}

TEST_F(Upgrade, BrowseDisabledWhereNoImageFits) {
  // The pairs lie on both sides of a limit that depends on the model: model 21 is refused at 9 and
  // accepted at 10, model 20 is refused at 105 and accepted at 110, while model 22 is accepted
  // even at 0.
  struct Case {
    int model, version;
    bool browse;
  } cases[] = {{20, 105, false}, {24, 100, false}, {21, 9, false}, {21, 10, true}, {20, 110, true}, {22, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model * 1000 + c.version);
    Plc(c.model, c.version);
    bool browse = !c.browse;
    WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
      browse = w.cbFindFile->isEnabled();
      w.close();
    });
    UpdateSysPgm(*ed, *port, St());
    EXPECT_EQ(browse, c.browse);
    // The window was closed without its Cancel button, and this must count as a cancel too.
    EXPECT_TRUE(ed->comm.ops.blnSysPgmCancel);
  }
}

TEST_F(Upgrade, ConversionMode) {
  Plc(24, 120);
  // An image of another model: the conversion does not test it.
  const QString path = Image("conv.BIN", 22, 125, 1000);
  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray original = in.readAll();
  QString caption;
  WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
    // Four clicks on Label1 followed by nine on the file name label arm the conversion. The status
    // text shows the running count, which starts again on the second label: 4, then 9.
    Click(w.Label1, 4);
    EXPECT_EQ(ed->work.strStatusMsg, "4");
    Click(w.lblInputFileName, 9);
    EXPECT_EQ(ed->work.strStatusMsg, "9");
    Browse(w, path);
    caption = w.cbOK->text();
    EXPECT_TRUE(w.cbOK->isEnabled());
    // No Cancel click follows, so the conversion itself has to close the window for UpdateSysPgm
    // to return.
    w.cbOK->click();
  });
  UpdateSysPgm(*ed, *port, St());
  EXPECT_EQ(caption, GetResText(kTextStartConvert));
  EXPECT_EQ(Codes(), QStringList({"50"}));
  EXPECT_EQ(Boxes(), QStringList({"Output a file named it as " + path + ".bin"}));
  QFile out(path + ".bin");
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QByteArray written = out.readAll();
  ASSERT_EQ(written.size(), 0x20000);
  // Only the used bytes are combined with kSysPgmScramble by exclusive or. The zero filling and
  // the trailer are copied unchanged, as the comparison from byte 1000 on shows.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(uint8_t(written[i]), uint8_t(original[i]) ^ kSysPgmScramble) << i;
  EXPECT_EQ(written.mid(1000), original.mid(1000));
}

TEST_F(Upgrade, ClicksThatDoNotArm) {
  // Each sequence misses the required one by a single detail. A stray click before the four on
  // Label1 is enough to spoil it, and so is one click too many on either label.
  struct Case {
    const char* name;
    std::function<void(frmUgPlcSysPgm&)> clicks;
  } cases[] = {
      {"five on the prompt", [](frmUgPlcSysPgm& w) { Click(w.Label1, 5); Click(w.lblInputFileName, 9); }},
      {"a stray label first", [](frmUgPlcSysPgm& w) { Click(w.Label3, 1); Click(w.Label1, 4); Click(w.lblInputFileName, 9); }},
      {"the background", [](frmUgPlcSysPgm& w) { Click(&w, 1); Click(w.Label1, 4); Click(w.lblInputFileName, 9); }},
      {"ten on the file label", [](frmUgPlcSysPgm& w) { Click(w.Label1, 4); Click(w.lblInputFileName, 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plc(24, 120);
    const QString path = Image("plain.BIN", 24, 125, 1000);
    QString caption;
    WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
      c.clicks(w);
      Browse(w, path);
      caption = w.cbOK->text();
      w.cbCancel->click();
    });
    UpdateSysPgm(*ed, *port, St());
    // The ordinary caption shows that the window stayed in upgrade mode; an armed window would
    // offer to start the conversion.
    EXPECT_EQ(caption, GetResText(kTextOk));
    EXPECT_FALSE(QFile::exists(path + ".bin"));
  }
}

TEST_F(Upgrade, StrayClickAfterArmingChecksTheImageBeforeSending) {
  Plc(24, 120);
  const QString path = Image("other.BIN", 22, 125, 1000);
  bool okAfter = true;
  WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
    Click(w.Label1, 4);
    Click(w.lblInputFileName, 9);
    Browse(w, path);
    // The image was chosen while armed and so was not compared with the PLC. This click ends the
    // conversion mode, and the next OK must make up for the skipped check: model 22 does not fit
    // model 24, so OK is disabled and the window stays open.
    Click(w.Label5, 1);
    w.cbOK->click();
    okAfter = w.cbOK->isEnabled();
    EXPECT_TRUE(w.isVisible());
    w.cbCancel->click();
  });
  UpdateSysPgm(*ed, *port, St());
  EXPECT_FALSE(okAfter);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextSysPgmOtherModel)}));
  EXPECT_EQ(Codes(), QStringList({"50"}));
  EXPECT_FALSE(QFile::exists(path + ".bin"));
}

TEST_F(Upgrade, FileThatCannotBeReadIsReported) {
  Plc(24, 120);
  const QString good = Image("good.BIN", 24, 125);
  bool okAfter = true;
  QString label = QStringLiteral("?");
  WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
    // A good image first enables OK and fills the label, so the test can see that the failed read
    // takes both back.
    Browse(w, good);
    EXPECT_TRUE(w.cbOK->isEnabled());
    boxes.boxes.clear();
    // Called directly, without the open dialog, with the name of a file that was never written.
    w.ReadImage(dir.filePath(QStringLiteral("gone.BIN")));
    okAfter = w.cbOK->isEnabled();
    label = w.lblInputFileName->text();
    w.cbCancel->click();
  });
  UpdateSysPgm(*ed, *port, St());
  EXPECT_FALSE(okAfter);
  EXPECT_EQ(label, QString());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].text.contains("frmUgPlcSysPgm")) << boxes.boxes[0].text.toStdString();
  EXPECT_TRUE(boxes.boxes[0].text.contains("gone.BIN")) << boxes.boxes[0].text.toStdString();
  EXPECT_EQ(Codes(), QStringList({"50"}));
}

// The production entry opens the same window class under another object name. Its 300 used bytes
// make two full blocks of 128 and one of 44, hence three 28 codes between 27 and 29.
TEST_F(Upgrade, ProductionWindowSendsItself) {
  Plc(22, 120);
  const QString path = Image("prod.BIN", 22, 130, 300);
  WhenShown<frmUgPlcSysPgm>([&](frmUgPlcSysPgm& w) {
    EXPECT_EQ(w.objectName(), "frmUgPlcSysPgmProduce");
    Browse(w, path);
    boxes.Answer(msgbox::Yes);
    w.cbOK->click();
  });
  UpdateSysPgmProduce(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50", "27", "28", "28", "28", "29"}));
  EXPECT_EQ(sim.Get("sysprogupdates"), "1");
}

}  // namespace
}  // namespace plcwin
