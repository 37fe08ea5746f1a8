/*
 * Carries values between the PLC access object, the project's records and the DDE library. Values
 * read or reported by the PLC are stored in the item records and posted to DDE clients; client
 * requests are answered from those records, and pokes are written to the PLC first. A PLC change
 * finds its record by the item key, a client call by the topic and item handles. RegisterDdeItems
 * must therefore have stored the handles before clients can be answered, and a station needs a
 * non-zero hStation before values can move.
 */
#include "ddeprogram/ddebinding.h"

#include <QScopedValueRollback>

#include "ddelib/pellow.h"
#include "ddeprogram/ddetexts.h"
#include "ddeprogram/textids.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/vb.h"
#include "plcaccess/halvard.h"

namespace dunmark {

namespace {

// The receiver of the PLC access object's changes, reached late-bound by
// the name Advise.
class CallbackObject : public com::IDispatch {
 public:
  explicit CallbackObject(DdeBinding& binding) : binding_(binding) {}
  com::DispId GetIDOfName(const QString& name) const override {
    // The id 1 is the one Invoke accepts; the name is matched in any letter case.
    return name.compare(QLatin1String("Advise"), Qt::CaseInsensitive) == 0 ? 1 : com::kDispIdUnknown;
  }
  bool Invoke(com::DispId id, com::InvokeKind kind, QVariantList& args, QVariant*) override {
    // Another id, a property access or a wrong number of arguments is refused before an argument
    // is read.
    if (id != 1 || kind != com::InvokeKind::Method || args.size() != 6) return false;
    // The arguments stand in the order of Advise's parameters: station handle, item key, address,
    // length, value, contact flag.
    binding_.Advise(args[0].toInt(), args[1].toInt(), args[2].toInt(), static_cast<int16_t>(args[3].toInt()),
                    args[4].toInt(), args[5].toBool());
    return true;
  }

 private:
  DdeBinding& binding_;
};

// The binding that the DDE library's plain-function callbacks reach.
DdeBinding* g_serving = nullptr;

// The library takes plain function pointers, which carry no object, so the call goes through
// g_serving. With no binding serving, a request reads as 0.
int32_t RequestTrampoline(uint32_t topic, uint32_t item) {
  return g_serving ? g_serving->DdeRequestCallback(topic, item) : 0;
}

// With no binding serving, the poke is answered 0, the same answer as for a poke that was not
// processed.
int32_t PokeTrampoline(uint32_t topic, uint32_t item, int32_t value) {
  return g_serving ? g_serving->DdePokeCallback(topic, item, value) : 0;
}

QByteArray Ansi(const QString& text) { return ansi::Encode(text); }

// For a two-byte register 65535 and -1 both pass and give the same bits, while 65536 is refused
// because its low word is 0.
bool PokeFits(const typDdeItem& item, int32_t value) {
  // A 16-bit register takes its signed and its unsigned reading; a wider
  // value would be cut to its low word.
  if (!item.IsContact() && item.intLen == 2) return value >= -32768 && value <= 65535;
  return true;
}


}  // namespace

// The callback object only stores the reference here, so it may be made while the binding is still
// under construction.
DdeBinding::DdeBinding(Module1& m) : m_(m), objCallback_(std::make_unique<CallbackObject>(*this)) {}

// Stops the service first, so that the library's callbacks no longer lead to a binding that is
// gone.
DdeBinding::~DdeBinding() { UninitializeDDE(); }

// The binding is made reachable before the library starts, so a callback that comes during the
// start already finds it. serving_ is set whatever the result, so UninitializeDDE also runs the
// library's shutdown after a failed start.
bool DdeBinding::SetupDDE() {
  g_serving = this;
  serving_ = true;
  // The instance only has to be non-zero; there is one per process.
  return ::SetupDDE(1, &RequestTrampoline, &PokeTrampoline) != 0;
}

void DdeBinding::UninitializeDDE() {
  // Makes a second call harmless, such as the destructor's after an explicit one.
  if (!serving_) return;
  serving_ = false;
  ::UninitializeDDE();
  // Cleared after the library has shut down, and only if no other binding has taken over the
  // service in the meantime.
  if (g_serving == this) g_serving = nullptr;
}

void DdeBinding::SetImage(const typDdeStation& station, const char* image) {
  if (images_ && !station.strKey.isEmpty()) images_->SetStationImage(station.strKey, QString::fromLatin1(image));
}

// Works on the record the current indexes select. The result has a meaning for connecting only: a
// disconnect returns false even when it went through.
bool DdeBinding::DdeConnectStation(bool connect) {
  typDdeChannel* channel = m_.CurChannel();
  typDdeStation* station = m_.CurStation();
  if (m_.intCurProject == 0 || !channel || !station || !objPlc_) return false;
  // Only serial channels have a way to their stations.
  if (channel->strConnectType != 'C') return false;
  // The port number follows a three-letter prefix: COM2 gives 2.
  channel->intComPort = static_cast<int16_t>(vb::Val(channel->strContent.mid(3)));
  if (connect) {
    // A zero handle means that the connection failed; hStation and intConnected are set together
    // so that they agree.
    station->hStation = objPlc_->Connect(channel->intComPort, station->intStationNum);
    station->intConnected = station->hStation != 0 ? 1 : 0;
    station->blnOffline = false;
    return station->hStation != 0;
  }
  objPlc_->Disconnect(station->hStation);
  station->hStation = 0;
  station->intConnected = 0;
  station->blnOffline = false;
  return false;
}

void DdeBinding::mnuConnect_Click() {
  typDdeStation* station = m_.CurStation();
  // A non-zero handle means the station is already connected, and the command does nothing.
  if (m_.intCurProject == 0 || m_.intCurChannel == 0 || !station || station->hStation != 0) return;
  // Restored on each way out of the function, the early returns included, so ShowOfflineStations
  // judges the station again afterwards.
  const QScopedValueRollback<const typDdeStation*> connecting(connecting_, station);
  if (!DdeConnectStation(true)) {
    SetImage(*station, "Disconnect");
    return;
  }
  objPlc_->RegAdivse(station->hStation, AppTitle(), objCallback_.get(), true);
  SetImage(*station, "Connect");
  for (int i = 1; i <= station->udtItems.Count(); ++i) {
    typDdeItem& item = station->udtItems[i];
    if (item.strName.isEmpty()) continue;
    const bool contact = item.IsContact();
    // Items not yet keyed by RegisterDdeItems get their key here; Advise needs it to find the
    // record.
    if (item.hItem == 0) item.hItem = MakeItemKey(m_.intCurProject, m_.intCurChannel, m_.intCurStation, i);
    // The first item that cannot be added ends the command: the station stays connected, and the
    // items after it are neither added nor read.
    if (!objPlc_->AddItem(station->hStation, item.hItem, item.lngAddr, item.intLen, contact)) {
      ShowMsg(ResText(txtAddItemOccursError), msgbox::Exclamation);
      return;
    }
    objPlc_->GetItem(station->hStation, item.lngAddr, item.intLen, item.lngVal, contact, true);
    // Plain decimal for now; Advise puts in the item's own format with the first reported change.
    item.strValue = QString::number(item.lngVal);
  }
  // The loop above only fills the records; this reads the values again and posts them to the DDE
  // clients.
  RefreshStationValues();
}

void DdeBinding::mnuDisconnect_Click() {
  typDdeStation* station = m_.CurStation();
  if (m_.intCurProject == 0 || m_.intCurChannel == 0 || !station) return;
  SetImage(*station, "Disconnect");
  // The callback is withdrawn before DdeConnectStation, which sets hStation to 0 and so loses the
  // handle needed here.
  if (objPlc_) objPlc_->RegAdivse(station->hStation, AppTitle(), objCallback_.get(), false);
  DdeConnectStation(false);
}

void DdeBinding::RefreshStationValues() {
  typDdeStation* station = m_.CurStation();
  if (!station || station->intConnected == 0 || !objPlc_) return;
  for (int i = 1; i <= station->udtItems.Count(); ++i) {
    typDdeItem& item = station->udtItems[i];
    if (item.strName.isEmpty()) continue;
    int32_t value = 0;
    // The first failed read ends the refresh, so a silent station costs one failed read and not
    // one for each item. The items after it keep their old values.
    if (!objPlc_->GetItem(station->hStation, item.lngAddr, item.intLen, value, item.IsContact(), true)) return;
    item.lngVal = value;
    PostAdvise(item, value);
  }
}

void DdeBinding::ShowOfflineStations() {
  if (!objPlc_) return;
  for (int p = 1; p <= m_.udtProjects.Count(); ++p) {
    typDdeProject& project = m_.udtProjects[p];
    if (project.strName.isEmpty()) continue;
    ForEachStation(project, [this](int, typDdeChannel&, int, typDdeStation& station) {
      // Returning true goes on to the next station.
      if (station.intConnected != 1 || station.hStation == 0 || &station == connecting_) return true;
      for (int i = 1; i <= station.udtItems.Count(); ++i) {
        const typDdeItem& item = station.udtItems[i];
        if (item.strName.isEmpty()) continue;
        int32_t value = 0;
        const bool offline = !objPlc_->GetItem(station.hStation, item.lngAddr, item.intLen, value, item.IsContact(), false);
        // The image is touched only when the state changes, not at each check.
        if (offline != station.blnOffline) {
          station.blnOffline = offline;
          SetImage(station, offline ? "Disconnect" : "Connect");
        }
        // The first named item speaks for the whole station; the others are not asked.
        break;
      }
      return true;
    });
  }
}

void DdeBinding::RegisterDdeItems() {
  typDdeProject* project = m_.CurProject();
  if (!project || project->strName.isEmpty()) return;
  ForEachStation(*project, [this](int c, typDdeChannel& channel, int s, typDdeStation& station) {
    // Kept in a variable because the item calls below need the same bytes again through
    // constData().
    const QByteArray topic = Ansi(TopicName(channel, station));
    station.hTopic = static_cast<int32_t>(AddTopicDDE(topic.constData()));
    // A zero handle is a refusal by the library and ends the registration; stations not yet
    // reached stay unregistered.
    if (station.hTopic == 0) return false;
    for (int i = 1; i <= station.udtItems.Count(); ++i) {
      typDdeItem& item = station.udtItems[i];
      if (item.strName.isEmpty()) continue;
      // Works out address and length from the operand. Without the PLC access object the address
      // read from the project file stays.
      if (objPlc_) objPlc_->GetAddr(item.strName, item.lngAddr, item.intLen, item.IsContact());
      // The key is built from the record's position, so it is right only while the item stays in
      // that slot.
      item.hItem = MakeItemKey(m_.intCurProject, c, s, i);
      item.hDdeItem = static_cast<int32_t>(AddItemDDE(topic.constData(), Ansi(item.strName).constData()));
      if (item.hDdeItem == 0) return false;
    }
    return true;
  });
}

void DdeBinding::DdeConnectAll() {
  // A station that fails to connect must not hold the others behind its
  // message: the PLC access object keeps its messages while every station
  // is connected, and they are shown afterwards, as it would show them.
  const bool boxes = objPlc_ && objPlc_->get_blnShowMsgBox();
  if (objPlc_) objPlc_->put_blnShowMsgBox(false);
  QStringList failures;
  for (int p = 1; p <= m_.udtProjects.Count(); ++p) {
    typDdeProject& project = m_.udtProjects[p];
    for (int c = 1; c <= project.udtChannels.Count(); ++c) {
      typDdeChannel& channel = project.udtChannels[c];
      for (int s = 1; s <= channel.udtStations.Count(); ++s) {
        // mnuConnect_Click works on the current indexes, so they are moved to each station in
        // turn.
        m_.intCurProject = static_cast<int16_t>(p);
        m_.intCurChannel = static_cast<int16_t>(c);
        m_.intCurStation = static_cast<int16_t>(s);
        const typDdeStation* station = m_.CurStation();
        mnuConnect_Click();
        // A handle still zero after the command means a failed connect. The message is copied now
        // because the next station's attempt may replace it.
        if (objPlc_ && station && station->hStation == 0 && !objPlc_->get_strErrMsg().isEmpty())
          failures.append(objPlc_->get_strErrMsg());
      }
    }
  }
  if (!objPlc_) return;
  // The former setting is put back before the messages are shown, and they are shown only if it
  // was on.
  objPlc_->put_blnShowMsgBox(boxes);
  if (boxes)
    for (const QString& text : failures) msgbox::Show(text, msgbox::Exclamation, QStringLiteral("Halvard"));
}

// The encoded name is a temporary that lives until the call returns, so the pointer holds for just
// that long.
int32_t DdeBinding::AddTopic(const typDdeChannel& channel, const typDdeStation& station) {
  return static_cast<int32_t>(AddTopicDDE(Ansi(TopicName(channel, station)).constData()));
}

int32_t DdeBinding::AddItem(const typDdeChannel& channel, const typDdeStation& station, const QString& item) {
  return static_cast<int32_t>(AddItemDDE(Ansi(TopicName(channel, station)).constData(), Ansi(item).constData()));
}

void DdeBinding::PostAdvise(const typDdeItem& item, int32_t value) {
  PostAdviseDDE(static_cast<uint32_t>(item.hDdeItem), value);
}

// The library is given the name and not the handle, so this must run before the channel or the
// station is renamed.
void DdeBinding::RemoveTopic(const typDdeChannel& channel, const typDdeStation& station) {
  RemoveTopicDDE(Ansi(TopicName(channel, station)).constData());
}

void DdeBinding::RemoveItem(const typDdeChannel& channel, const typDdeStation& station, const QString& item) {
  RemoveItemDDE(Ansi(TopicName(channel, station)).constData(), Ansi(item).constData());
}

// Clears the connection fields after the disconnect so that no record keeps a dead handle. The
// topic is removed for unconnected stations too, since topics are registered without regard to
// connection.
void DdeBinding::ReleaseStations(typDdeProject& project) {
  ForEachStation(project, [this](int, typDdeChannel& channel, int, typDdeStation& station) {
    if (station.intConnected == 1 && objPlc_) objPlc_->Disconnect(station.hStation);
    station.hStation = 0;
    station.intConnected = 0;
    RemoveTopic(channel, station);
    return true;
  });
}

void DdeBinding::Advise(int32_t hStation, int32_t hItem, int32_t lngAddr, int16_t intLen, int32_t lngVal,
                        bool blnContact) {
  // The key may be older than the records, for slots can be emptied or used again. Each level is
  // checked for a name, and the station handle, address and contact flag must match as well;
  // otherwise the report is dropped.
  const ItemKeyParts k = SplitItemKey(hItem);
  typDdeProject* project = m_.udtProjects.Get(k.project);
  if (!project || project->strName.isEmpty()) return;
  typDdeChannel* channel = project->udtChannels.Get(k.channel);
  if (!channel || channel->strName.isEmpty()) return;
  typDdeStation* station = channel->udtStations.Get(k.station);
  if (!station || station->strName.isEmpty() || station->hStation != hStation) return;
  typDdeItem* item = station->udtItems.Get(k.item);
  if (!item || item->strName.isEmpty() || item->lngAddr != lngAddr || item->IsContact() != blnContact) return;
  // Stored before it is posted, so a client that answers the advise with a request reads the new
  // value.
  item->lngVal = lngVal;
  item->strValue = DdeFormatValue(lngVal, item->strFormat, item->strWidth);
  PostAdvise(*item, lngVal);
}

// Searches the open projects one by one; topic and item must both match. Both pointers stay null
// when nothing matches, so callers test item alone.
DdeBinding::Found DdeBinding::FindByHandles(uint32_t topic, uint32_t itemHandle) const {
  Found found;
  for (int p = 1; p <= m_.udtProjects.Count() && !found.item; ++p) {
    typDdeProject& project = m_.udtProjects[p];
    if (project.strName.isEmpty()) continue;
    ForEachStation(project, [&](int, typDdeChannel&, int, typDdeStation& station) {
      if (static_cast<uint32_t>(station.hTopic) != topic) return true;
      for (int i = 1; i <= station.udtItems.Count(); ++i) {
        typDdeItem& item = station.udtItems[i];
        if (!item.strName.isEmpty() && static_cast<uint32_t>(item.hDdeItem) == itemHandle) {
          found = {&station, &item};
          return false;
        }
      }
      return true;
    });
  }
  return found;
}

// Answered from the record without an exchange with the PLC. Unknown handles give 0, which a
// client cannot tell from a real 0.
int32_t DdeBinding::DdeRequestCallback(uint32_t topic, uint32_t item) const {
  const Found f = FindByHandles(topic, item);
  return f.item ? f.item->lngVal : 0;
}

int32_t DdeBinding::DdePokeCallback(uint32_t topic, uint32_t itemHandle, int32_t value) {
  const Found f = FindByHandles(topic, itemHandle);
  if (!f.item) return 0;
  // The server runs unattended: a poke that cannot be written is answered
  // "not processed" and said in the status line, never in a message box,
  // and the item keeps the PLC's value.
  const QString what = f.station->strName + u'!' + f.item->strName + QStringLiteral(" = ") + QString::number(value);
  if (f.station->intConnected != 1 || f.station->hStation == 0 || !objPlc_) {
    m_.strStatusText = MsgPokeNotConnected(what);
    return 0;
  }
  if (!PokeFits(*f.item, value)) {
    m_.strStatusText = MsgPokeOutOfRange(what);
    return 0;
  }
  // The message box setting is put back right after the write, whether it succeeded or not.
  const bool boxes = objPlc_->get_blnShowMsgBox();
  objPlc_->put_blnShowMsgBox(false);
  const bool written =
      objPlc_->SetItem(f.station->hStation, f.item->lngAddr, f.item->intLen, value, f.item->IsContact());
  const QString why = objPlc_->get_strErrMsg();
  objPlc_->put_blnShowMsgBox(boxes);
  if (!written) {
    m_.strStatusText = MsgPokeNotWritten(what, why);
    return 0;
  }
  // Reached only after a successful write, so a refused poke leaves the record as it was. Nothing
  // is posted here; clients learn of the change through Advise.
  f.item->lngVal = value;
  return 1;
}

}  // namespace dunmark
