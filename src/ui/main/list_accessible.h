#pragma once

#include <functional>

#include <QString>

class QTreeView;

namespace vantorcl
{

// Makes the list `view`, as assistive technologies see it, Qt's own interface with two
// things mended:
// - each column header offers a press action that does what a click on the header does (the
//   header's sectionClicked signal), so that the list can be sorted without a mouse; the
//   headers are the same objects whether reached as the list's children or as a cell's
//   column header;
// - every row, column and child index that a request names is checked against what the list
//   holds before Qt's interface sees it: Qt's (6.4) follows a null cell for a row that is not
//   there and ends the program, so a row or column out of range is answered as an empty
//   cell (no extent, not selected) and an index out of range as no child; built with a
//   later Qt, a row or column is Qt's to check;
// - whenever the list gets the focus back, its current cell is told to have it, so that a
//   screen reader reads the current row; the list's description is told until the list first
//   loses the focus.
// Call it once per view, right after making it: the list's interface is made the first time
// anything asks for it, and then kept.
void UseListAccessible(QTreeView& view);

// At the list's first focus, where its current cell is not told to have the focus, its
// current row (its texts, column by column) goes to `announce` once the focus is told.
void AnnounceRowAtFirstFocus(QTreeView& view, std::function<void(const QString&)> announce);

} // namespace vantorcl
