// The list contract, the full load, the keyword search and the column sort on the Qt model,
// wired to a tree view and two panels as the main window wires it, offscreen, under
// QAbstractItemModelTester. The same tests run on the in-memory list in tests/list.
#include <algorithm>
#include <string>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <gtest/gtest.h>

#include "list/start_column_widths.h"
#include "tests/list/list_typed_tests.h"
#include "ui/main/list_view_controls.h"
#include "ui/main/rom_list_model.h"
#include "ui/runtime/twips.h"

namespace vantorcl::testing
{

// The Qt model over a tree view and two panel labels; what the controls were told is read
// back from the widgets.
class QtListUnderTest final
{
public:
    QtListUnderTest()
    {
        m_view.header()->setMinimumSectionSize(0);
        m_view.setModel(&m_model);
        SetStartColumnWidths(m_model.List());
    }

    ListModel& List() { return m_model.List(); }
    std::string PanelText(int index) const
    {
        // The contract's panel texts are ASCII, whose bytes are their UTF-8.
        return (index == 1 ? m_panel1 : m_panel2).text().toStdString();
    }
    float Width() const { return PixelsToTwips(m_view.width()); }
    float Height() const { return PixelsToTwips(m_view.height()); }
    // The view shows whole pixels, and a negative width as an empty column.
    static float ShownWidth(float twips)
    {
        return PixelsToTwips(std::max(0, TwipsToPixels(twips)));
    }

private:
    QTreeView m_view;
    QLabel m_panel1;
    QLabel m_panel2;
    ListViewControls m_controls{m_view, m_panel1, m_panel2};
    RomListModel m_model{m_controls};
    QAbstractItemModelTester m_tester{&m_model,
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
};

VANTORCL_LIST_TESTS(Qt, QtListUnderTest);

} // namespace vantorcl::testing
