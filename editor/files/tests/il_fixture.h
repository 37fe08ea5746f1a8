// Shared set-up of the IL-file, nickname-block and text tests: an editor on
// a model, a scripted message box and file dialog, a temporary folder and a
// fake of the roles that records the view calls.
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/core/startup_state.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/files/roles.h"
#include "editor/files/tests/document_roles_fake.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

// Each call is logged as text with its arguments, in the order it arrives, so a test can check the
// number of calls, their values and which came last.
class IlRecorder : public UnfollowedDocumentCalls {
 public:
  // The roles point at this object, so each new Editor needs its own Wire call and the recorder
  // has to outlive it.
  void Wire(Editor& ed) {
    ed.roles.documentWindow = this;
    ed.roles.documentEditing = this;
    ed.roles.labelPages = this;
  }
  QStringList calls;
  // Matches the bare name or the name followed by an opening bracket: "Show" counts "Show(0)" but
  // no longer name that merely starts the same.
  int Count(const QString& name) const {
    int n = 0;
    for (const QString& c : calls)
      if (c == name || c.startsWith(name + u'(')) ++n;
    return n;
  }
  void SetLadderCaption(const QString& c) override { calls << QStringLiteral("SetCaption(%1)").arg(c); }
  void ShowLadderFromRow(int16_t r) override { calls << QStringLiteral("Show(%1)").arg(r); }
  // Logged under a name other than the method's; tests have to search for the logged one.
  void UpdatePageTabs() override { calls << QStringLiteral("PageUpdateName"); }
  void ResetUndo() override { calls << QStringLiteral("ResetUndo"); }
  void ResetPageTabs() override { calls << QStringLiteral("ResetPageTabs"); }
  void InitJumpTagCounter() override { calls << QStringLiteral("InitJumpTagCounter"); }
  void RecordCommentImportUndo(int16_t step, const QString& device) override {
    calls << QStringLiteral("Undo(%1,%2)").arg(step).arg(device);
  }
  // Plain decimal for every letter: "X" and 10 give "X10".
  QString DeviceTextFromSlot(const QString& letter, int32_t number) override {
    return letter + QString::number(number);
  }
};

class IlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ansi::SetCurrent(ansi::CodePage::Western);
    NewEditor();
  }
  void TearDown() override { ansi::SetCurrent(ansi::CodePage::Western); }

  // A fresh editor on model KY2 with the recorder installed.
  void NewEditor(int32_t model = kModelKY2) {
    // Destroys the former editor, so whatever a test wants to compare must be copied out first.
    // Logged calls and shown boxes stay until the test clears them.
    ed_ = std::make_unique<Editor>();
    rec_.Wire(*ed_);
    ed_->start.intRowsPerScreen = 12;
    ed_->model.lngPlcType = model;
    SetPlcType(*ed_, model);
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  static QByteArray ReadAll(const QString& path) {
    // A file that can't be opened gives the same empty array as an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A failed assertion here leaves only this helper; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
  }
  void Lines(const QStringList& lines) {
    // Without clearing, a shorter list would keep the tail of a longer one, and IlLines would
    // return both.
    ClearILLines(*ed_);
    for (qsizetype i = 0; i < lines.size(); ++i) ed_->prog.strILLines[static_cast<size_t>(i)] = lines[i];
  }
  QStringList IlLines() const {
    QStringList out;
    for (const QString& l : ed_->prog.strILLines) {
      // The first empty line ends the program.
      if (l.isEmpty()) break;
      out << l;
    }
    return out;
  }

  QTemporaryDir dir_;
  IlRecorder rec_;
  msgbox::ScriptedSink sink_;
  dialogs::ScriptedProvider dialogs_;
  // Declared last and so destroyed first, while the recorder its roles point at still exists.
  std::unique_ptr<Editor> ed_;
};
