// The editor's shared state: one struct per subsystem, gathered in one
// context that the program creates once and hands to its windows and
// procedures. The states live on the heap behind references, so this header
// only names them: a file includes the state headers of the subsystems it
// touches, and a change to one state rebuilds only their users.
#pragma once

#include <memory>

#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/rolewiring.h"

struct FeatureSwitches;
struct StartupState;
struct WorkState;
struct LadderState;
struct ProgramState;
struct DocumentState;
struct ModelState;
struct DeviceDbState;
struct ErrorState;
struct AssemblyState;
struct InstructionTables;
struct AssemblerState;
struct NetCommentState;
struct LineCheckState;
struct LinkState;
struct MonitorRunState;
struct CommState;
struct PlcAreaState;
struct ToolWindowsState;
struct DataBankState;
struct PrintRunState;
struct ConstructState;
struct NicknameBlockState;
struct TranslateState;
struct ProjectFilesState;
struct BackupPackageState;
struct LadderViewState;
struct MainWindowState;
struct EditState;
struct EntryState;
struct MonitorState;
struct PlcSettingsState;
struct MemoryEditorsState;
struct PrintState;
struct ChartState;
struct SfcState;

struct Editor {
  Editor();
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

 private:
  struct States;  // every state, created with the context
  std::unique_ptr<States> states_;

 public:
  FeatureSwitches& opt;           // feature switches
  StartupState& start;            // fonts, OS facts, colours, layout constants
  WorkState& work;                // the running work, its pending status message
  LadderState& ladder;            // the ladder grid
  ProgramState& prog;             // program words, IL lines, step numbers
  DocumentState& doc;             // file state, modified and translated flags
  ModelState& model;              // PLC model, device ranges, special devices
  DeviceDbState& devices;         // comments, nicknames, used marks
  ErrorState& err;                // error context and error window
  AssemblyState& assembly;        // operand-check and assembly error pair, operand context
  InstructionTables& instr;       // per-model instruction tables and operand kinds
  AssemblerState& assembler;      // tokens, words and disassembly state of the last line
  NetCommentState& netComments;   // net-comment block beside the program words
  LineCheckState& checks;         // line checks: basic index found, module flag, scan result
  LinkState& link;                // link settings and use, connected PLC, PLC image
  MonitorRunState& monitorRun;    // whether the monitor runs and what it drives
  CommState& comm;                // transaction state and reply data
  PlcAreaState& areas;            // bitmap area and link table of sector 367
  ToolWindowsState& tools;        // charts sampling, I/O panel simulating, hold-area view choice
  DataBankState& dataBank;        // the PLC's data bank
  PrintRunState& printRun;        // print run: running, surface and scale, cancel
  ConstructState& construct;      // ladder construction from the instruction list: error and step state
  NicknameBlockState& cnn;        // nickname block and nickname work copies
  TranslateState& translate;      // ladder translation: run state, line and cell steps, network table
  ProjectFilesState& project;     // project files: file registers, version, comment language, titles, panels
  BackupPackageState& pkg;        // PLC backup package: the window's choices and what it read of the PLC
  LadderViewState& view;          // ladder window: view flags, geometry, panes, cursor, controls
  MainWindowState& main;          // main window: status work, options, recent files, layout
  EditState& edit;                // ladder editing: mark, undo ring, copy and row buffers, step-text history
  EntryState& entry;              // entry dialogs: cancel flag, element code, fast entry, operand slot
  MonitorState& monitor;          // monitoring: read list, force mailbox, views' marks and choices
  PlcSettingsState& plcSettings;  // PLC settings: I/O plan, second port, password, clock, system program
  MemoryEditorsState& memory;     // PLC memory editors: hold-area class, data-bank formats, bitmap columns
  PrintState& print;              // printing: layouts, pagination, the print dialog's options
  ChartState& chart;              // trend charts: slots, channels, reference lines
  SfcState& sfc;                  // SFC chart: cells, used size, cursor, state tables, construction

  // Calls up the layers, one small role interface each (rolewiring.h).
  RoleInterfaces roles;
};
