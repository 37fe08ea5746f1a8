// The relay service's datagrams, decoded as the service receives them.
#include "editor/comm/tethrapacket.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  typTethraPacket packet;
  if (ParseTethraPacket(packet, fuzz::Bytes(data, size))) {
    (void)TethraStateText(static_cast<uint8_t>(packet.intLinkState));
    (void)IpTextToLong(IpLongToText(packet.lngIP));
    (void)TethraDatagram(packet);
  }
  return 0;
}
