// The editor context: the one place that sees every subsystem's state, so
// that editor.h can name them only.
#include "editor/core/editor.h"

#include "editor/chart/chartstate.h"
#include "editor/comm/commstate.h"
#include "editor/core/areastate.h"
#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/core/toolstate.h"
#include "editor/core/workstate.h"
#include "editor/editing/editstate.h"
#include "editor/entry/entrystate.h"
#include "editor/files/backupstate.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/databankstate.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/instructions/tables.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/memory/memorystate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/print/printstate.h"
#include "editor/sfc/sfcstate.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translatestate.h"

// Holds each subsystem's state by value, so one allocation creates them all and their addresses
// stay fixed for the life of the Editor. Being a member by value, a state needs its full type
// here, hence the includes above. A new state takes a member here, a reference in Editor and a
// binding in the constructor.
struct Editor::States {
  FeatureSwitches opt;
  StartupState start;
  WorkState work;
  LadderState ladder;
  ProgramState prog;
  DocumentState doc;
  ModelState model;
  // Starts with its tables and marks at full size but blnRebuildUsedComps true, so the used marks
  // count as stale until they are built.
  DeviceDbState devices;
  ErrorState err;
  AssemblyState assembly;
  InstructionTables instr;
  AssemblerState assembler;
  NetCommentState netComments;
  LineCheckState checks;
  LinkState link;
  MonitorRunState monitorRun;
  CommState comm;
  PlcAreaState areas;
  ToolWindowsState tools;
  DataBankState dataBank;
  PrintRunState printRun;
  ConstructState construct;
  NicknameBlockState cnn;
  TranslateState translate;
  ProjectFilesState project;
  BackupPackageState pkg;
  LadderViewState view;
  MainWindowState main;
  EditState edit;
  EntryState entry;
  MonitorState monitor;
  PlcSettingsState plcSettings;
  MemoryEditorsState memory;
  PrintState print;
  ChartState chart;
  // Declared last, so destroyed first; opt, the first member, goes last.
  SfcState sfc;
};

// Members initialize in the order Editor declares them, not in the order of this list. states_
// must therefore stay declared ahead of the references, or they would bind through a pointer not
// yet set. A reference cannot be bound again, so replacing states_ later would leave all of them
// dangling. make_unique value-initializes States, which zeroes plain members that have no
// initializer of their own.
Editor::Editor()
    : states_(std::make_unique<States>()),
      opt(states_->opt),
      start(states_->start),
      work(states_->work),
      ladder(states_->ladder),
      prog(states_->prog),
      doc(states_->doc),
      model(states_->model),
      devices(states_->devices),
      err(states_->err),
      assembly(states_->assembly),
      instr(states_->instr),
      assembler(states_->assembler),
      netComments(states_->netComments),
      checks(states_->checks),
      link(states_->link),
      monitorRun(states_->monitorRun),
      comm(states_->comm),
      areas(states_->areas),
      tools(states_->tools),
      dataBank(states_->dataBank),
      printRun(states_->printRun),
      construct(states_->construct),
      cnn(states_->cnn),
      translate(states_->translate),
      project(states_->project),
      pkg(states_->pkg),
      view(states_->view),
      main(states_->main),
      edit(states_->edit),
      entry(states_->entry),
      monitor(states_->monitor),
      plcSettings(states_->plcSettings),
      memory(states_->memory),
      print(states_->print),
      chart(states_->chart),
      sfc(states_->sfc) {}

// Defaulted here, not in the header, because unique_ptr can delete States only where the type is
// complete.
Editor::~Editor() = default;
