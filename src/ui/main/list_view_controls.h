#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include <QString>

#include "list/list_controls.h"

class QLabel;
class QTreeView;

namespace vantorcl
{

// The list's sizes and column widths as the tree view shows them, and the status bar's
// panels, converted between twips and pixels. A width read back is the width on screen at
// that moment, so a divider the user dragged is seen at once. A new hint in panel 1 is handed
// to `announceHint`, when given, to be read out.
class ListViewControls final : public ListControls
{
public:
    using Announce = std::function<void(const QString&)>;

    ListViewControls(QTreeView& view, QLabel& panel1, QLabel& panel2, Announce announceHint = {});

    float ColumnWidth(std::int16_t column) const override;
    void SetColumnWidth(std::int16_t column, float twips) override;
    void SetWidth(float twips) override;
    void SetHeight(float twips) override;
    void SetPanelText(int index, const std::string& text) override;

private:
    QTreeView& m_view;
    std::array<QLabel*, 2> m_panels;
    Announce m_announceHint;
};

// The accessible name of status-bar panel `panel` (0 or 1) while it shows `text`.
QString PanelAccessibleName(std::size_t panel, const QString& text);

} // namespace vantorcl
