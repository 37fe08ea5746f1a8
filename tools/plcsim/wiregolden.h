// Frame logs kept as golden files: both directions of a line as plcsim's
// "wire" command gives them, one entry a line ("<" and the hex of a request
// frame as the PLC heard it, ">" and the hex of bytes the PLC sent), with
// the text of the bytes (bit 7 cleared, control characters named) after it
// for the reader. A test compares what it heard, byte for byte, with the
// file; run with KELVO_RECORD_WIRE=1 the test writes the file instead.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plcsim {

// The file text of a wire log.
QString WireLogText(const QStringList& wire);
// Compares wire with the golden file at path (or records it there when
// KELVO_RECORD_WIRE is set): empty when they agree, else what differs
// first.
QString CompareWithGolden(const QStringList& wire, const QString& path);

}  // namespace plcsim
