// Quillet: the sample client of the PLC access component.
#include <QApplication>

#include "sample/dllquillet.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const auto window = StartQuillet();
  return app.exec();
}
