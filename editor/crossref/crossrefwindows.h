// The cross reference windows as the main window reaches them: the menu
// command that opens (or brings forward) the cross reference list, and the
// role the layers below call.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "editor/core/roles.h"
#include "editor/crossref/crossref.h"
#include "editor/crossref/resourcelist.h"
#include "editor/crossref/usagemap.h"

class QMdiArea;
class frmCrossRef;
class frmPrintInfo;
class frmResourceUsing;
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
  // View > Resource Usage Status: refused without a project; the child
  // window is created, or focused.
  void mnuViewResourceUsing_Click();
  // The monitor set-up closes the child window before its dialog.
  void CloseResourceUsageWindow() override;
  // The cross reference window while it is loaded, else null.
  frmCrossRef* CrossRefWindow() const;
  // The class the usage map shows; set by every class choice.
  int16_t intResClass = 0;
  // The last modal use committed a change (cleared when it opens).
  bool blnResUsingOk = false;

  // Gives the ladder window the focus (Find Row of the list's popup).
  std::function<void()> focusLadder;
  // The cross reference printout on the program's printer and its print
  // preview (Print and Print Preview of the list's popup).
  std::function<void()> printCrossRef;
  std::function<void()> previewCrossRef;

  // CrossReference
  // Every class on over its whole range (new project, model change).
  void ResetResourceFilters() override;
  void ShowResourceUsage(int16_t resClass) override;

 private:
  Editor& ed_;
  QMdiArea* mdi_;
  QPointer<frmCrossRef> crossRef_;
  // The cross reference window's list. It lives for the whole run, so that
  // a later open builds into the rows it already has.
  std::shared_ptr<CrossRefList> crossRefList_ = std::make_shared<CrossRefList>();
  QPointer<frmPrintInfo> printInfo_;
  // The used resource list's filters; they live for the whole run.
  ResourceListFilters filters_;
  QPointer<frmResourceUsing> usingChild_;
  frmResourceUsing* usingModal_ = nullptr;
  UsageMapState childState_;
  UsageMapState modalState_;
};
