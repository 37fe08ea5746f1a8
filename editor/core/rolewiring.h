// Where the role interfaces are wired: one named pointer per role, in the
// Editor context (ed.roles). A lower layer that needs an answer from a later
// subsystem or a window calls it through the role its own folder declares;
// the owner of the answer implements the role and the program sets the
// pointer once (frmMain's constructor; tests set their recording fakes).
// A null pointer means that nothing answers (a test that wires only the roles
// it needs): the caller does nothing or takes the default the role names.
#pragma once

// editor/core/roles.h
class DocumentHost;
class NetworkTableHost;
class MainWindowHost;
class StatusSink;
class TraceSink;
class VersionWindow;
class MemoryEditors;
class CrossReference;
class SfcWindow;
class LabelPages;
// editor/instructions/roles.h
class CompareContacts;
class LadderCellJump;
class LinkCharacters;
// editor/translate/roles.h
class TranslateView;
class EditingResets;
// editor/files/roles.h
class DocumentWindow;
class DocumentEditing;
class MonitorWindows;
// editor/comm/roles.h
class TransferView;
class PortDialog;
class ModemDialWindow;
class PlcSettingsDialogs;
class MonitorCycle;
// editor/ladderview/roles.h
class LadderHost;
class EntryDialogs;
class MonitorView;
class FindReplaceWindow;
class NetCommentDialog;
class RomSplitterWindow;
class PageTabMenu;
// editor/editing/roles.h
class UndoButtons;
class Clipboard;
class CellDoubleClicks;
class CommentTableWindow;
// editor/entry/roles.h
class FunctionDialog;
// editor/monitor/roles.h
class MonitorViews;
class MonitorHost;

struct RoleInterfaces {
  // Asked by the core (editor/core/roles.h).
  DocumentHost* documents = nullptr;
  NetworkTableHost* networkTable = nullptr;
  MainWindowHost* mainWindow = nullptr;
  StatusSink* status = nullptr;
  TraceSink* trace = nullptr;
  VersionWindow* versionWindow = nullptr;
  MemoryEditors* memoryEditors = nullptr;
  CrossReference* crossReference = nullptr;
  SfcWindow* sfc = nullptr;
  LabelPages* labelPages = nullptr;
  // Asked by the instruction set (editor/instructions/roles.h).
  CompareContacts* compareContacts = nullptr;
  LadderCellJump* cellJump = nullptr;
  LinkCharacters* linkChars = nullptr;
  // Asked by the translation (editor/translate/roles.h).
  TranslateView* ladderView = nullptr;
  EditingResets* editingResets = nullptr;
  // Asked by the project files (editor/files/roles.h).
  DocumentWindow* documentWindow = nullptr;
  DocumentEditing* documentEditing = nullptr;
  MonitorWindows* monitorWindows = nullptr;
  // Asked by the PLC communication (editor/comm/roles.h).
  TransferView* transferView = nullptr;
  PortDialog* portDialog = nullptr;
  ModemDialWindow* modemDial = nullptr;
  PlcSettingsDialogs* plcSettings = nullptr;
  MonitorCycle* monitorCycle = nullptr;
  // Asked by the ladder view (editor/ladderview/roles.h).
  LadderHost* ladderHost = nullptr;
  EntryDialogs* entryDialogs = nullptr;
  MonitorView* monitorView = nullptr;
  FindReplaceWindow* findReplace = nullptr;
  NetCommentDialog* netCommentDialog = nullptr;
  RomSplitterWindow* romSplitter = nullptr;
  PageTabMenu* pageTabMenu = nullptr;
  // Asked by the ladder editing (editor/editing/roles.h).
  UndoButtons* undoButtons = nullptr;
  Clipboard* clipboard = nullptr;
  CellDoubleClicks* cellDoubleClicks = nullptr;
  CommentTableWindow* commentTable = nullptr;
  // Asked by the entry dialogs (editor/entry/roles.h).
  FunctionDialog* functionDialog = nullptr;
  // Asked by the monitor (editor/monitor/roles.h).
  MonitorViews* monitorViews = nullptr;
  MonitorHost* monitorHost = nullptr;
};
