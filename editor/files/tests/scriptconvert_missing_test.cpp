// The comment conversion where OpenCC's configurations do not load, or are
// not there. The converter is loaded once a run, so these cases live in a
// binary of their own: nothing here loads the real configurations first.
#include "editor/files/tests/project_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include "editor/core/devicedb.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/files/scriptconvert.h"

namespace {

// The converter's configurations are looked up in the working directory
// before OpenCC's data folder. These stand in for configurations that are
// there but do not load; the working directory is taken before anything
// loads the converter.
class BrokenConverterTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    ASSERT_TRUE(configs_.isValid());
    for (const char* name : {"tw2s.json", "s2tw.json"})
      ASSERT_TRUE(WriteBytes(configs_.filePath(QLatin1String(name)), "{ \"name\": \"no conversion here\" }"));
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(configs_.path()));
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    ProjectTest::TearDown();
  }

 private:
  QTemporaryDir configs_;
  QString previous_;
};

// The offer asks only whether the converter is installed: configurations
// that are there but do not load still give the offer (nothing is loaded for
// it), and the command, which loads them, then says what is missing and
// disables itself.
TEST_F(BrokenConverterTest, ConversionOfferLoadsNothing) {
  EXPECT_TRUE(ScriptConverterInstalled());
  ed->project.lngProjectLcid = 1028;
  ed->start.lngUiLcid = 2052;
  projfile::OfferLcidConversion(*ed);
  EXPECT_EQ(rec->Count(QStringLiteral("ApplyLcidMenus")), 1);
  EXPECT_TRUE(rec->menus.scVisible);
  EXPECT_TRUE(rec->menus.scEnabled);
  ed->devices.udtCompX[0].nickname = QStringLiteral("電");
  sink.Answer(msgbox::OK);
  EXPECT_FALSE(mnuLCID_SC_Click(*ed));
  ASSERT_EQ(sink.boxes.size(), 2);
  EXPECT_EQ(sink.boxes[1].text, ScriptConverterMissingText());
  EXPECT_FALSE(rec->menus.scEnabled);
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, QStringLiteral("電"));
  EXPECT_FALSE(ScriptConverterAvailable());
}

TEST_F(BrokenConverterTest, MissingConverterDisablesTheCommand) {
  EXPECT_FALSE(ScriptConverterAvailable());
  ed->project.lcidMenus.scVisible = ed->project.lcidMenus.scEnabled = true;
  ed->devices.udtCompX[0].nickname = QStringLiteral("電");
  ed->project.lngProjectLcid = 1028;
  sink.Answer(msgbox::OK);
  EXPECT_FALSE(mnuLCID_SC_Click(*ed));
  ASSERT_EQ(sink.boxes.size(), 2);
  EXPECT_EQ(sink.boxes[1].text, ScriptConverterMissingText());
  EXPECT_EQ(sink.boxes[1].Icon(), msgbox::Critical);
  EXPECT_TRUE(rec->menus.scVisible);
  EXPECT_FALSE(rec->menus.scEnabled);
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, QStringLiteral("電"));
  EXPECT_EQ(ed->project.lngProjectLcid, 1028);
  EXPECT_EQ(rec->Count(QStringLiteral("ApplyLcidMenus")), 1);
}

// Without OpenCC's configurations no conversion is offered. Only a machine
// without them reaches this: where OpenCC is installed, its data folder
// always holds them.
TEST_F(ProjectTest, NoConversionOfferWithoutTheConverter) {
  if (ScriptConverterInstalled()) GTEST_SKIP() << "OpenCC's configurations are installed";
  ed->project.lngProjectLcid = 1028;
  ed->start.lngUiLcid = 2052;
  projfile::OfferLcidConversion(*ed);
  EXPECT_EQ(rec->Count(QStringLiteral("ApplyLcidMenus")), 0);
  EXPECT_FALSE(ed->project.lcidMenus.scVisible);
  EXPECT_FALSE(ScriptConverterAvailable());
}

}  // namespace
