#pragma once

#include <QString>

namespace vantorcl
{

// What screen readers are told when the list changes without the focus moving: how many
// rows Show All or a search shows ("no game found", "1 game", "12 games"), and the order a
// sort left (the column's header text, the direction and the first row's name).
QString ShownRowsAnnouncement(int rows);
QString SortAnnouncement(const QString& column, bool descending, const QString& firstRow);

} // namespace vantorcl
