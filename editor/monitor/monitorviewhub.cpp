#include "editor/monitor/monitorviewhub.h"

void MonitorViewHub::Register(Kind kind, MonitorViewClient* client) {
  if (kind != Kind::Count) clients_[size_t(kind)] = client;
}

void MonitorViewHub::Unregister(MonitorViewClient* client) {
  for (auto& c : clients_)
    if (c == client) c = nullptr;
}

MonitorViewClient* MonitorViewHub::Client(Kind kind) const {
  return kind == Kind::Count ? nullptr : clients_[size_t(kind)];
}

void MonitorViewHub::Mark(Kind kind) const {
  if (MonitorViewClient* c = Client(kind)) c->MarkNeedToComm();
}

void MonitorViewHub::Set_NeedToComm_Page() { Mark(Kind::Page); }
void MonitorViewHub::HmiUpdateNeedToComm() { Mark(Kind::Hmi); }
void MonitorViewHub::Update_NeedToComm_SFC() { Mark(Kind::Sfc); }
void MonitorViewHub::ChartUpdateNeedToComm() { Mark(Kind::Chart); }
void MonitorViewHub::Update_NeedToComm_ListAll() { Mark(Kind::List); }

void MonitorViewHub::RefreshAll() {
  if (MonitorViewClient* c = Client(Kind::List)) c->RefreshFromImage();
}

void MonitorViewHub::SfcMonitorStart() {
  if (MonitorViewClient* c = Client(Kind::Sfc)) c->MonitorStarted();
}

void MonitorViewHub::SfcMonitorStop() {
  if (MonitorViewClient* c = Client(Kind::Sfc)) c->MonitorStopped();
}

void MonitorViewHub::UnloadListMonitor() {
  if (MonitorViewClient* c = Client(Kind::List)) c->UnloadForStop();
}

void MonitorViewHub::ShowListMonitor() {
  if (showListMonitor) showListMonitor();
}
