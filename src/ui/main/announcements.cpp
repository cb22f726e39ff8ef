#include "ui/main/announcements.h"

namespace vantorcl
{

QString ShownRowsAnnouncement(int rows)
{
    if (rows <= 0)
    {
        return QStringLiteral("no game found");
    }
    return rows == 1 ? QStringLiteral("1 game") : QStringLiteral("%1 games").arg(rows);
}

QString SortAnnouncement(const QString& column, bool descending, const QString& firstRow)
{
    QString told =
        QStringLiteral("Sorted by %1, %2")
            .arg(column, descending ? QStringLiteral("descending") : QStringLiteral("ascending"));
    if (!firstRow.isEmpty())
    {
        told += QStringLiteral("; first %1").arg(firstRow);
    }
    return told;
}

} // namespace vantorcl
