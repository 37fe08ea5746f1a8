// The nickname block: its bytes, its capacity, code-page round trips, the
// checked load of a block from a file or the PLC, and the work copies.
#include <gtest/gtest.h>

#include "editor/instructions/tables.h"
#include "editor/core/devicedb.h"
#include "editor/core/plcmodel.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/files/cnnblock.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/tests/il_fixture.h"

namespace {

class CnnBlock : public IlFixture {
 protected:
  // Reads the raw storage whatever the count is, where CnnBlockBytes gives only the part in use.
  QByteArray Block(int bytes) const {
    return QByteArray(reinterpret_cast<const char*>(ed_->cnn.bytCnnBlock.data()), bytes);
  }
  QString Nick(const QString& device) {
    // The record access leaves its result in the shared device state, so the nickname is read from
    // there right after the call.
    AccessCompRecord(*ed_, QStringLiteral("Read"), device);
    return ed_->devices.strCompNickName;
  }
};

TEST_F(CnnBlock, EmptyBlock) {
  // A leftover byte shows that packing writes the count even when there is no record.
  ed_->cnn.bytCnnBlock[0] = 0x55;
  PackNicknames(*ed_);
  EXPECT_EQ(ed_->cnn.intCnnCount, 0);
  EXPECT_EQ(Block(2), QByteArray::fromHex("0000"));
  EXPECT_EQ(CnnBlockBytes(*ed_), QByteArray::fromHex("0000"));
}

// The block is the count 0001, the address 0201 and 16 name bytes filled up with zeros, 2 + 18 =
// 20 bytes. The address is 513: the Y devices begin at 512.
TEST_F(CnnBlock, OneNicknameOnY1) {
  SetCompNickname(*ed_, QStringLiteral("Y1"), QStringLiteral("PUMP"));
  PackNicknames(*ed_);
  EXPECT_EQ(ed_->cnn.intCnnCount, 1);
  EXPECT_EQ(CnnBlockBytes(*ed_), QByteArray::fromHex("00010201") + QByteArray("PUMP") + QByteArray(12, '\0'));
  EXPECT_EQ(CnnBlockBytes(*ed_).size(), 20);
}

TEST_F(CnnBlock, RecordsInSegmentOrderWithAddresses) {
  struct Case {
    const char* device;
    int address;
  };
  // Given in scrambled order; packed X, Y, M, S, T, C, D, P, then the
  // interrupt pointers.
  const Case cases[] = {{"P3", 16387},   {"D8000", 16192}, {"C200", 7624}, {"T250", 7418},
                        {"S999", 7143},  {"M4000", 5024},  {"M0", 1024},   {"Y17", 527},
                        {"X0", 0},       {"I601", 16646},  {"I010", 16656}, {"I100", 16641}};
  for (const Case& c : cases) SetCompNickname(*ed_, QString::fromLatin1(c.device), QString::fromLatin1(c.device));
  PackNicknames(*ed_);
  ASSERT_EQ(ed_->cnn.intCnnCount, 12);
  QList<int> addresses;
  for (int r = 0; r < 12; ++r)
    addresses << ((ed_->cnn.bytCnnBlock[2 + 18 * r] << 8) | ed_->cnn.bytCnnBlock[3 + 18 * r]);
  EXPECT_EQ(addresses, (QList<int>{0, 527, 1024, 5024, 7143, 7418, 7624, 16192, 16387, 16641, 16646, 16656}));
}

TEST_F(CnnBlock, BlanksAndLongNames) {
  SetCompNickname(*ed_, QStringLiteral("X0"), QStringLiteral("    "));
  SetCompNickname(*ed_, QStringLiteral("X1"), QStringLiteral("  AB  "));
  SetCompNickname(*ed_, QStringLiteral("X2"), QStringLiteral("ABCDEFGHIJKLMNOP"));
  PackNicknames(*ed_);
  ASSERT_EQ(ed_->cnn.intCnnCount, 2);  // blanks only: not packed
  const QByteArray b = CnnBlockBytes(*ed_);
  // The first name lies behind the count and an address, at 2 + 2 = 4; the second is one record
  // further, at 4 + 18 = 22.
  EXPECT_EQ(b.mid(4, 16), QByteArray("  AB") + QByteArray(12, '\0'));  // leading blanks kept
  EXPECT_EQ(b.mid(22, 16), QByteArray("ABCDEFGHIJKLMNOP"));             // no 0 byte
  // Unpacking stops after 16 bytes, whatever follows.
  ClearCompDatabase(*ed_);
  EXPECT_TRUE(UnpackNicknames(*ed_));
  EXPECT_EQ(Nick("X1"), "  AB");
  EXPECT_EQ(Nick("X2"), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Nick("X0"), "");
}

TEST_F(CnnBlock, DoubleByteNamesRoundTrip) {
  struct Case {
    ansi::CodePage cp;
    QString name;
  };
  const Case cases[] = {{ansi::CodePage::Traditional, QStringLiteral("馬達啟動")},
                        {ansi::CodePage::Simplified, QStringLiteral("电机启动")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cp));
    // The packed bytes follow the current code page, so it is set before each name is packed and
    // stays the same for unpacking.
    ansi::SetCurrent(c.cp);
    ClearCompDatabase(*ed_);
    SetCompNickname(*ed_, QStringLiteral("M10"), c.name);
    PackNicknames(*ed_);
    const QByteArray name = CnnBlockBytes(*ed_).mid(4, 16);
    EXPECT_EQ(name.left(8), ansi::Encode(c.name, c.cp));  // two bytes a character, lead byte first
    EXPECT_EQ(name.mid(8), QByteArray(8, '\0'));
    ClearCompDatabase(*ed_);
    ASSERT_TRUE(UnpackNicknames(*ed_));
    EXPECT_EQ(Nick("M10"), c.name);
  }
}

TEST_F(CnnBlock, DoubleByteCharacterIsNeverCut) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  // 15 single bytes and a double-byte character: the character does not fit.
  const QString name = QStringLiteral("ABCDEFGHIJKLMNO馬");
  EXPECT_EQ(NicknameRecordName(name), QByteArray("ABCDEFGHIJKLMNO") + QByteArray(1, '\0'));
  // A lead byte in the last place (an older writer) is dropped on reading.
  QByteArray cut("ABCDEFGHIJKLMNO");
  cut.append(ansi::Encode(QStringLiteral("馬"), ansi::CodePage::Traditional).left(1));
  EXPECT_EQ(NicknameFromRecord(cut), "ABCDEFGHIJKLMNO");
}

TEST_F(CnnBlock, CapacityOf2730Records) {
  // M0..M1999 and M2000 on: the 2731st is M2730, index 730 of segment M1.
  for (int i = 0; i < 2730; ++i) SetCompNickname(*ed_, QStringLiteral("M%1").arg(i), QStringLiteral("N%1").arg(i));
  PackNicknames(*ed_);
  EXPECT_EQ(ed_->cnn.intCnnCount, 2730);
  EXPECT_TRUE(sink_.boxes.isEmpty());
  EXPECT_FALSE(ed_->cnn.blnCnnFull);

  // M2730 is packed after the others of its class and is the first without room. S20 follows later
  // in the packing order and brings no second message.
  SetCompNickname(*ed_, QStringLiteral("M2730"), QStringLiteral("one too many"));
  SetCompNickname(*ed_, QStringLiteral("S20"), QStringLiteral("later class"));
  PackNicknames(*ed_);
  EXPECT_EQ(ed_->cnn.intCnnCount, 2730);
  EXPECT_TRUE(ed_->cnn.blnCnnFull);
  ASSERT_EQ(sink_.boxes.size(), 1);
  // The message names the index within the segment, M730, not the device number M2730.
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextTooManyNicknames) + QStringLiteral("M730"));
  EXPECT_EQ(sink_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(CnnBlockBytes(*ed_).left(2), QByteArray::fromHex("0AAA"));  // the count, 2730
  EXPECT_EQ(CnnBlockBytes(*ed_).size(), 2 + 2730 * 18);
}

TEST_F(CnnBlock, LoadChecksCountAndBytes) {
  SetCompNickname(*ed_, QStringLiteral("X3"), QStringLiteral("DOOR"));
  PackNicknames(*ed_);
  const QByteArray good = CnnBlockBytes(*ed_);

  struct Case {
    const char* name;
    int count;
    QByteArray bytes;
    CnnLoad result;
    int16_t countAfter;
  };
  // The good block has 20 bytes, while a count of 2 needs 38. A count of 2731 is refused although
  // 49152 bytes come with it.
  const Case cases[] = {
      {"a good block", 1, good, CnnLoad::Loaded, 1},
      {"an erased PLC area", 0xFFFF, QByteArray(2, '\xFF'), CnnLoad::Erased, 0},
      {"more records than fit", 2731, QByteArray(49152, '\0'), CnnLoad::Refused, 5},
      {"a negative count", -2, good, CnnLoad::Refused, 5},
      {"fewer bytes than the count says", 2, good, CnnLoad::Refused, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, since a load that succeeds or finds an erased area changes the
    // count. A refused load must leave both the count 5 and the marked byte.
    ed_->cnn.intCnnCount = 5;
    ed_->cnn.bytCnnBlock[40] = 0x77;
    EXPECT_EQ(LoadCnnBlock(*ed_, c.count, c.bytes), c.result);
    EXPECT_EQ(ed_->cnn.intCnnCount, c.countAfter);
    if (c.result == CnnLoad::Refused) { EXPECT_EQ(ed_->cnn.bytCnnBlock[40], 0x77); }  // untouched
  }
  // The loop ended with refused loads and a count of 5, so the good block is loaded afresh before
  // unpacking.
  ASSERT_EQ(LoadCnnBlock(*ed_, 1, good), CnnLoad::Loaded);
  ClearCompDatabase(*ed_);
  EXPECT_TRUE(UnpackNicknames(*ed_));
  EXPECT_EQ(Nick("X3"), "DOOR");
  // A count beyond the block stores nothing.
  ed_->cnn.intCnnCount = 3000;
  ClearCompDatabase(*ed_);
  EXPECT_FALSE(UnpackNicknames(*ed_));
  EXPECT_EQ(Nick("X3"), "");
}

TEST_F(CnnBlock, UnpackUnderAnotherModel) {
  SetCompNickname(*ed_, QStringLiteral("D100"), QStringLiteral("SPEED"));
  SetCompNickname(*ed_, QStringLiteral("X7"), QStringLiteral("STOP"));
  PackNicknames(*ed_);
  // The block was packed under the fixture's model. Its addresses must lead to the same devices
  // after the change, so D100 and X7 get their names back.
  ed_->model.lngPlcType = kModelKY0;
  SetPlcType(*ed_, kModelKY0);
  ClearCompDatabase(*ed_);
  ASSERT_TRUE(UnpackNicknames(*ed_));
  EXPECT_EQ(Nick("D100"), "SPEED");
  EXPECT_EQ(Nick("X7"), "STOP");
}

TEST_F(CnnBlock, WorkCopiesAndOneUndoGroup) {
  SetCompNickname(*ed_, QStringLiteral("M2001"), QStringLiteral("LAMP"));
  SetCompNickname(*ed_, QStringLiteral("X10"), QStringLiteral("START"));
  CopyNicknamesToWork(*ed_);
  ASSERT_GT(ed_->cnn.strNickWorkM.size(), 2001u);
  EXPECT_EQ(ed_->cnn.strNickWorkM[2001], "LAMP");  // by the number within the class
  // X10 is octal, so its place in the work list is 8.
  EXPECT_EQ(ed_->cnn.strNickWorkX[8], "START");
  ASSERT_GT(ed_->cnn.strNickWorkMS.size(), 9000u);
  // M9000 is the first special M device: the work list goes by device number, the table by its own
  // index.
  EXPECT_EQ(ed_->cnn.strNickWorkMS[9000], ed_->devices.udtCompMSpecial[0].nickname);

  ed_->cnn.strNickWorkM[2001] = QStringLiteral("LAMP2   ");
  ed_->cnn.strNickWorkY[0] = QStringLiteral("OUT");
  rec_.calls.clear();
  ApplyNicknameWork(*ed_);
  // Y0 comes before M2001 although it was edited second: the order is that of the classes. The
  // unchanged X10 leaves no record, and the blanks behind LAMP2 are cut on storing.
  EXPECT_EQ(rec_.calls, (QStringList{"Undo(1,)", "Undo(2,Y0)", "Undo(2,M2001)", "Undo(9,)"}));
  EXPECT_EQ(Nick("M2001"), "LAMP2");
  EXPECT_EQ(Nick("Y0"), "OUT");
  EXPECT_EQ(Nick("X10"), "START");

  // Nothing changed: an empty group.
  rec_.calls.clear();
  // LAMP2 was entered with trailing blanks and stored without them; that difference must not count
  // as a change on the second run.
  ApplyNicknameWork(*ed_);
  EXPECT_EQ(rec_.calls, (QStringList{"Undo(1,)", "Undo(9,)"}));
}

}  // namespace
