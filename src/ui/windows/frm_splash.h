#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QTimer;

namespace vantorcl
{

class FormRuntime;

// How long the splash stays up before the main window opens.
inline constexpr int kSplashIntervalMs = 550;

// The start-up window: the picture with the distribution notice, no title bar, no task-bar
// button. It joins the loaded forms when it is created and starts Timer1 at once; the first
// tick unloads the splash and opens the main window through `showMain`. Keys and clicks on
// it do nothing.
class FrmSplash final : public QWidget
{
    Q_OBJECT

public:
    // `timerIntervalMs` is there for tests; the program always uses kSplashIntervalMs.
    FrmSplash(FormRuntime& runtime, std::function<void()> showMain,
              int timerIntervalMs = kSplashIntervalMs);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTimer1Tick();

    FormRuntime& m_runtime;
    std::function<void()> m_showMain;
    QImage m_picture;
    QTimer* m_timer1;
};

} // namespace vantorcl
