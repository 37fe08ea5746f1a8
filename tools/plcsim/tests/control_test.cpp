// The simulated PLC's control channel, in process: each command line and
// the answer line it gets, in order, on a PLC fresh from the factory.
#include "protocol/commcommand.h"
#include "tools/plcsim/control.h"

#include <QString>
#include <gtest/gtest.h>

using namespace plcsim;

namespace {

// Feeds command lines to a Controller as text and compares each answer whole, so even a changed
// word in an error message fails. Three of the tests list their lines as tables of Exchange rows
// that RunExchanges plays in order; the remaining one asks PlcEngine about command codes directly.
// Rows of one table share one simulated PLC, so an earlier row sets up what later rows read, and
// moving or removing a row can change the answers below it. Each table test builds its own Shared,
// so nothing carries over between tests.
struct Exchange {
  const char* line;
  QString answer;
};

// A sector is 128 bytes, shown as 256 hex digits, and an erased one reads as all F. After
// "setsector 0 A1B2" the 4 given digits are followed by 252 F.
QString Fs(int n) { return QString(n, QLatin1Char('F')); }

// Mismatches are reported with the command line and the table goes on, so one wrong answer early
// on can make later rows fail too; look at the first failure.
void RunExchanges(Controller& control, std::initializer_list<Exchange> exchanges) {
  for (const Exchange& e : exchanges)
    EXPECT_EQ(control.Execute(QString::fromLatin1(e.line)).toStdString(), e.answer.toStdString()) << e.line;
}

}  // namespace

// Several rows check a boundary or a separation: a 2-byte peek at 23551 would need byte 23552,
// past the end, and "packsector 0" still reads erased after "setsector 0", since the pack keeps
// its own sectors.
TEST(ControlChannel, CommandsAndTheirAnswers) {
  Shared shared;
  Controller control(shared);
  RunExchanges(control, {
      {"ping", "OK pong"},
      {"PING\r\n", "OK pong"},
      {"", "ERR empty command"},
      {"bogus 1", "ERR unknown command: bogus"},
      {"count", "OK 0"},
      {"count 03", "OK 0"},
      {"poke 7168 1234", "OK"},
      {"peek 7168 2", "OK 1234"},
      {"peek 23551 2", "ERR out of range"},
      {"poke 0 XYZ", "ERR usage: poke ADDR HEX"},
      {"sector 0", "OK " + Fs(256)},
      {"setsector 0 A1B2", "OK"},
      {"sector 0", "OK A1B2" + Fs(252)},
      {"packsector 0", "OK " + Fs(256)},
      {"sector 950", "ERR usage: sector N (0..949)"},
      {"third 0", "OK " + Fs(256)},
      {"sysprog 1024", "ERR usage: sysprog BLOCK"},
      {"setbank 2046 00", "ERR usage: bank PAGE (0..2045)"},
      {"setbank 1 00", "OK"},
      {"fault silent cmd=03", "OK 1"},
      {"faults", "OK #1 silent cmd=03 hits=0"},
      {"unfault 1", "OK"},
      {"unfault 1", "ERR no such fault"},
      {"fault bogus", "ERR unknown fault kind: bogus"},
      {"clear", "OK"},
      {"quiet", "ERR no pseudo-terminal"},
      {"modem state", "ERR no modem (start with --modem)"},
      {"save", "ERR usage: save FILE"},
  });
  // Stands outside the table because only the start of the answer is fixed here; the reason that
  // follows the prefix is left open.
  EXPECT_TRUE(control.Execute(QStringLiteral("load /nonexistent/plcsim-state.json")).startsWith(QLatin1String("ERR state not loaded: ")));
}

// One blank ends the name, so "set password  ab" stores " ab" with its leading blank, and checking
// "ab" fails. Setting an empty password also clears the lock. A refused value leaves the old one
// in place, as parity stays soft after "odd". Model 21 gives 21200, which is 52D0 in hex.
TEST(ControlChannel, NamesThatGetReadsAndSetChanges) {
  Shared shared;
  Controller control(shared);
  RunExchanges(control, {
      {"get", "ERR usage: get NAME"},
      {"set", "ERR usage: set NAME VALUE"},
      {"get status", "OK 04C0"},
      {"get station", "OK 00"},
      {"set station 2b", "OK"},
      {"get station", "OK 2B"},
      {"set station 123", "ERR station is two hex digits"},
      // Model and version show in D9001 (5634): 21 x 1000 + 200.
      {"set model 21", "OK"},
      {"get model", "OK 21"},
      {"peek 5634 2", "OK 52D0"},
      {"set model 66", "ERR bad number: 66"},
      {"set units 15", "OK"},
      {"get units", "OK 15"},
      {"set units 16", "ERR bad number: 16"},
      // Running shows in the scan-time registers D9010..D9012.
      {"set running on", "OK"},
      {"get running", "OK 1"},
      {"peek 5652 6", "OK 000200010003"},
      {"set running maybe", "ERR expected 0 or 1: maybe"},
      {"get rundownload", "OK 0"},
      {"get unlocked", "OK plc=0 pack=0"},
      {"get sysprogblocks", "OK 0"},
      {"set sysprogblocks 1", "ERR unknown name: sysprogblocks"},
      {"set status 0", "ERR unknown name: status"},
      {"get pwlock", "ERR unknown name: pwlock"},
      {"get bogus", "ERR unknown name: bogus"},
      // A password is the rest of the line as typed, blanks included.
      {"set password  ab", "OK"},
      {"get password", "OK set=1 locked=0"},
      {"check password ab", "OK 0"},
      {"check password  ab", "OK 1"},
      {"set pwlock 1", "OK"},
      {"get password", "OK set=1 locked=1"},
      {"set password", "OK"},
      {"get password", "OK set=0 locked=0"},
      {"check secret ab", "ERR usage: check password|packpassword TEXT"},
      {"set code3rd 1234567A", "ERR the code is 8 digits (or nothing for any)"},
      {"set code3rd 12345678", "OK"},
      {"get code3rd", "OK set"},
      {"set code3rd", "OK"},
      {"get code3rd", "OK any"},
      {"set parity soft", "OK"},
      {"get parity", "OK soft"},
      {"set parity odd", "ERR parity is auto, soft or plain"},
      {"get parity", "OK soft"},
      {"set config ABC", "OK"},
      {"get config", "OK ABC              "},
      {"set port2setting 1101", "OK"},
      {"get port2setting", "OK 1101          "},
      // 2024-02-29 is a Thursday: weekday 5 as the PLC counts.
      {"set clockfrozen 1", "OK"},
      {"set clock 2024-02-29T23:59:58", "OK"},
      {"get clock", "OK 2024-02-29T23:59:58 5"},
      {"set clock 2024-02-30T00:00:00", "ERR bad time: 2024-02-30T00:00:00"},
      {"set clock 2024-02-29T23:59:58 8", "ERR bad weekday"},
      {"set wirebaud 9600", "OK"},
      {"get wirebaud", "OK 9600"},
      {"set plan 00", "ERR plan is 192 hex digits"},
      {"set detected 11", "ERR plan is 192 hex digits"},
      {"get plan", "OK " + QString(192, QLatin1Char('0'))},
  });
}

// The commands the simulated PLC answers: the editor's table and the access
// component's four; a fault's address range covers a whole byte count only
// for the byte commands.
TEST(ControlChannel, CommandTableOfThePlc) {
  for (int v = 0; v < 256; ++v) {
    // Codes are two upper-case digits, so 5 becomes "05" and 10 becomes "0A".
    const QByteArray code = QByteArray::number(v, 16).toUpper().rightJustified(2, '0');
    // Checks one direction only: a code in the editor's table must be known to the engine, while a
    // code known only to the engine passes unnoticed.
    if (FindCommCommand(code)) {
      EXPECT_TRUE(PlcEngine::KnownCommand(code)) << code.constData();
    }
  }
  for (const char* code : {csByteRead, csByteWrite, csBitSet, csBitReset})
    EXPECT_TRUE(PlcEngine::KnownCommand(code)) << code;
  // "5" makes sure that a code without its leading zero is not taken for "05".
  for (const char* code : {"00", "04", "09", "52", "99", "5"}) EXPECT_FALSE(PlcEngine::KnownCommand(code)) << code;

  for (const char* code : {csMemRead, csByteRead, csMemWrite, csByteWrite})
    EXPECT_TRUE(PlcEngine::CarriesByteCount(code)) << code;
  // "04" is no command at all, and the answer for it is still a plain false.
  for (const char* code : {csUserPgmSectorWrite, csDataBank_Read, csBitSet, csForceOn, "04"})
    EXPECT_FALSE(PlcEngine::CarriesByteCount(code)) << code;
}

// Refused rules use up no number: after seven refusals the first accepted rule is still #1. Babble
// is bounded by its quotient, so 65536:1 gives exactly 65536 chunks and passes. The "%1" texts
// must come back unchanged, which would break if they went through a further QString::arg call as
// part of the pattern.
TEST(ControlChannel, FaultsThatMatchNothingOrFloodWithoutEndAreRefused) {
  Shared shared;
  Controller control(shared);
  RunExchanges(control, {
      // Refused with the reason, and nothing is added.
      {"fault silent cmd=%1", "ERR cmd names no command: %1"},
      {"fault silent cmd=99", "ERR cmd names no command: 99"},
      {"fault silent cmd=03 addr=5", "ERR command 03 carries no address"},
      {"fault flood:2000000000", "ERR flood:N takes at most 65536 bytes"},
      {"fault long:2000000000 cmd=03", "ERR long:N takes at most 65536 bytes"},
      {"fault script replies=ok,noise:2000000000", "ERR noise:N takes at most 65536 bytes"},
      {"fault babble:2000000000:1", "ERR babble:MS:GAP sends at most 65536 chunks (MS/GAP)"},
      {"faults", "OK"},
      // At the bounds they are taken, and listed as written, "%1" and all.
      {"fault flood:65536 cmd=03", "OK 1"},
      {"fault long:65536 cmd=50 addr=7168-7169", "OK 2"},
      {"fault script cmd=31 replies=noise:65536+late:2,badsum", "OK 3"},
      {"fault babble:65536:1", "OK 4"},
      {"fault error:%1 cmd=03 times=2", "OK 5"},
      {"faults", "OK #1 flood:65536 cmd=03 hits=0 | #2 long:65536 cmd=50 addr=7168-7169 hits=0 | "
                 "#3 script cmd=31 replies=noise:65536+late:2,badsum hits=0 | #4 babble:65536:1 hits=0 | "
                 "#5 error:%1 cmd=03 times=2 hits=0"},
  });
}
