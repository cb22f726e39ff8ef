#include "ui/main/list_view_controls.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include "ui/runtime/display_text.h"
#include "ui/runtime/twips.h"

namespace vantorcl
{

ListViewControls::ListViewControls(QTreeView& view, QLabel& panel1, QLabel& panel2)
    : m_view(view), m_panels{&panel1, &panel2}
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

void ListViewControls::SetPanelText(int index, const std::string& text)
{
    m_panels[static_cast<std::size_t>(index - 1)]->setText(DisplayText(text));
}

} // namespace vantorcl
