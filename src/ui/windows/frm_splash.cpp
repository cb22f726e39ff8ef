#include "ui/windows/frm_splash.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "ui/runtime/app_identity.h"
#include "ui/runtime/app_pictures.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/twips_geometry.h"
#include "ui/runtime/window_placement.h"
#include "ui/runtime/x11_window_manager.h"

namespace vantorcl
{

FrmSplash::FrmSplash(FormRuntime& runtime, std::function<void()> showMain, int timerIntervalMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_runtime(runtime),
      m_showMain(std::move(showMain)), m_picture(SplashResourcePath()), m_timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    // The window has no caption; screen readers name it by the program.
    setAccessibleName(DisplayText(kAppTitle));
    setFixedSize(TwipsSize(7290, 3615));
    LeaveOutOfTaskBars(*this);
    AskForNoDecoration(*this);
    CentreOnScreen(*this);

    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(timerIntervalMs);
    // A coarse timer may fire up to 5 % early; the main window must never open sooner.
    m_timer1->setTimerType(Qt::PreciseTimer);
    connect(m_timer1, &QTimer::timeout, this, &FrmSplash::OnTimer1Tick);

    m_runtime.Forms().Add(this);
    m_timer1->start();
}

void FrmSplash::OnTimer1Tick()
{
    // Gone from the screen and from the loaded forms before the main window's opening runs,
    // so no window of the program is visible while it loads.
    m_runtime.Forms().Unload(this);
    // Builds the main window, runs its opening and shows it. Should the opening show a
    // message box, its event loop brings no second tick: a timer is never delivered again
    // while its own tick is being handled.
    m_showMain();
    m_timer1->stop();
}

void FrmSplash::paintEvent(QPaintEvent*)
{
    // At its own size from the top-left corner; the window is narrower than the picture and
    // cuts off its right edge.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void FrmSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void FrmSplash::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void FrmSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void FrmSplash::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void FrmSplash::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void FrmSplash::closeEvent(QCloseEvent* event)
{
    // The splash has no close button; a close asked by the system (Alt+F4) is refused, so
    // that the start-up always goes on to the main window.
    event->ignore();
}

} // namespace vantorcl
