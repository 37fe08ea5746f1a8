// The editor's shared state: one struct per subsystem, gathered in one
// context that the program creates once and hands to its windows and
// procedures.
#pragma once

#include <memory>

#include "editor/core/rolewiring.h"
#include "editor/core/options.h"
#include "editor/core/startup_state.h"
#include "editor/core/neighbours.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/devicedb.h"
#include "editor/core/messages.h"
#include "editor/core/asmstate.h"
#include "editor/instructions/tables.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/instructions/appcheck.h"
#include "editor/comm/commstate.h"
#include "editor/translate/constructstate.h"
#include "editor/files/cnnblockstate.h"
#include "editor/translate/translatestate.h"
#include "editor/files/projectstate.h"
#include "editor/files/backupstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/editing/editstate.h"
#include "editor/entry/entrystate.h"

struct Editor {
  FeatureSwitches opt;
  StartupState start;       // fonts, OS facts, colours, layout constants
  NeighbourState neighbours;  // later subsystems' globals that start-up and hooks use
  LadderState ladder;       // the ladder grid
  ProgramState prog;        // program words, IL lines, step numbers
  DocumentState doc;        // file state, modified and translated flags
  ModelState model;         // PLC model, device ranges, special devices
  DeviceDbState devices;    // comments, nicknames, used marks
  ErrorState err;           // error context and error window
  AssemblyState assembly;   // operand-check and assembly error pair, operand context
  InstructionTables instr;  // per-model instruction tables and operand kinds
  AssemblerState assembler;  // tokens, words and disassembly state of the last line
  NetCommentState netComments;  // net-comment block beside the program words
  LineCheckState checks;    // line checks: basic index found, module flag, scan result
  CommState comm;           // link settings and transaction state
  ConstructState construct;  // ladder construction from the instruction list: error and step state
  NicknameBlockState cnn;   // nickname block count and nickname work copies
  TranslateState translate;  // ladder translation: run state, line and cell steps, network table
  ProjectFilesState project;  // project files: file version, comment language, titles, panel tables
  BackupPackageState pkg;   // PLC backup package: the window's choices and what it read of the PLC
  LadderViewState view;     // ladder window: geometry, panes, cursor, controls
  MainWindowState main;     // main window: options, status work, recent files, layout
  EditState edit;           // ladder editing: mark, undo ring, copy and row buffers, step-text history
  EntryState entry;         // entry dialogs: cancel flag, element code, fast entry, operand slot

  // Calls up the layers, one small role interface each (rolewiring.h).
  RoleInterfaces roles;
};
