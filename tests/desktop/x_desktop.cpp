#include "tests/desktop/x_desktop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

namespace vantorcl::testing
{
namespace
{

QString WindowId(const QWidget& window)
{
    return QString::number(window.winId());
}

// The numbers of a CARDINAL property such as _NET_FRAME_EXTENTS, empty while it is unset.
QList<int> CardinalProperty(const QWidget& window, const QString& name)
{
    const QString out =
        RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window), name});
    const qsizetype equals = out.indexOf(QLatin1Char('='));
    QList<int> numbers;
    if (equals < 0)
    {
        return numbers;
    }
    for (const QString& part : out.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
    {
        numbers.append(part.trimmed().toInt());
    }
    return numbers;
}

// One "Name: value" line of xwininfo's report.
int WinInfoValue(const QString& report, const QString& name)
{
    const QRegularExpression line(QRegularExpression::escape(name) +
                                  QStringLiteral(":\\s*(-?\\d+)"));
    return line.match(report).captured(1).toInt();
}

} // namespace

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
    {
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool ViewableOnScreen(const QWidget& window)
{
    return RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(window)})
        .contains(QStringLiteral("Map State: IsViewable"));
}

bool WaitUntilFramed(const QWidget& window)
{
    return QTest::qWaitFor(
        [&]
        {
            return ViewableOnScreen(window) &&
                   CardinalProperty(window, QStringLiteral("_NET_FRAME_EXTENTS")).size() == 4;
        },
        10000);
}

QRect FrameOnScreen(const QWidget& window)
{
    const QString report =
        RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(window)});
    const QRect client(WinInfoValue(report, QStringLiteral("Absolute upper-left X")),
                       WinInfoValue(report, QStringLiteral("Absolute upper-left Y")),
                       WinInfoValue(report, QStringLiteral("Width")),
                       WinInfoValue(report, QStringLiteral("Height")));
    const QList<int> extents = CardinalProperty(window, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (extents.size() != 4)
    {
        return client;
    }
    // left, right, top, bottom
    return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

QStringList AllowedActions(const QWidget& window)
{
    const QString out =
        RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window),
                                          QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    QStringList actions;
    static const QRegularExpression action(QStringLiteral("_NET_WM_ACTION_([A-Z_]+)"));
    for (const QRegularExpressionMatch& match : action.globalMatch(out))
    {
        actions.append(match.captured(1));
    }
    return actions;
}

bool HasState(const QWidget& window, const QString& state)
{
    return RunTool(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), WindowId(window), QStringLiteral("_NET_WM_STATE")})
        .contains(QStringLiteral("_NET_WM_STATE_") + state);
}

void Settle(const QWidget& window)
{
    // The window manager handles requests in the order they come. Toggling a state of the
    // window twice and waiting for each answer means everything asked before has been
    // handled; the second round takes in what Qt may have asked in reply to the first.
    for (int round = 0; round < 2; ++round)
    {
        const bool above = HasState(window, QStringLiteral("ABOVE"));
        RunTool(QStringLiteral("wmctrl"),
                {QStringLiteral("-i"), QStringLiteral("-r"), WindowId(window), QStringLiteral("-b"),
                 QStringLiteral("toggle,above")});
        if (!QTest::qWaitFor([&] { return HasState(window, QStringLiteral("ABOVE")) != above; },
                             10000))
        {
            return;
        }
    }
}

bool MovePointerTo(const QWidget& widget, QPoint at)
{
    const QPoint global = widget.mapToGlobal(at);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                        QString::number(global.y())});
    return QTest::qWaitFor([&] { return QCursor::pos() == global; }, 10000);
}

} // namespace vantorcl::testing
