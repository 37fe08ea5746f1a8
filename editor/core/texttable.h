// The numbered user texts of the editor, built into the program: one table
// per language, each a data file of the form platform/numtexts.h reads.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "platform/numtexts.h"

namespace texts {

// The text of a number in a language's built-in table (loaded on first
// use); nullopt when the table does not hold it.
std::optional<QString> Lookup(Language language, int number);
// The text of a number in a language's table, else in the English one; empty
// when neither holds it.
QString Text(Language language, int number);

}  // namespace texts
