// What Dunmark prepares at start and stores at its end: the PLC access
// object (registering its component once when the class registry does not
// know it) and the settings of section "DDE" and of the three lists' column
// widths.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <memory>

#include "platform/com/comobject.h"

class _commPlcCB;

namespace dunmark {

struct PlcAccess {
  std::shared_ptr<com::IDispatch> object;
  _commPlcCB* plc = nullptr;  // the early-bound interface of object
};

// Creates commPlcCB. When its class is not registered, the registration
// tool "comreg" beside the program registers the component's library found
// beside the program (its folder or the "lib" folder next to it) by its
// absolute path, once, and the creation is tried once more. A failure that
// remains is shown with the critical icon and gives an empty object.
PlcAccess CreatePlcAccess(const QString& programDir);

// The column widths of the three lists, in twips.
struct ColumnWidths {
  std::array<int, 5> intChannelColWidth{};
  std::array<int, 5> intStationColWidth{};
  std::array<int, 6> intItemColWidth{};
};

struct StartSettings {
  QString strFileName;
  bool blnAutoOpenFile = false;
  bool blnNotice = true;
  ColumnWidths widths;
};

// Reads the settings; the widths default to multiples of the width of the
// letter "X" (charWidth, twips). The item list's column 1 always starts at 0.
StartSettings ReadStartSettings(int charWidth);
// Stores the widths of columns 0 to 3 of each list. A store that cannot be
// written returns false with the reason in why (here and below).
bool StoreColumnWidths(const ColumnWidths& widths, QString* why = nullptr);
// Keys of section "DDE", written together.
bool SaveDdeSettings(const QList<QPair<QString, QString>>& values, QString* why = nullptr);
bool SaveDdeSetting(const QString& key, const QString& value, QString* why = nullptr);
QString BoolText(bool value);

}  // namespace dunmark
