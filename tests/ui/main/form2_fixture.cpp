/*
 * Builds a small program directory, runs the main window on it and gives the tests access to its
 * widgets by object name. The constructor writes the data files and then the runtime that reads
 * them, but no window exists until Open(), so a test can change the files in between. The
 * accessors look into the current window and therefore need Open() first.
 */
#include "tests/ui/main/form2_fixture.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace vantorcl::testing
{

Form2Test::Form2Test()
{
    dir.Write("romdb.dat", kFourRoms);
    dir.Write("rominfo.dat", kFourRomsInfo);
    WriteSettings("2.07", "0");
    // The callback counts calls instead of ending the process, so a test can check that the end
    // came exactly once.
    runtime = std::make_unique<FormRuntime>(dir.Path(), messages, [this] { ++ends; });
}

Form2Test::~Form2Test()
{
    // The window uses the runtime and must go before the members do. The pointer is null if the
    // window is already destroyed, and deleting null does nothing.
    delete form.data();
    DeleteUnloaded();
}

void Form2Test::WriteSettings(std::string_view clversion, std::string_view firstime)
{
    dir.Write("vantorcl.ini", "[SETTINGS]\r\nclversion=" + std::string(clversion) +
                                  "\r\nfirstime=" + std::string(firstime) + "\r\ntotalroms=4\r\n");
}

Form2& Form2Test::Open()
{
    // A test that opens twice must delete the first window itself, since only the pointer is
    // replaced.
    form = new Form2(*runtime);
    form->show();
    // ASSERT_TRUE can't be used here, because it returns without a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    // Start with the pointer outside the window: a move to where the pointer already is
    // makes no event, and the pointer stays where the last test left it.
    QCursor::setPos(form->frameGeometry().topLeft() - QPoint(10, 10));
    QCoreApplication::processEvents();
    return *form;
}

QWidget& Form2Test::Widget(const char* name) const
{
    auto* widget = form->findChild<QWidget*>(QString::fromLatin1(name));
    if (widget == nullptr)
    {
        throw std::runtime_error(std::string("no widget named ") + name);
    }
    return *widget;
}

QTreeView& Form2Test::ListView() const
{
    return *form->findChild<QTreeView*>(QStringLiteral("ListView"));
}

QPushButton& Form2Test::Button(const char* name) const
{
    return *form->findChild<QPushButton*>(QString::fromLatin1(name));
}

QLineEdit& Form2Test::SearchText() const
{
    return *form->findChild<QLineEdit*>(QStringLiteral("searchtext"));
}

QString Form2Test::Panel(int index) const
{
    const auto panels = Widget("StatusBar1").findChildren<QLabel*>();
    const QString name = QStringLiteral("panel%1").arg(index);
    for (const QLabel* panel : panels)
    {
        if (panel->objectName() == name)
        {
            return panel->text();
        }
    }
    throw std::runtime_error("no such panel");
}

std::vector<QString> Form2Test::ShownNames() const
{
    const QAbstractItemModel* model = ListView().model();
    std::vector<QString> names;
    for (int row = 0; row < model->rowCount(); ++row)
    {
        names.push_back(model->index(row, 0).data().toString());
    }
    return names;
}

} // namespace vantorcl::testing
