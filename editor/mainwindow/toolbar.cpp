/*
 * Looks up toolbar buttons in a fixed table, by number or by key, and switches a visibility array
 * between the monitor and the edit face. A button's number, its place in the table and the
 * header's index constants must agree, so inserting a button in the middle means renumbering all
 * of them. ApplyToolbarFace changes only the array it is given and never reads the table.
 */
#include "editor/mainwindow/toolbar.h"

#include <cstring>

namespace {

using P = ToolPicture;

// Row n must stand at position n - 1, because ToolButtonAt goes by position and does not check the
// index field. All 49 rows must be present: a missing one would be zero-filled, and
// ToolButtonOfKey would hand its null key to strcmp.
const ToolButton kButtons[kToolbarButtons] = {
    {1, "New", 1201, "mnuFileNew", P::New},
    {2, "Open", 1202, "mnuFileOpen", P::Open},
    {3, "Save", 1203, "mnuFileSave", P::Save},
    {4, "", 0, "", P::None},
    {5, "Print", 1205, "mnuFilePrint", P::Print},
    {6, "", 0, "", P::None},
    {7, "Find", 1207, "mnuEditSearchReplace", P::Find},
    {8, "", 0, "", P::None},
    {9, "Del", 1209, "mnuEditColumnDel", P::Delete},
    {10, "", 0, "", P::None},
    {11, "Undo", 8488, "Undo", P::Undo},
    {12, "Redo", 8489, "Redo", P::Redo},
    {13, "", 0, "", P::None},
    {14, "STL", 1211, "mnuEditLadderContact_STL", P::ContactSTL},
    {15, "Acontact", 1212, "mnuEditLadderContact_A", P::ContactA},
    {16, "Bcontact", 1213, "mnuEditLadderContact_B", P::ContactB},
    {17, "Pcontact", 1214, "mnuEditLadderContact_P", P::ContactP},
    {18, "Fcontact", 1215, "mnuEditLadderContact_F", P::ContactF},
    {19, "INV", 1216, "mnuEditLadderContact_I", P::Inverter},
    {20, "CompareContact", 1217, "mnuEditCompContact", P::CompareContact},
    {21, "", 0, "", P::None},
    {22, "AlwaysOn", 1219, "mnuEditLadderContact_H", P::HorizontalLine},
    {23, "Branch", 1220, "mnuEditLadderBranch", P::Branch},
    {24, "DelBranch", 1221, "mnuEditLadderDelBranch", P::DeleteBranch},
    {25, "", 0, "", P::None},
    {26, "Out", 1223, "mnuEditLadder_Out", P::Out},
    {27, "Out_T", 1224, "mnuEditLadder_Timer", P::Timer},
    {28, "Out_C", 1225, "mnuEditLadder_Counter", P::Counter},
    {29, "", 0, "", P::None},
    {30, "SET", 1227, "mnuEditLadder_SET", P::Set},
    {31, "RST", 1228, "mnuEditLadder_RST", P::Rst},
    {32, "PLS", 1229, "mnuEditLadder_PLS", P::Pls},
    {33, "PLF", 1230, "mnuEditLadder_PLF", P::Plf},
    {34, "", 0, "", P::None},
    {35, "Function", 1232, "mnuEditLadder_Function", P::Function},
    {36, "NetCmt", 1233, "mnuEditLadder_NetCmt", P::NetComment},
    {37, "", 0, "", P::None},
    {38, "Convert", 1235, "mnuToolParsing", P::Compile},
    {39, "", 0, "", P::None},
    {40, "Download", 1052, "mnuCommDownload", P::Download},
    {41, "Upload", 1053, "mnuCommUpload", P::Upload},
    {42, "RunPLC", 1054, "mnuCommRunPLC", P::RunPLC},
    {43, "StopPLC", 1055, "mnuCommStopPLC", P::StopPLC},
    {44, "MonitorStart", 1050, "mnuCommMonitor", P::MonitorStart},
    {45, "MonitorStop", 1051, "mnuCommStopMonitor", P::MonitorStop},
    {46, "DisableAll", 1062, "mnuCommDisableAll", P::DisableAll},
    {47, "EnableAll", 1063, "mnuCommEnableAll", P::EnableAll},
    {48, "SimpHMI", 1240, "mnuSimpHMI", P::SimpHMI},
    {49, "XYChart", 2100, "mnuXYChart", P::XYChart},
};

}  // namespace

const ToolButton* ToolButtonAt(int index) {
  // Numbers start at 1, so 0 is refused as well; 49 reads the last element, 48.
  if (index < 1 || index > kToolbarButtons) return nullptr;
  return &kButtons[index - 1];
}

const ToolButton* ToolButtonOfKey(const char* key) {
  // An empty key must stop here, or it would match button 4, the first separator.
  if (!key || !*key) return nullptr;
  for (const ToolButton& b : kButtons)
    if (std::strcmp(b.key, key) == 0) return &b;
  return nullptr;
}

void ApplyToolbarFace(ToolbarVisibility& visible, bool monitor, bool compareContact) {
  // These three buttons change together in both faces, always opposite to Download and
  // MonitorStart.
  const auto monitorButtons = [&visible](bool show) {
    visible[kToolMonitorStop] = visible[kToolDisableAll] = visible[kToolEnableAll] = show;
  };
  if (monitor) {
    for (int i = kToolEditFirst; i <= kToolEditLast; ++i) visible[i] = false;
    // Download and MonitorStart are hidden one by one, since a longer loop would also catch
    // 41..43, which keep their state.
    visible[kToolDownload] = false;
    visible[kToolMonitorStart] = false;
    monitorButtons(true);
    return;
  }
  // The loop shows the whole range first and the lines after it make the exceptions; in the other
  // order 20, 29 and 34 would become visible again.
  for (int i = kToolEditFirst; i <= kToolEditLast; ++i) visible[i] = true;
  visible[kToolCompareContact] = compareContact;
  visible[kToolSeparatorCoils] = false;
  visible[kToolSeparatorFunction] = false;
  visible[kToolDownload] = visible[kToolMonitorStart] = true;
  monitorButtons(false);
}
