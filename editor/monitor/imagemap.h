// The marks of the image bytes the open monitor views need and the read
// list the monitor cycle reads them by. Every view marks its bytes in
// intNeedToComm (-1 needed); BuildMonitorReadList turns the marks into
// blocks of at most 255 bytes, reading gaps of up to 10 bytes along.
#pragma once

#include <cstdint>

struct Editor;

// Clears the marks of the bit areas, the coil bits and the word areas; the
// bytes between (the force bitmap marks of the I/O test panel among them)
// keep theirs.
void ClearNeedToComm(Editor& ed);
// Marks count bytes from address (the part inside the image).
void MarkImageBytes(Editor& ed, int address, int count);
// Stores (address, count) at udtMonBlocks(index) and moves index on; an
// index past the list is left alone.
void AddMonitorBlock(Editor& ed, int& index, int address, int count);
// The marks into udtMonBlocks; entries behind the last block hold (1024, 0).
void BuildMonitorReadList(Editor& ed);
