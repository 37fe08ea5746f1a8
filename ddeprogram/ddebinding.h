// The binding of the project to the PLC access component (Halvard's
// commPlcCB, which polls the stations and reports changes to Advise) and to
// the DDE library (Pellow, which serves the topics and items to DDE
// clients). Every named station is one topic "channel.station", every named
// item one item of it named by its operand.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "ddeprogram/ddeproject.h"
#include "platform/com/comobject.h"

class _commPlcCB;

namespace dunmark {

// What the binding asks of the window that shows the stations: the image of
// a station's tree node ("Connect" or "Disconnect").
class StationImages {
 public:
  virtual ~StationImages() = default;
  virtual void SetStationImage(const QString& key, const QString& image) = 0;
};

class DdeBinding {
 public:
  explicit DdeBinding(Module1& m);
  ~DdeBinding();
  DdeBinding(const DdeBinding&) = delete;
  DdeBinding& operator=(const DdeBinding&) = delete;

  // The PLC access object (objPlc, not owned; may be null when it could not
  // be created: the station commands then do nothing).
  void SetPlc(_commPlcCB* plc) { objPlc_ = plc; }
  _commPlcCB* Plc() const { return objPlc_; }
  void SetStationImages(StationImages* images) { images_ = images; }

  // Starts the DDE service with this binding's request and poke callbacks
  // (one binding serves at a time); false when the service did not start.
  bool SetupDDE();
  void UninitializeDDE();

  // The current station: connect (true: the result tells whether it
  // succeeded) or disconnect.
  bool DdeConnectStation(bool connect);
  // The Connect Station and Disconnect Station commands on the current
  // station.
  void mnuConnect_Click();
  void mnuDisconnect_Click();
  void RefreshStationValues();
  // Shows every connected station that the PLC access object has offline
  // with the "Disconnect" image, and with "Connect" again once it answers
  // (asked of the polled image, without waiting). A station whose connect
  // command is still reading its items is not judged.
  void ShowOfflineStations();
  // Every station of the open project a topic, every item an item.
  void RegisterDdeItems();
  // Every station of every project connected; the current indexes end at
  // the last station.
  void DdeConnectAll();

  // Disconnects every connected station of a project and removes every
  // station's topic (the close of a project).
  void ReleaseStations(typDdeProject& project);
  // Adds a station's topic, or one item of it, to the DDE library: the handle.
  static int32_t AddTopic(const typDdeChannel& channel, const typDdeStation& station);
  static int32_t AddItem(const typDdeChannel& channel, const typDdeStation& station, const QString& item);
  static void PostAdvise(const typDdeItem& item, int32_t value);
  // Removes a station's topic, or one item of it, from the DDE library.
  static void RemoveTopic(const typDdeChannel& channel, const typDdeStation& station);
  static void RemoveItem(const typDdeChannel& channel, const typDdeStation& station, const QString& item);

  // A change reported by the PLC access object.
  void Advise(int32_t hStation, int32_t hItem, int32_t lngAddr, int16_t intLen, int32_t lngVal, bool blnContact);
  // The DDE library's callbacks.
  int32_t DdeRequestCallback(uint32_t topic, uint32_t item) const;
  int32_t DdePokeCallback(uint32_t topic, uint32_t item, int32_t value);

 private:
  struct Found {
    typDdeStation* station = nullptr;
    typDdeItem* item = nullptr;
  };
  Found FindByHandles(uint32_t topic, uint32_t item) const;
  void SetImage(const typDdeStation& station, const char* image);

  Module1& m_;  // the binding's callbacks reach the records through it
  _commPlcCB* objPlc_ = nullptr;
  std::unique_ptr<com::IDispatch> objCallback_;
  StationImages* images_ = nullptr;
  // The station whose connect command runs. Its exchanges with the PLC run
  // the events, the window's timer among them; the offline check leaves
  // this station alone, for its items are not read yet and that is no sign
  // of a station gone offline.
  const typDdeStation* connecting_ = nullptr;
  bool serving_ = false;
};

}  // namespace dunmark
