#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace vantorcl::testing
{

// The program's visible top-level windows, by name.
QStringList VisibleWindows();

// The top-level window named `name`, or nullptr.
QWidget* TopLevelWindow(const QString& name);

// Watches every top-level window of the application from its creation on: when each is
// first shown, counted from the watch's start, and whether two of the program's windows
// were ever visible at once. Looks at every show event as it is delivered, so nothing
// between two polls can slip by.
class WindowWatch final : public QObject
{
public:
    WindowWatch();
    ~WindowWatch() override;

    // Milliseconds from the watch's start to the first show of `name`; -1 if never shown.
    qint64 FirstShownMs(const QString& name) const;
    // Every moment at which more than one window was visible, as the names visible then.
    const std::vector<QStringList>& Overlaps() const { return m_overlaps; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown
    {
        QString name;
        qint64 ms;
    };

    QElapsedTimer m_clock;
    std::vector<Shown> m_shown;
    std::vector<QStringList> m_overlaps;
};

} // namespace vantorcl::testing
