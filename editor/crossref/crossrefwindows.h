// The cross reference windows as the main window reaches them: the menu
// command that opens (or brings forward) the cross reference list, and the
// role the layers below call.
#pragma once

#include <QPointer>
#include <functional>

#include "editor/core/roles.h"
#include "editor/crossref/resourcelist.h"

class QMdiArea;
class frmCrossRef;
class frmPrintInfo;
struct Editor;

class CrossRefWindows : public CrossReference {
 public:
  CrossRefWindows(Editor& ed, QMdiArea* mdi);
  ~CrossRefWindows() override;

  // View > Cross Reference List: refused without a project and while the
  // monitor runs; otherwise the window is created, or shown and focused.
  void mnuCrossRefList_Click();
  // View > Used Resource List: created, or shown and focused.
  void mnuResourceUsingList_Click();
  // The windows while they are loaded, else null.
  frmCrossRef* CrossRefWindow() const;
  frmPrintInfo* ResourceListWindow() const;
  // The used resource list's filters; they live for the whole run.
  ResourceListFilters& Filters() { return filters_; }

  // Gives the ladder window the focus (Find Row of the list's popup).
  std::function<void()> focusLadder;

  // CrossReference
  // Every class on over its whole range (new project, model change).
  void PrintInfoInit() override;
  void frmResourceUsing_ShowModal(int16_t) override {}
  void frmResourceUsing_MyVScroll2_Change(int32_t) override {}
  void frmResourceUsingChild_MyVScroll2_Change(int32_t) override {}

 private:
  Editor& ed_;
  QMdiArea* mdi_;
  QPointer<frmCrossRef> crossRef_;
  QPointer<frmPrintInfo> printInfo_;
  ResourceListFilters filters_;
};
