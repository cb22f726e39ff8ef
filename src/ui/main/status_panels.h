#pragma once

#include <vector>

#include <QWidget>

class QLabel;

namespace vantorcl
{

// The row of panels in the status bar. The panels stand side by side in the order they were
// added, from the row's left edge, each at least its minimum width (wider where its text
// needs more); nothing ever makes one narrower. What does not fit in a narrow window is cut
// off at the row's right edge. A box layout would squeeze the panels below their minimum
// widths, and far enough to draw one over the other.
class StatusPanels final : public QWidget
{
    Q_OBJECT

public:
    explicit StatusPanels(QWidget* parent);

    // Puts `panel` (which the row takes over) to the right of the panels added before.
    void AddPanel(QLabel* panel);

    // Has screen readers say `message` now, as a notification of the status bar; the panels
    // show nothing of it.
    void Announce(const QString& message);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePanels();

    std::vector<QLabel*> m_panels;
    QWidget* m_announcement;
};

} // namespace vantorcl
