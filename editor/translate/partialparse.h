// The partial translation ("Partial Parsing"): the same results as a full
// translation, but only the networks that the network table marks changed
// or without code are analysed and assembled again; the lines and words of
// every other network are copied from the previous result to their new
// place.
#pragma once

#include <cstdint>

struct Editor;

// The command. Runs the full translation instead when none has run since
// the last model or device change (ed.doc.blnPartialParseOK false).
void PartialParseLadder(Editor& ed);
