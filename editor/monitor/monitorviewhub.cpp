/*
 * Holds one unowned window pointer per kind and passes each call to those set, so a window must
 * unregister before it is destroyed.
 */
#include "editor/monitor/monitorviewhub.h"

void MonitorViewHub::Register(Kind kind, MonitorViewClient* client) {
  // Count only sizes the table; as an index it would lie one past the end.
  if (kind != Kind::Count) clients_[size_t(kind)] = client;
}

void MonitorViewHub::Unregister(MonitorViewClient* client) {
  for (auto& c : clients_)
    if (c == client) c = nullptr;
}

void MonitorViewHub::MarkNeedToComm() {
  Each([](MonitorViewClient& c) { c.MarkNeedToComm(); });
}

void MonitorViewHub::RefreshFromImage() {
  Each([](MonitorViewClient& c) { c.RefreshFromImage(); });
}

void MonitorViewHub::MonitorStarted() {
  Each([](MonitorViewClient& c) { c.MonitorStarted(); });
}

void MonitorViewHub::MonitorStopped() {
  Each([](MonitorViewClient& c) { c.MonitorStopped(); });
}

void MonitorViewHub::ShowListMonitor() {
  if (showListMonitor) showListMonitor();
}
