#include "ui/main/list_view_controls.h"

#include <algorithm>
#include <utility>

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include "ui/main/accessible_names.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/twips.h"

namespace vantorcl
{

ListViewControls::ListViewControls(QTreeView& view, QLabel& panel1, QLabel& panel2,
                                   Announce announceHint)
    : m_view(view), m_panels{&panel1, &panel2}, m_announceHint(std::move(announceHint))
{
}

float ListViewControls::ColumnWidth(std::int16_t column) const
{
    return PixelsToTwips(m_view.header()->sectionSize(column - 1));
}

// A negative width (the last column of a narrow window) is shown as an empty column.
void ListViewControls::SetColumnWidth(std::int16_t column, float twips)
{
    m_view.header()->resizeSection(column - 1, std::max(0, TwipsToPixels(twips)));
}

void ListViewControls::SetWidth(float twips)
{
    m_view.resize(TwipsToPixels(twips), m_view.height());
}

void ListViewControls::SetHeight(float twips)
{
    m_view.resize(m_view.width(), TwipsToPixels(twips));
}

// A text the panel already shows is not set again: every move of the pointer sets a panel,
// and a screen reader should hear a panel only when what it says changes.
void ListViewControls::SetPanelText(int index, const std::string& text)
{
    const auto i = static_cast<std::size_t>(index - 1);
    QLabel& panel = *m_panels[i];
    const QString shown = DisplayText(text);
    if (shown == panel.text())
    {
        return;
    }
    panel.setText(shown);
    panel.setAccessibleName(PanelAccessibleName(i, shown));
    if (i == 0 && m_announceHint && !shown.isEmpty())
    {
        m_announceHint(shown);
    }
}

QString PanelAccessibleName(std::size_t panel, const QString& text)
{
    QString name = DisplayText(kPanelNames[panel]);
    if (!text.isEmpty())
    {
        name += QStringLiteral(": ") + text;
    }
    return name;
}

} // namespace vantorcl
