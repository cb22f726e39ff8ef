#include "tests/desktop/x_desktop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace vantorcl::testing
{
namespace
{

// Must stay decimal, the form RootWindowList converts xprop's hexadecimal ids to, or the lookups
// would find nothing.
QString WindowId(const QWidget& window)
{
    return QString::number(window.winId());
}

// The numbers of a CARDINAL property such as _NET_FRAME_EXTENTS, empty while it is unset.
QList<int> CardinalProperty(const QWidget& window, const QString& name)
{
    const QString out =
        RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window), name});
    // xprop prints a set property as "NAME(CARDINAL) = 1, 1, 24, 1" and an unset one without an
    // equals sign, so its absence gives the empty list.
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

// The windows a root window property lists, in its order.
QStringList RootWindowList(const QString& name)
{
    const QString out = RunTool(QStringLiteral("xprop"), {QStringLiteral("-root"), name});
    QStringList ids;
    // Picks the ids out wherever they stand in the line, so the words xprop puts before them do
    // not matter. For example, 0x1400003 becomes "20971523".
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& match : id.globalMatch(out))
    {
        ids.append(QString::number(match.captured(0).toULongLong(nullptr, 16)));
    }
    return ids;
}

// Whether the window manager and Qt both hold `window` to be the active one.
bool ActiveOnScreen(const QWidget& window)
{
    return window.isActiveWindow() &&
           RootWindowList(QStringLiteral("_NET_ACTIVE_WINDOW")).contains(WindowId(window));
}

// One "Name: value" line of xwininfo's report.
int WinInfoValue(const QString& report, const QString& name)
{
    // The name is escaped to be matched literally, and the minus sign allows for windows left of
    // or above the root's origin. A name the report lacks captures nothing and gives 0.
    const QRegularExpression line(QRegularExpression::escape(name) +
                                  QStringLiteral(":\\s*(-?\\d+)"));
    return line.match(report).captured(1).toInt();
}

} // namespace

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kDesktopDeadlineMs) || process.exitCode() != 0)
    {
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString WindowManagerName()
{
    const QString name = qEnvironmentVariable("VANTORCL_DESKTOP_WM");
    return name.isEmpty() ? QStringLiteral("openbox") : name;
}

bool WindowManagerSupports(const QString& feature)
{
    const QString out = RunTool(QStringLiteral("xprop"),
                                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")});
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // Compares whole names, so "_NET_WM_STATE" is not found merely because "_NET_WM_STATE_ABOVE"
    // is listed.
    return out.section('=', 1).split(separators, Qt::SkipEmptyParts).contains(feature);
}

bool WaitUntilViewable(const QWidget& window)
{
    return QTest::qWaitFor([&] { return ViewableOnScreen(window); }, kDesktopDeadlineMs);
}

std::optional<QMargins> FrameExtents(const QWidget& window)
{
    // xprop's order differs from QMargins' left, top, right, bottom: 1, 2, 24, 3 becomes
    // QMargins(1, 24, 2, 3). An unset property gives nullopt, which keeps it apart from a frame of
    // zero width.
    const QList<int> extents = CardinalProperty(window, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (extents.size() != 4)
    {
        return std::nullopt;
    }
    // left, right, top, bottom
    return QMargins(extents[0], extents[2], extents[1], extents[3]);
}

bool StackedAbove(const QWidget& upper, const QWidget& lower)
{
    // From the bottom up.
    const QStringList stacking = RootWindowList(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
    const qsizetype up = stacking.indexOf(WindowId(upper));
    const qsizetype low = stacking.indexOf(WindowId(lower));
    // indexOf gives -1 for an unlisted window; without the checks, an unlisted `lower` would count
    // as stacked below.
    return up >= 0 && low >= 0 && up > low;
}

bool ListedForTaskBars(const QWidget& window)
{
    const QString type = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window),
                                                           QStringLiteral("_NET_WM_WINDOW_TYPE")});
    return RootWindowList(QStringLiteral("_NET_CLIENT_LIST")).contains(WindowId(window)) &&
           (type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL")) ||
            type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"))) &&
           !HasState(window, QStringLiteral("SKIP_TASKBAR"));
}

bool WaitUntilActiveWithoutAsking(const QWidget& window)
{
    return QTest::qWaitFor([&] { return ActiveOnScreen(window); }, kDesktopDeadlineMs);
}

bool WaitUntilActive(const QWidget& window)
{
    // A manager that activates a window it maps does so within a moment; asking it sooner
    // would do no harm, only take the case where it does not for the usual one.
    if (QTest::qWaitFor([&] { return ActiveOnScreen(window); }, 3000))
    {
        return true;
    }
    RunTool(QStringLiteral("wmctrl"),
            {QStringLiteral("-i"), QStringLiteral("-a"), WindowId(window)});
    return QTest::qWaitFor([&] { return ActiveOnScreen(window); }, kDesktopDeadlineMs);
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
        kDesktopDeadlineMs);
}

QRect FrameOnScreen(const QWidget& window)
{
    const QString report =
        RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(window)});
    // xwininfo reports the client area, which the extents then widen: 300x200 at (101, 124) with
    // extents 1, 1, 24, 1 gives a frame of 302x225 at (100, 100). Without extents the client area
    // itself is returned.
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

QRect WorkAreaOnScreen()
{
    const QString out = RunTool(QStringLiteral("xprop"),
                                {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    const QStringList values = out.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (values.size() >= 4)
    {
        return QRect(values[0].trimmed().toInt(), values[1].trimmed().toInt(),
                     values[2].trimmed().toInt(), values[3].trimmed().toInt());
    }
    const QString root = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    return QRect(0, 0, WinInfoValue(root, QStringLiteral("Width")),
                 WinInfoValue(root, QStringLiteral("Height")));
}

QRect ControlOnScreen(const QWidget& widget)
{
    const QWidget& window = *widget.window();
    const QString report =
        RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(window)});
    const QPoint inside(WinInfoValue(report, QStringLiteral("Absolute upper-left X")),
                        WinInfoValue(report, QStringLiteral("Absolute upper-left Y")));
    const QRectF place(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    const qreal scale = window.devicePixelRatioF();
    return QRectF(place.topLeft() * scale, place.size() * scale).toRect().translated(inside);
}

QStringList AllowedActions(const QWidget& window)
{
    const QString out =
        RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window),
                                          QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    QStringList actions;
    // The property's own name does not match this pattern, so only the actions are captured,
    // underscores included, as in "MAXIMIZE_HORZ".
    static const QRegularExpression action(QStringLiteral("_NET_WM_ACTION_([A-Z_]+)"));
    for (const QRegularExpressionMatch& match : action.globalMatch(out))
    {
        actions.append(match.captured(1));
    }
    return actions;
}

bool HasState(const QWidget& window, const QString& state)
{
    // A substring test: "MAXIMIZED" is also true for MAXIMIZED_VERT.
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
        // Added or removed rather than toggled: mutter takes a toggle only to add a state.
        RunTool(QStringLiteral("wmctrl"),
                {QStringLiteral("-i"), QStringLiteral("-r"), WindowId(window), QStringLiteral("-b"),
                 above ? QStringLiteral("remove,above") : QStringLiteral("add,above")});
        if (!QTest::qWaitFor([&] { return HasState(window, QStringLiteral("ABOVE")) != above; },
                             kDesktopDeadlineMs))
        {
            return;
        }
    }
}

QImage ShownPixels(const QWidget& window, const QRect& area)
{
    // Null when Qt runs on a platform plugin other than xcb.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
    {
        return {};
    }
    xcb_connection_t* connection = x11->connection();
    // With no error pointer passed, a failed request, such as an area reaching outside the window,
    // shows only as a null reply.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                      static_cast<xcb_drawable_t>(window.winId()),
                      static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                      static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0U),
        nullptr);
    if (reply == nullptr)
    {
        return {};
    }
    // A 24-bit visual, 32 bits a pixel.
    const QImage pixels(xcb_get_image_data(reply), area.width(), area.height(),
                        QImage::Format_RGB32);
    // `pixels` merely points into the reply's memory, so the deep copy must be made before the
    // reply is freed.
    QImage copy = pixels.copy();
    std::free(reply);
    return copy;
}

bool MovePointerTo(const QWidget& widget, QPoint at)
{
    // Where the window stands for good: a window manager may still move a window it has just
    // framed (or the program may place it again by its frame), and a pointer sent to where the
    // window stood would end up over another control.
    Settle(*widget.window());
    QPoint global;
    return QTest::qWaitFor(
        [&]
        {
            // Sent again if the window moved all the same.
            if (widget.mapToGlobal(at) != global)
            {
                global = widget.mapToGlobal(at);
                RunTool(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QString::number(global.x()),
                         QString::number(global.y())});
            }
            return QCursor::pos() == global && widget.underMouse();
        },
        kDesktopDeadlineMs);
}

} // namespace vantorcl::testing
