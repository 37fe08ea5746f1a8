// Quillet driven as a user drives it, with Halvard created through the
// class registry and the simulated PLC on a pseudo-terminal mapped to COM 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/core/tests/test_app.h"
#include "platform/com/comobject.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/qtlanguages.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/scriptedsink.h"
#include "sample/dllquillet.h"
#include "tools/plcsim/fixture.h"

namespace {

TEST(Quillet, ReadsAndWritesAContactAndARegister) {
  TestApp<QApplication>();
  msgbox::ScriptedSink boxes;
  QString error;
  ASSERT_TRUE(com::RegisterServer(QStringLiteral(HALVARD_LIBRARY), false, &error)) << error.toStdString();
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.station = QStringLiteral("03");
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  serial::SetPortPath(2, sim.PtyPath());
  DllQuillet w;
  ASSERT_TRUE(w.cmdConnect->isEnabled()) << "the component was created";
  EXPECT_FALSE(w.Frame1->isEnabled());
  w.cbComPort->setCurrentIndex(1);
  emit w.cbComPort->activated(1);
  w.txtStationNum->setText(QStringLiteral("3A"));
  // Connect on COM 2 to station 3 (the number read from "3A"): the PLC
  // there, which answers station 03 only, is asked and answers.
  ASSERT_TRUE(sim.ResetLog());
  w.cmdConnect->click();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.boxes.value(0).text.toStdString();
  EXPECT_GT(sim.Count(), 0);
  EXPECT_TRUE(w.Frame1->isEnabled());

  // Names in lower case are used in upper case; what is written comes
  // back from the PLC.
  w.txtContact->setText(QStringLiteral("y0"));
  const int heard = sim.Count();
  w.txtContactWrite->setText(QStringLiteral("1"));
  QTest::keyClick(w.txtContactWrite, Qt::Key_Return);
  EXPECT_GT(sim.Count(), heard);
  w.cmdContactRead->click();
  EXPECT_EQ(w.txtContactRead->text(), QStringLiteral("1"));
  w.txtContactWrite->setText(QStringLiteral("0"));
  QTest::keyClick(w.txtContactWrite, Qt::Key_Return);
  w.cmdContactRead->click();
  EXPECT_EQ(w.txtContactRead->text(), QStringLiteral("0"));

  w.txtRegWrite->setText(QStringLiteral("1234"));
  QTest::keyClick(w.txtRegWrite, Qt::Key_Return);
  w.cmdRegRead->click();
  EXPECT_EQ(w.txtRegRead->text(), QStringLiteral("1234"));
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.boxes.value(0).text.toStdString();

  // Disconnect turns the frame off; it and closing while connected give
  // the station's place on the port back. A port takes sixteen stations:
  // after any number of connects undone that way, sixteen more get in and
  // only a seventeenth is refused.
  w.cmdDisconnect->click();
  EXPECT_FALSE(w.Frame1->isEnabled());
  for (int i = 0; i < 20; ++i) {
    w.cmdConnect->click();
    w.cmdDisconnect->click();
  }
  w.cmdConnect->click();
  w.close();
  for (int i = 0; i < 16; ++i) w.cmdConnect->click();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.boxes.value(0).text.toStdString();
  w.cmdConnect->click();
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("No room for another station on this COM Port (16 at most)!(COM 2, SN 3)"));
}

TEST(Quillet, WithoutTheComponentItsControlsStayOff) {
  TestApp<QApplication>();
  msgbox::ScriptedSink boxes;
  com::UnregisterClass(QString(), QStringLiteral("Halvard.commPlcCB"));
  // A fresh settings folder per case: no class is registered here.
  DllQuillet w;
  EXPECT_FALSE(w.cmdConnect->isEnabled());
  EXPECT_FALSE(w.cmdDisconnect->isEnabled());
  EXPECT_FALSE(w.Frame1->isEnabled());
  EXPECT_EQ(boxes.boxes.size(), 1);
  w.cmdConnect_Click();  // nothing happens
  EXPECT_FALSE(w.Frame1->isEnabled());
  EXPECT_EQ(boxes.boxes.size(), 1);
}

// Quillet started as its program starts it: the real message boxes are in
// place, so the user sees why Connect is off when the component is not
// registered, and sees the component's own boxes (a port that will not open)
// once it is.
TEST(Quillet, StartedAsItsProgramItShowsItsBoxesAndTheComponents) {
  TestApp<QApplication>();
  msgbox::Sink* sink = msgbox::SetSink(nullptr);
  dialogs::Provider* provider = dialogs::SetProvider(nullptr);
  com::UnregisterClass(QString(), QStringLiteral("Halvard.commPlcCB"));
  {
    AnsweredBoxes shown;
    const std::unique_ptr<DllQuillet> w = StartQuillet();
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0], QStringLiteral("Class not registered: Halvard.commPlcCB"));
    EXPECT_FALSE(w->cmdConnect->isEnabled());
    EXPECT_TRUE(w->isVisible());
  }
  QString error;
  ASSERT_TRUE(com::RegisterServer(QStringLiteral(HALVARD_LIBRARY), false, &error)) << error.toStdString();
  serial::SetPortPath(5, QStringLiteral("/nonexistent/ttyPLC"));
  {
    AnsweredBoxes shown;
    const std::unique_ptr<DllQuillet> w = StartQuillet();
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'|').toStdString();
    w->cbComPort->setCurrentIndex(4);
    emit w->cbComPort->activated(4);
    w->cmdConnect->click();
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0], QStringLiteral("Open COM Port fail! /nonexistent/ttyPLC: No such file or directory (COM 5)"));
  }
  msgbox::SetSink(sink);
  dialogs::SetProvider(provider);
}

// Qt's own texts speak the user's language: the OK button of the box that
// says the component is not registered, which Qt draws.
TEST(Quillet, QtsOwnTextsSpeakTheUsersLanguage) {
  TestApp<QApplication>();
  msgbox::Sink* sink = msgbox::SetSink(nullptr);
  dialogs::Provider* provider = dialogs::SetProvider(nullptr);
  com::UnregisterClass(QString(), QStringLiteral("Halvard.commPlcCB"));
  {
    const QtLanguages languages;
    for (const QtLanguageCase& c : languages.Cases()) {
      SCOPED_TRACE(c.locale.name().toStdString());
      languages.Use(c);
      AnsweredBoxes shown;
      const std::unique_ptr<DllQuillet> w = StartQuillet();
      ASSERT_EQ(shown.buttons.size(), 1) << shown.texts.join(u'|').toStdString();
      EXPECT_EQ(shown.buttons[0].toStdString(), c.ok);
    }
  }
  msgbox::SetSink(sink);
  dialogs::SetProvider(provider);
}

}  // namespace
