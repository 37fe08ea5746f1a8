// A print run as the page procedures below the print layer see it: whether
// the ladder printer is laying out and printing pages (the ladder pictures
// then draw on white), the surface every page procedure draws on with its
// scale, and the user's cancel request. The print layer sets them.
#pragma once

class PrintTarget;

struct PrintRunState {
  bool blnPrintRun = false;  // the ladder printer lays out and prints pages

  // The surface every page procedure draws on (the printer, a PDF file, the
  // preview's page or a recording target); not owned.
  PrintTarget* objPrintTarget = nullptr;
  float sngTwips = 15.0f;      // twips of the target per drawing unit
  float sngZoom = 1.0f;        // scale of the drawing surface (1 for the printer)

  bool blnPrintCancel = false;  // a cancel request
};
