// The editor's window hooks on Qt: an application event filter that hands a
// wheel turn to the window that scrolls by it, and the main window's reaction
// to a suspend query or to the removal of the serial port in use.
//
// Each window handles the wheel itself, in its own wheelEvent (the ladder
// view and the chart scroll their rows, the memory editors their pages, the
// grid windows their grid "MSFlexGrid1" a page at a time with
// WheelScrollGrid). The hooks only say which window gets the turn: one over a
// hooked window, its controls included, goes to that window; one anywhere else
// over the main window (menus, toolbar, the child windows) goes to the active
// child window. A turn that the window takes is consumed, so no control
// scrolls a second time by itself; one that it leaves (a window without wheel
// handling), or with no child window, goes on unchanged.
#pragma once

#include <cstdint>
#include <functional>

class QTableView;
class QWidget;
struct Editor;

// Installs and removes the main window's hook (mouse wheel, suspend query,
// port removal). The main window calls them when it loads and unloads.
void HookMainWindow(Editor& ed, QWidget* mainWindow);
void UnhookMainWindow(Editor& ed, QWidget* mainWindow);
bool MainWindowHooked();

// Installs and removes the wheel hook of a window whose controls must not
// scroll by themselves: a wheel turn over any of them reaches the window's
// wheelEvent.
void HookGridForm(Editor& ed, QWidget* form);
void UnhookGridForm(Editor& ed, QWidget* form);

// Scrolls a grid by one page from lngWheelTopRow. The grid's heading row
// (the visible horizontal header) counts as its fixed row 0.
void WheelScrollGrid(Editor& ed, QTableView* grid, int32_t wParam);

class QWheelEvent;
// A window's wheelEvent: a vertical turn is handed to scroll as the wheel
// message's parameter and taken; any other is left to the parent.
void HandleWheel(QWheelEvent* event, const std::function<void(int32_t)>& scroll);
// A grid window's wheelEvent: a vertical turn scrolls the grid a page.
void WheelScrollGrid(Editor& ed, QTableView* grid, QWheelEvent* event);
// The wheel message's parameter of a Qt wheel event (0 when it does not turn
// vertically).
int32_t WheelParamOf(const QWheelEvent* event);
