/*
 * Looks up numbered texts in tables built once, on the first LoaderText call.
 */
#include "loader/loadertexts.h"

#include "platform/numtexts.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stands outside.
static void InitCarrowbyTexts() { Q_INIT_RESOURCE(carrowbytexts); }

namespace carrowby {

QString LoaderText(int number) {
  static const texts::TextTables tables(texts::TableFiles::InFolder(QStringLiteral(":/carrowby")), InitCarrowbyTexts);
  return tables.Text(number);
}

}  // namespace carrowby
