// The editor's window hooks on Qt: an application event filter that turns a
// wheel turn over the main window into a scroll of the view the user is
// looking at (chosen by the active child window) and over a hooked grid
// window into a page scroll of its grid, and the main window's reaction to a
// suspend query or to the removal of the serial port in use.
//
// Child windows are recognised by their object name, which is the form's
// name ("frm16x12", "frmCrossRef" ...); grids by the object name
// "MSFlexGrid1". A wheel turn that a hook turned into a scroll is consumed,
// so the view does not scroll a second time by itself; every other event
// goes on unchanged.
#pragma once

#include <cstdint>

class QTableView;
class QWidget;
struct Editor;

// Installs and removes the main window's hook (mouse wheel, suspend query,
// port removal). The main window calls them when it loads and unloads.
void HookMainWindow(Editor& ed, QWidget* mainWindow);
void UnhookMainWindow(Editor& ed, QWidget* mainWindow);
bool MainWindowHooked();

// Installs and removes the wheel hook of a grid window.
void HookGridForm(Editor& ed, QWidget* form);
void UnhookGridForm(Editor& ed, QWidget* form);
bool GridFormHooked(const QWidget* form);

// Scrolls a grid by one page from lngWheelTopRow. The grid's heading row
// (the visible horizontal header) counts as its fixed row 0.
void WheelScrollGrid(Editor& ed, QTableView* grid, int32_t wParam);
