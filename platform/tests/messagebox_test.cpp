/*
 * Drives msgbox::Show through a scripted sink, which holds the sink's place while it lives,
 * records the boxes and answers from its script, then with the default button.
 */
#include <gtest/gtest.h>

#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

TEST(MessageBox, ScriptedSinkRecordsAndAnswersInOrder) {
  msgbox::ScriptedSink sink;
  sink.Answers({msgbox::No, msgbox::Yes});
  EXPECT_EQ(msgbox::Show("Save changes?", msgbox::YesNoCancel | msgbox::Question, "Stovel"), msgbox::No);
  EXPECT_EQ(msgbox::Show("Overwrite?", msgbox::YesNo), msgbox::Yes);
  // Script used up: the default button answers.
  EXPECT_EQ(msgbox::Show("Done", msgbox::OKOnly), msgbox::OK);
  // The script is still empty, but DefaultButton2 moves the default from Yes to the second button,
  // No.
  EXPECT_EQ(msgbox::Show("Sure?", msgbox::YesNo | msgbox::DefaultButton2), msgbox::No);
  ASSERT_EQ(sink.boxes.size(), 4);
  EXPECT_EQ(sink.boxes[0].text, "Save changes?");
  EXPECT_EQ(msgbox::ButtonsOf(sink.boxes[0]), msgbox::YesNoCancel);
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Question);
  EXPECT_EQ(sink.boxes[0].title, "Stovel");
  EXPECT_TRUE(sink.errors.isEmpty());
}

TEST(MessageBox, AnswerNotOfferedIsReported) {
  msgbox::ScriptedSink sink;
  sink.Answer(msgbox::Yes);
  msgbox::Show("Only OK", msgbox::OKOnly);
  EXPECT_EQ(sink.errors.size(), 1);
}

TEST(MessageBox, CodesAndSinkRestore) {
  EXPECT_EQ(msgbox::OK, 1);
  EXPECT_EQ(msgbox::Cancel, 2);
  EXPECT_EQ(msgbox::Yes, 6);
  EXPECT_EQ(msgbox::No, 7);
  // Buttons count in the order Yes, No, Cancel, so the third is Cancel.
  EXPECT_EQ(msgbox::DefaultAnswer(msgbox::YesNoCancel | msgbox::DefaultButton3), msgbox::Cancel);
  EXPECT_EQ(msgbox::DefaultAnswer(msgbox::RetryCancel), msgbox::Retry);
  {
    msgbox::ScriptedSink outer;
    {
      msgbox::ScriptedSink inner;
      msgbox::Show("a");
      EXPECT_EQ(inner.boxes.size(), 1);
    }
    // With inner gone, outer is back in place; "a" went to inner alone, so outer holds one box.
    msgbox::Show("b");
    EXPECT_EQ(outer.boxes.size(), 1);
  }
  // SetSink returns the sink it replaces: null here shows that outer, too, restored what it found.
  EXPECT_EQ(msgbox::SetSink(nullptr), nullptr);
  EXPECT_EQ(msgbox::Show("no sink", msgbox::OKCancel), msgbox::OK);
}
