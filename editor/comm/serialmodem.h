// The serial port and the Hayes modem of the main window (the procedures
// themselves are members of CommDispatcher, dispatch.h): the texts and
// helpers they share with the dialing window.
#pragma once

#include <QString>

// The caption of the dialing window: text 8122 ("Dial up"), a blank, the
// number and "..".
QString ModemDialingCaption(const QString& number);
