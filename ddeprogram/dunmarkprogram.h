// What Dunmark does at its start, main() and the tests alike: the program
// runs on in the tray when its window is closed (and ends then where the
// desktop has no tray), its message boxes and file dialogs are the real
// ones, Qt's own texts (the file dialogs' labels and buttons) speak the
// user's language, Pellow's trace of its calls goes to the standard error
// stream only when asked for (--verbose, -v), and the project model and its
// window are made and shown.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "ddeprogram/ddeproject.h"
#include "ddeprogram/pellower.h"

namespace dunmark {

struct DunmarkProgram {
  std::unique_ptr<Module1> module;
  std::unique_ptr<Pellower> window;  // made after the model, gone before it
};

// arguments: the program's command line (its name first); programDir holds
// the registration tool and the component.
DunmarkProgram StartDunmark(const QStringList& arguments, const QString& programDir);

}  // namespace dunmark
