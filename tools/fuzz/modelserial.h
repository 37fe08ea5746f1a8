// The serial ports (serial::CommPort, platform/serialport.h) of a link model
// target: linked into the target in place of platform_serial's, they lead
// COM numbers to simulated lines (the in-order PLC's LinkPort) instead of
// devices, so that a program's own port code (its open, close, sends,
// receive events and the loss of a device) runs on the model's line and
// clock. They behave as the real ones do: a port opens only where a line is
// attached, opening empties the receive buffer, reading takes in what has
// arrived and says evReceive for new bytes (also from inside a read, as the
// real port's wait does), a device that went away leaves the port open but
// dead and says evDeviceLost once, at the next run of events.
#pragma once

class LinkPort;

namespace modelserial {

// COM n leads to line (not owned); nullptr: to no device.
void Attach(int comPort, LinkPort* line);
// Every port of COM n whose device goes away: reads give nothing, a send
// fails, what arrives on the line is lost; the owner hears evDeviceLost at
// the next run of events. The device is back for the next open.
void LoseDevice(int comPort);
// What the event loop does for the open ports: a port with bytes it has not
// told of says evReceive, a lost device evDeviceLost.
void RunPortEvents();

}  // namespace modelserial
