#include "ui/main/status_panels.h"

#include <algorithm>

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QSizePolicy>

#include "ui/main/accessible_names.h"
#include "ui/main/announcement_accessible.h"
#include "ui/runtime/display_text.h"

namespace vantorcl
{
namespace
{

// The room between two panels.
constexpr int kPanelGap = 2;

int PanelWidth(const QLabel& panel)
{
    return std::max(panel.minimumWidth(), panel.sizeHint().width());
}

} // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent), m_announcement(new QWidget(this))
{
    // The row takes whatever width the bar has; the panels inside it keep theirs.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Before anything about it reaches assistive technologies (its name does).
    UseAnnouncementAccessible(*m_announcement);
    m_announcement->setObjectName(QStringLiteral("announcement"));
    m_announcement->setAccessibleName(DisplayText(kAnnouncementName));
    m_announcement->hide();
}

void StatusPanels::Announce(const QString& message)
{
    m_announcement->setAccessibleName(message);
    QAccessibleEvent shown(m_announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void StatusPanels::AddPanel(QLabel* panel)
{
    panel->setParent(this);
    m_panels.push_back(panel);
    PlacePanels();
    updateGeometry();
}

QSize StatusPanels::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLabel* panel : m_panels)
    {
        width += (width > 0 ? kPanelGap : 0) + PanelWidth(*panel);
        height = std::max(height, panel->sizeHint().height());
    }
    return QSize(width, height);
}

QSize StatusPanels::minimumSizeHint() const
{
    return QSize(0, 0);
}

bool StatusPanels::event(QEvent* event)
{
    // A panel whose text changed asks for room again.
    if (event->type() == QEvent::LayoutRequest)
    {
        PlacePanels();
    }
    return QWidget::event(event);
}

void StatusPanels::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePanels();
}

void StatusPanels::PlacePanels()
{
    int left = 0;
    for (QLabel* panel : m_panels)
    {
        const int width = PanelWidth(*panel);
        panel->setGeometry(left, 0, width, height());
        left += width + kPanelGap;
    }
}

} // namespace vantorcl
