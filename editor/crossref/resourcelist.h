// The used resource list: per device class (X, Y, M, S, T, C, D) a heading
// row and one row for every used number within the class's range, with the
// nickname, the comment and a fourth value (the wiring text, or the 32-bit
// mark of T, C and D, "R" or "R10" for a real-number D pair). The filters
// (class on, range) live for the whole run and survive the window.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct Editor;

inline constexpr int kResClasses = 7;  // X Y M S T C D

struct ResourceListFilters {
  std::array<bool, kResClasses> blnResClassOn{true, true, true, true, true, true, true};
  std::array<int16_t, kResClasses> intResFrom{};
  std::array<int16_t, kResClasses> intResTo{};
};

using ResourceRow = std::array<QString, 4>;

struct ResourceList {
  std::vector<ResourceRow> rows;
  std::vector<bool> isHeading;  // per row: a class heading (light cyan)
  std::array<int16_t, kResClasses> intResClassRow{};
  int32_t intResListRows = 0;
};

// Every class on, from 0 up to the class's greatest number of the model.
void PrintInfoInit(const Editor& ed, ResourceListFilters& f);
// The greatest upper bound of a class on the current model.
int16_t ResourceClassMax(const Editor& ed, int cls);
// Builds the list. ticked holds the class boxes as they stand; the build
// ticks every class that lists a number, and a class still unticked after
// its segments is taken out and switched off.
void BuildResourceList(const Editor& ed, ResourceListFilters& f, std::array<bool, kResClasses>& ticked,
                       ResourceList& list);
// The range box's text: "0-777" (octal for X and Y), "0-9255".
QString ResourceRangeText(const ResourceListFilters& f, int cls);
// Enter in a range box: true when the text set a new range (two parts, the
// second greater); the upper bound is cut to the class's greatest number.
bool ApplyResourceRange(const Editor& ed, ResourceListFilters& f, int cls, const QString& text);
// The saved file: four fields a row, each followed by a TAB, CR LF; line
// breaks and TABs inside a field are taken out of every field.
QByteArray ResourceListFileBytes(const ResourceList& list);
