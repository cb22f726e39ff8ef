#include "ui/runtime/accessible_screen_pixels.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vantorcl
{

#if VANTORCL_ACCESSIBLE_IN_QT_PIXELS

namespace
{

const QScreen* ScreenOf(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// Qt keeps a screen's top left corner where the screen's pixels put it and scales what lies
// beyond it by the screen's ratio.
int ToScreen(int qt, int origin, qreal ratio)
{
    return origin + static_cast<int>(std::lround((qt - origin) * ratio));
}

int ToQt(int screen, int origin, qreal ratio)
{
    return origin + static_cast<int>(std::floor((screen - origin) / ratio));
}

} // namespace

QRect AccessibleScreenRect(const QRect& rect, const QWidget* widget)
{
    const QScreen* screen = ScreenOf(widget);
    if (screen == nullptr || rect.isNull())
    {
        return rect;
    }
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const int left = ToScreen(rect.x(), origin.x(), ratio);
    const int top = ToScreen(rect.y(), origin.y(), ratio);
    const int right = ToScreen(rect.x() + rect.width(), origin.x(), ratio);
    const int bottom = ToScreen(rect.y() + rect.height(), origin.y(), ratio);
    return {left, top, right - left, bottom - top};
}

QPoint AccessibleQtPoint(QPoint point, const QWidget* widget)
{
    const QScreen* screen = ScreenOf(widget);
    if (screen == nullptr)
    {
        return point;
    }
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    return {ToQt(point.x(), origin.x(), ratio), ToQt(point.y(), origin.y(), ratio)};
}

#else

QRect AccessibleScreenRect(const QRect& rect, const QWidget*)
{
    return rect;
}

QPoint AccessibleQtPoint(QPoint point, const QWidget*)
{
    return point;
}

#endif

} // namespace vantorcl
