// The viewer's resident memory through a long session of use: the program started as main()
// starts it (the splash, then the main window), then round after round of what a user does —
// pointer moves over every control and row (the hints), header clicks and Ctrl+1 ... Ctrl+5,
// arrows, letters, Ctrl+A and Ctrl+C, a search and Show All, the legend, the About box and a
// message box opened and closed, a screen reader reading the list's cells and asking for the
// cell under the pointer — while the three data files are edited in place, replaced by a
// rename, and put back. Every round ends back on the data of the first load. The resident
// size is taken after the first full load and after every round; the figures that matter are
// the last against the first, and the peak.
//
// Usage: vantorcl_memory_session [--rows N] [--seconds S] [--rounds N]
//   --rows N     ROMs in the generated list (default 1000)
//   --seconds S  go on for S seconds of rounds (default 300)
//   --rounds N   or for N rounds, whichever ends first
//   --no-screen-reader  leave out what a screen reader asks
// Runs on the platform QT_QPA_PLATFORM names (offscreen when it is not set); under
// tests/desktop/with-desktop.sh it runs with a window manager, as a user has it.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/startup.h"
#include "bench/generated_program.h"
#include "bench/gui/bench_options.h"
#include "bench/gui/bench_process.h"
#include "tests/support/temp_dir.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/qt_message_presenter.h"

namespace vantorcl::bench
{
namespace
{

struct Options
{
    std::size_t rows = 1000;
    double seconds = 300;
    long rounds = -1;
    bool screenReader = true;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    bench::ParseBenchOptions(
        argc, argv,
        {{"--rows", [&](const char* v) { options.rows = std::strtoul(v, nullptr, 10); }},
         {"--seconds", [&](const char* v) { options.seconds = std::strtod(v, nullptr); }},
         {"--rounds", [&](const char* v) { options.rounds = std::strtol(v, nullptr, 10); }},
         {"--no-screen-reader", [&](const char*) { options.screenReader = false; }, false}},
        "[--rows N] [--seconds S] [--rounds N] [--no-screen-reader]");
    return options;
}

QWidget* TopLevel(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
        if (widget->objectName() == name && widget->isVisible())
        {
            return widget;
        }
    }
    return nullptr;
}

// Runs `open`, which shows a modal window and returns once it is closed; in between waits
// until the display server shows the window, then closes it as its close button would.
void OpenAndClose(const std::function<void()>& open)
{
    bool shown = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout,
                     [&]
                     {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal == nullptr || modal->windowHandle() == nullptr ||
                             !modal->windowHandle()->isExposed())
                         {
                             return;
                         }
                         closer.stop();
                         shown = true;
                         modal->close();
                     });
    closer.start();
    open();
    Check(shown, "the modal window was shown");
    // The closed window is destroyed once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The three data files as first loaded and as edited: the edited list is a tenth longer, its
// info file has other values, its settings another version.
class DataFiles
{
public:
    DataFiles(const std::filesystem::path& dir, std::size_t rows)
        : m_dir(dir), m_first(GenerateProgramFiles(rows, 1)),
          m_edited(GenerateProgramFiles(rows + rows / 10, 2))
    {
        WriteProgramDirectory(m_first, dir);
    }

    // The info and settings files rewritten in place, the list replaced by a rename.
    void Edit() { Put(m_edited); }
    void PutBack() { Put(m_first); }

private:
    void Put(const ProgramFiles& files)
    {
        testing::WriteFile(m_dir / "rominfo.dat", files.info);
        testing::WriteFile(m_dir / "vantorcl.ini", files.settings);
        const std::filesystem::path fresh = m_dir / "romdb.dat.new";
        testing::WriteFile(fresh, files.list);
        std::filesystem::rename(fresh, m_dir / "romdb.dat");
    }

    std::filesystem::path m_dir;
    ProgramFiles m_first;
    ProgramFiles m_edited;
};

class Session
{
public:
    Session(QWidget& main, bool screenReader)
        : m_main(main), m_screenReader(screenReader),
          m_list(main.findChild<QTreeView*>(QStringLiteral("ListView"))),
          m_search(main.findChild<QLineEdit*>(QStringLiteral("searchtext")))
    {
        Check(m_list != nullptr && m_search != nullptr, "the main window's controls");
    }

    void Round(DataFiles& files)
    {
        Hints();
        Sorts();
        Keys();
        ScreenReader();
        Boxes();
        files.Edit();
        Click("Command1");
        Hints();
        ScreenReader();
        m_search->setText(QString::fromLatin1(kSearchKeyword.data()));
        Click("Command2");
        ScreenReader();
        files.PutBack();
        Click("Command1");
        Hints();
    }

private:
    void Click(const char* button)
    {
        auto* target = m_main.findChild<QPushButton*>(QString::fromLatin1(button));
        QTest::mouseMove(target);
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // The pointer over the buttons, the search box, every visible row and the header.
    void Hints()
    {
        for (const char* name : {"Command1", "Command2"})
        {
            QTest::mouseMove(m_main.findChild<QPushButton*>(QString::fromLatin1(name)));
        }
        QTest::mouseMove(m_search);
        QWidget* rows = m_list->viewport();
        for (int y = 2; y < rows->height(); y += 7)
        {
            for (int x = 5; x < rows->width(); x += 60)
            {
                QTest::mouseMove(rows, QPoint(x, y));
            }
        }
        QHeaderView* header = m_list->header();
        for (int x = 5; x < header->width(); x += 20)
        {
            QTest::mouseMove(header->viewport(), QPoint(x, header->height() / 2));
        }
    }

    void Sorts()
    {
        QHeaderView* header = m_list->header();
        for (int section = 0; section < header->count(); ++section)
        {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                       header->height() / 2));
        }
        m_list->setFocus();
        for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5})
        {
            QTest::keyClick(m_list, key, Qt::ControlModifier);
        }
    }

    void Keys()
    {
        m_list->setFocus();
        for (int i = 0; i < 20; ++i)
        {
            QTest::keyClick(m_list, Qt::Key_Down);
        }
        for (int i = 0; i < 5; ++i)
        {
            QTest::keyClick(m_list, Qt::Key_Up, Qt::ShiftModifier);
        }
        QTest::keyClick(m_list, Qt::Key_PageDown);
        QTest::keyClick(m_list, Qt::Key_End);
        QTest::keyClick(m_list, Qt::Key_Home);
        QTest::keyClicks(m_list, QStringLiteral("lu"));
        QTest::keyClick(m_list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_list, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(m_list, Qt::Key_Tab);
        if (QWidget* next = QApplication::focusWidget())
        {
            QTest::keyClick(next, Qt::Key_Tab);
        }
        m_list->setFocus();
    }

    // What a screen reader asks of the list as the user moves and points: the cells of the
    // rows shown, their texts and places, the focused cell and the cell under the pointer.
    void ScreenReader()
    {
        if (!m_screenReader)
        {
            return;
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list);
        Check(list != nullptr, "the list's accessible interface");
        const int shown = std::min(list->childCount(), 40 * 5);
        for (int i = 0; i < shown; ++i)
        {
            if (QAccessibleInterface* cell = list->child(i))
            {
                (void)cell->text(QAccessible::Name);
                (void)cell->rect();
            }
        }
        if (QAccessibleTableInterface* table = list->tableInterface())
        {
            for (int row = 0; row < std::min(table->rowCount(), 40); ++row)
            {
                for (int column = 0; column < table->columnCount(); ++column)
                {
                    (void)table->cellAt(row, column);
                }
            }
        }
        (void)list->focusChild();
        const QRect place = list->rect();
        for (int y = place.top() + 2; y < place.bottom(); y += 9)
        {
            (void)list->childAt(place.left() + place.width() / 3, y);
        }
    }

    void Boxes()
    {
        const auto item = [this](const char* name)
        { return m_main.findChild<QAction*>(QString::fromLatin1(name)); };
        OpenAndClose([&] { item("mnuaboutpl")->trigger(); });
        OpenAndClose([&] { item("MnuAboutCL")->trigger(); });
        // OK with an empty search box says so in a message box.
        m_search->clear();
        OpenAndClose([&] { Click("Command2"); });
    }

    QWidget& m_main;
    bool m_screenReader;
    QTreeView* m_list;
    QLineEdit* m_search;
};

int Run(const Options& options)
{
    const testing::TempDir dir("vantorcl-memory-session");
    DataFiles files(dir.Path(), options.rows);
    QtMessagePresenter messages;
    FormRuntime runtime{dir.Path(), messages};
    StartProgram(runtime, 100);
    Check(QTest::qWaitFor([] { return TopLevel(QStringLiteral("Form2")) != nullptr; }, 60'000),
          "the main window shown");
    QWidget* main = TopLevel(QStringLiteral("Form2"));
    Check(QTest::qWaitForWindowExposed(main->windowHandle()), "the main window exposed");
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const long first = StatusKiB("VmRSS");
    std::printf("%zu rows on %s%s; resident after the first load %ld KiB\n", options.rows,
                qPrintable(QGuiApplication::platformName()),
                options.screenReader ? ", a screen reader asking" : "", first);
    std::fflush(stdout);
    Session session(*main, options.screenReader);
    QElapsedTimer clock;
    clock.start();
    long rounds = 0;
    long last = first;
    while (static_cast<double>(clock.elapsed()) < options.seconds * 1000 &&
           (options.rounds < 0 || rounds < options.rounds))
    {
        session.Round(files);
        ++rounds;
        last = StatusKiB("VmRSS");
        if ((rounds & (rounds - 1)) == 0)
        {
            std::printf("round %ld (%.0f s): resident %ld KiB, %lld widgets at the top, %lld "
                        "windows\n",
                        rounds, static_cast<double>(clock.elapsed()) / 1000, last,
                        static_cast<long long>(QApplication::topLevelWidgets().size()),
                        static_cast<long long>(QGuiApplication::allWindows().size()));
            std::fflush(stdout);
        }
    }
    std::printf("%ld rounds in %.0f s; resident after the first load %ld KiB, at the end %ld KiB "
                "(%+.1f %%), peak %ld KiB\n",
                rounds, static_cast<double>(clock.elapsed()) / 1000, first, last,
                100.0 * static_cast<double>(last - first) / static_cast<double>(first),
                StatusKiB("VmHWM"));
    runtime.EndProgram();
    return 0;
}

} // namespace
} // namespace vantorcl::bench

int main(int argc, char** argv)
{
    vantorcl::bench::UseOffscreenUnlessTold();
    const vantorcl::bench::Options options = vantorcl::bench::ParseOptions(argc, argv);
    QApplication app(argc, argv);
    return vantorcl::bench::Run(options);
}
