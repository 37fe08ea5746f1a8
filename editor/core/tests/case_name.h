// Shared helpers of the table-driven tests: the name of a parameterised
// case from the name field of its row, and a text by number.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "editor/core/restext.h"

// The row's name with every character that is not a letter or a digit
// turned into "_" (GoogleTest accepts no other).
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// A text by its number, short for the tables of expected messages.
inline QString T(int n) { return GetResText(n); }
