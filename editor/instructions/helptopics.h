// The topics of the HTML help that the help contexts of the instructions
// open: one anchored section per application instruction (id "topicN", N
// the number HelpContextOfInstruction gives), written from the instruction
// tables of every model, and one section of the device ranges by model.
// The build puts them into the program's help file (app/stovel).
#pragma once

#include <QString>

// The anchor of a help context in the HTML help ("topic1012").
QString HelpTopicAnchor(int context);

// The HTML sections (h3 headings with their anchors, paragraphs and tables)
// of every application instruction of every model, then the device ranges.
QString InstructionHelpTopics();
