// Renders the main window, opened on the data beside this program, into the PNG file named
// on the command line, with the status bar showing the hint of a pointer over the list.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QTreeView>

#include "ui/main/form2.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/program_directory.h"

namespace
{

// The screenshot shows no message box; a message would mean the data is missing.
class PrintedMessages final : public vantorcl::MessagePresenter
{
public:
    void ShowMessage(std::string_view text) override
    {
        std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
        shown = true;
    }
    bool shown = false;
};

// A pointer resting over the second column, so the panels show what they are for.
void MovePointerOverList(QTreeView& list)
{
    QWidget* rows = list.viewport();
    const int x = list.header()->sectionViewportPosition(1) + 20;
    const QPointF local(x, 30);
    QMouseEvent move(QEvent::MouseMove, local, rows->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(rows, &move);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication app(argc, argv);

    PrintedMessages messages;
    vantorcl::FormRuntime runtime(vantorcl::ProgramDirectory(), messages, [] {});
    auto* form = new vantorcl::Form2(runtime);
    form->show();
    QApplication::processEvents();
    if (auto* list = form->findChild<QTreeView*>(QStringLiteral("ListView")))
    {
        MovePointerOverList(*list);
        list->setCurrentIndex(list->model()->index(2, 0));
    }
    QApplication::processEvents();

    const QPixmap picture = form->grab();
    const bool saved = picture.save(QString::fromLocal8Bit(argv[1]), "PNG");
    delete form;
    if (!saved || messages.shown)
    {
        std::fprintf(stderr, "no screenshot written\n");
        return 1;
    }
    return 0;
}
