// Sampling of a chart: Start's link check and first tick, the sampling
// timer's tick with its due-time rule on the injectable clock, the read of
// one sample from the PLC image, Stop, and the close question.
#pragma once

#include <QString>
#include <cstdint>

class ChartDoc;
class LinkPort;

enum class ChartTick : uint8_t {
  LinkLost,  // the link broke: sampling ended (Start and Open come back)
  Stopped,   // not sampling: the timer goes off
  Unload,    // not sampling and a close waits: the window unloads
  NotDue,    // no sample this tick
  Sampled,   // one sample stored at Sample
  Full,      // one sample stored and the store is full: sampling ended
  ReadFailed,  // the read failed: no sample stored (sampling goes on)
};

struct ChartTickResult {
  ChartTick kind = ChartTick::NotDue;
  int32_t sample = -1;  // the index of the sample stored
  // This tick ended a running sampling because the link was lost (said
  // once, by the window).
  bool linkLostWhileSampling = false;
};

// One tick of the sampling timer. port may be null (nothing to read).
ChartTickResult ChartTimerTick(ChartDoc& c, LinkPort* port, const QString& station);
// Reads the image when this chart is the reading chart and stores one sample
// of every shown channel at idx. False, storing nothing, when the link is
// lost or the read failed: a sample holds only values the PLC sent.
bool ReadChartSample(ChartDoc& c, LinkPort* port, const QString& station);

enum class ChartStart : uint8_t { Started, LinkFailed, TooSlow, Full };
// Start after the link was made usable: the status command, the first tick
// (measured), the read list with this chart's bytes, the timer on. With
// TooSlow the message has been shown.
ChartStart ChartStartSampling(ChartDoc& c, LinkPort& port, const QString& station, ChartTickResult& first);
// Stop's model side: not sampling, timer off, the read list without the chart.
void ChartStopSampling(ChartDoc& c);
// True when a channel has a register and is shown.
bool ChartHasSampledChannel(const ChartDoc& c);
// The close question: 2 keeps the window; -1 it stops sampling and closes
// at the next tick; 0 it closes now.
int16_t ChartQueryUnload(ChartDoc& c, const QString& caption);
