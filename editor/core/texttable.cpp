/*
 * Answers text queries from one shared set of tables, built on the first query.
 */
#include "texttable.h"

// Q_INIT_RESOURCE must not be used inside a namespace, so this stays at file scope.
static void InitTextResources() { Q_INIT_RESOURCE(texts); }

namespace texts {
namespace {

const TextTables& EditorTables() {
  static const TextTables tables(TableFiles::InFolder(QStringLiteral(":/texts")), InitTextResources);
  return tables;
}

}  // namespace

std::optional<QString> Lookup(Language language, int number) { return EditorTables().Lookup(language, number); }

QString Text(Language language, int number) { return EditorTables().Text(language, number); }

}  // namespace texts
