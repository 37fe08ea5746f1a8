// Writes seed inputs for the fuzz targets with the writers of each format, so
// that fuzzing starts from files the programs themselves produce:
//   fuzzseeds OUTDIR    -> OUTDIR/<target>/<name>
// The committed corpus/ folders were made with it (plus the test suite's
// golden files and hand-made replies).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "ddeprogram/ddeproject.h"
#include "editor/chart/chartdoc.h"
#include "editor/chart/chartfile.h"
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/plcimagemap.h"
#include "protocol/remoteportmsg.h"
#include "editor/core/editor.h"
#include "editor/files/backup.h"
#include "editor/files/holdarea.h"
#include "editor/files/ilfile.h"
#include "editor/files/projectfile.h"
#include "editor/memory/databankfile.h"
#include "editor/monitor/monitorpage.h"
#include "editor/sfc/sfcfile.h"
#include "editor/sfc/sfcstate.h"

using namespace projfile;
using namespace dunmark;

namespace {

QString g_out;
int g_written = 0;

void Put(const char* target, const char* name, const QByteArray& bytes) {
  const QString dir = g_out + QLatin1Char('/') + QLatin1String(target);
  QDir().mkpath(dir);
  QFile f(dir + QLatin1Char('/') + QLatin1String(name));
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
    std::exit(2);
  }
  ++g_written;
}

// Leading parameter bytes of the reply targets (fuzzinput.h), then a mode
// byte 0 (framed by the target) and station, command and data.
QByteArray ReplySeed(int16_t a1, int16_t a2, const QByteArray& body) {
  QByteArray b;
  b.append(char(a1 & 0xFF)).append(char((a1 >> 8) & 0xFF));
  b.append(char(a2 & 0xFF)).append(char((a2 >> 8) & 0xFF));
  b.append('\0');
  b.append(body);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzzseeds OUTDIR\n");
    return 2;
  }
  g_out = QString::fromLocal8Bit(argv[1]);
  Editor ed;

  Put("project", "empty_project.plc", BuildProjectFile(ed, 1));
  Put("il", "empty_program.il", WriteIlFile(ed));
  Put("holdarea", "default.ha", SaveHoldAreaFile(ed));
  Put("loaderpkg", "default.pkg", BuildPackageFile(ed, PackageExtras{}));
  PackageExtras withPassword;
  withPassword.password = "SECRET12";
  withPassword.moduleFlag = true;
  Put("loaderpkg", "password.pkg", BuildPackageFile(ed, withPassword));
  Put("databank", "default.dbk", DataBankFileBytes(ed));

  MonitorPages pages;
  InitPages(pages);
  Put("monitorpage", "default.mp", MonitorPageFileBytes(pages));
  pages.udtMonPages[1] = NewMonitorPage();
  pages.tabCount = 2;
  Put("monitorpage", "two_pages.mp", MonitorPageFileBytes(pages));

  SfcState sfc;
  Put("sfc", "empty.sfc", SfcChartFileBytes(sfc));

  {
    ChartDoc c(ed, 0);
    LoadChart(c);
    Put("chart", "default.dcc", WriteDccFile(c));
  }

  typDdeProject dde;
  dde.strName = QStringLiteral("Line 1");
  dde.strDesc = QStringLiteral("seed");
  Put("areadde", "one.ddp", DdeWriteProject(dde));

  Put("remoteportmsg", "fields.msg", BuildRemotePortMsg("COM1,9600,E,7,1"));
  Put("remoteportmsg", "empty.msg", BuildRemotePortMsg(QByteArray()));

  // Replies: status, model, a memory page, the second port, an error.
  Put("editorreply", "status.rep", ReplySeed(0, 0, "0003" "0000"));
  Put("editorreply", "memory50.rep", ReplySeed(plcmap::kDataRegisters.first, 4, "0050" "01020304"));
  Put("editorreply", "page22.rep", ReplySeed(1, 0, "0022" + QByteArray(256, '0')));
  Put("editorreply", "port2.rep", ReplySeed(0, 0, "0013" "0000000000000000"));
  Put("loaderreply", "status.rep", ReplySeed(0, 0, "0003" "0000"));
  Put("loaderreply", "modules.rep", ReplySeed(0, 0, "0010" + QByteArray(6 * 16, '0')));
  Put("loaderreply", "bank22.rep", ReplySeed(0, 0, "0022" + QByteArray(256, 'F')));
  Put("loaderreply", "clock20.rep", ReplySeed(0, 0, "0020" "2026121713150004"));
  QByteArray raw = BuildErrorReply("00", csMemRead, "05");
  Put("loaderreply", "error.rep", QByteArray(4, '\0') + '\x01' + raw);

  std::printf("wrote %d seeds\n", g_written);
  return 0;
}
