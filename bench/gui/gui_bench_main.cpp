// The main window's speed with a large list, measured on the real Form2 offscreen: from the
// start of the load until the filled window has been painted, a header click until the
// re-sorted list has been painted, a search and Show All likewise; and Ctrl+C on every row
// selected, until the rows are on the clipboard. Every other figure counts from
// the user's action (or the start of the load) to the end of the first paint of the list
// that follows it, so model resets, layout and drawing are all inside.
//
// Usage: vantorcl_gui_bench [--rows N] [--repeat N] [--load-only [--dir D]] [--write-dir D]
//   --rows N       ROMs in the generated list (default 100000)
//   --repeat N     rounds, each on a fresh copy of the files (default 7)
//   --load-only    one load and its first paint, and the resident memory they take
//   --dir D        with --load-only: load the program directory D instead of generating one,
//                  so that a heap profiler sees nothing but the program
//   --write-dir D  write the generated files into D and end
//   --nul-list B   with --write-dir: the list file one line of B NUL bytes instead (sparse)
//   --nul-settings B  with --write-dir: the settings file B NUL bytes instead (sparse)
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/generated_program.h"
#include "bench/gui/bench_options.h"
#include "bench/gui/bench_process.h"
#include "data/program_files.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"
#include "ui/main/form2.h"
#include "ui/main/rom_list_model.h"
#include "ui/runtime/form_runtime.h"

namespace vantorcl::bench
{
namespace
{

// Notes each paint of the list's rows as it is delivered; the paint has ended once control
// is back in the loop that delivered it.
class PaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
        {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Options
{
    std::size_t rows = 100'000;
    int repeat = 7;
    bool loadOnly = false;
    std::string dir;                // --dir: load this program directory instead of a generated one
    std::string writeDir;           // --write-dir: only write the generated files there
    std::uintmax_t nulList = 0;     // --nul-list: that many NUL bytes in place of the list
    std::uintmax_t nulSettings = 0; // --nul-settings: that many in place of the settings
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    bench::ParseBenchOptions(
        argc, argv,
        {{"--rows", [&](const char* v) { options.rows = std::strtoul(v, nullptr, 10); }},
         {"--repeat", [&](const char* v) { options.repeat = std::max(1, std::atoi(v)); }},
         {"--load-only", [&](const char*) { options.loadOnly = true; }, false},
         {"--dir", [&](const char* v) { options.dir = v; }},
         {"--write-dir", [&](const char* v) { options.writeDir = v; }},
         {"--nul-list", [&](const char* v) { options.nulList = std::strtoull(v, nullptr, 10); }},
         {"--nul-settings",
          [&](const char* v) { options.nulSettings = std::strtoull(v, nullptr, 10); }}},
        "[--rows N] [--repeat N] [--load-only [--dir D]] "
        "[--write-dir D [--nul-list B] [--nul-settings B]]");
    return options;
}

// Lowers the peak resident size the kernel keeps for this process to its present size, so
// that what came before (generating the files) does not count.
void ResetPeakResident()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w"))
    {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// One main window on one program directory, and the clock for what is done to it.
class Round
{
public:
    explicit Round(const ProgramFiles& files)
        : m_scratch(std::make_unique<testing::TempDir>("vantorcl-gui-bench"))
    {
        // A fresh directory every round: its info file is new to the reader, as at a start.
        WriteProgramDirectory(files, m_scratch->Path());
        m_runtime = std::make_unique<FormRuntime>(m_scratch->Path(), m_messages, [] {});
    }

    explicit Round(const std::filesystem::path& dir)
        : m_runtime(std::make_unique<FormRuntime>(dir, m_messages, [] {}))
    {
    }

    ~Round()
    {
        delete m_form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // Milliseconds from the start of the load (constructing the window runs it) until the
    // shown window's list has been painted.
    double Load()
    {
        QElapsedTimer clock;
        clock.start();
        m_form = new Form2(*m_runtime);
        m_openingMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        m_list = m_form->findChild<QTreeView*>(QStringLiteral("ListView"));
        m_list->viewport()->installEventFilter(&m_paints);
        m_paints.painted = false;
        m_form->show();
        WaitForPaint();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    // Milliseconds from `action` until the list has been painted after it.
    double Measure(const std::function<void()>& action)
    {
        QCoreApplication::processEvents();
        m_paints.painted = false;
        QElapsedTimer clock;
        clock.start();
        action();
        WaitForPaint();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    void ClickHeader(int section)
    {
        QHeaderView* header = m_list->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                   header->height() / 2));
    }

    // Milliseconds that `action` takes, with no paint to wait for (a copy draws nothing).
    static double Time(const std::function<void()>& action)
    {
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        action();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    // A key pressed in the list, as the user presses it there.
    void ListKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        m_list->setFocus();
        QTest::keyClick(m_list, key, modifiers);
    }

    void Click(const char* button)
    {
        QTest::mouseClick(m_form->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

    void SetSearchText(const QString& text)
    {
        m_form->findChild<QLineEdit*>(QStringLiteral("searchtext"))->setText(text);
    }

    // Of the last Load(): the opening alone (caption and full load), before the show.
    double OpeningMs() const { return m_openingMs; }

    std::size_t Rows() const { return m_form->List().RowCount(); }
    std::size_t Messages() const { return m_messages.shown.size(); }

private:
    void WaitForPaint()
    {
        QElapsedTimer limit;
        limit.start();
        while (!m_paints.painted && limit.elapsed() < 60'000)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (!m_paints.painted)
        {
            std::fprintf(stderr, "the list was never painted\n");
            std::exit(1);
        }
    }

    std::unique_ptr<testing::TempDir> m_scratch;
    testing::RecordingMessages m_messages;
    std::unique_ptr<FormRuntime> m_runtime;
    Form2* m_form = nullptr;
    QTreeView* m_list = nullptr;
    PaintWatch m_paints;
    double m_openingMs = 0;
};

struct Measurement
{
    std::string name;
    double targetMs; // 0: none
    std::vector<double> ms;
};

// One load and its first paint, with the memory it takes. Without `dir` the files are
// generated first and their bytes dropped before the load.
int RunLoadOnly(std::size_t rowCount, const std::string& dir)
{
    std::unique_ptr<Round> round;
    if (dir.empty())
    {
        const ProgramFiles files =
            GenerateProgramFiles(rowCount, static_cast<std::uint32_t>(rowCount));
        round = std::make_unique<Round>(files);
    }
    else
    {
        round = std::make_unique<Round>(std::filesystem::path(dir));
    }
    ResetPeakResident();
    const long residentBefore = StatusKiB("VmRSS");
    const double ms = round->Load();
    Check(round->Messages() == 0, "no message");
    std::printf("rows %zu\n", round->Rows());
    std::printf("load until painted %.1f ms (opening %.1f ms)\n", ms, round->OpeningMs());
    std::printf("resident before the load %ld KiB; peak from then until painted %ld KiB; "
                "resident with the window open %ld KiB\n",
                residentBefore, StatusKiB("VmHWM"), StatusKiB("VmRSS"));
    return 0;
}

// `file` made `bytes` NUL bytes long, as a hole the file system need not store: one line
// longer than any real list has.
void WriteNulFile(const std::filesystem::path& file, std::uintmax_t bytes)
{
    std::filesystem::resize_file(file, 0);
    std::filesystem::resize_file(file, bytes);
}

int WriteDir(const Options& options)
{
    const std::string& dir = options.writeDir;
    std::filesystem::create_directories(dir);
    const ProgramFiles files =
        GenerateProgramFiles(options.rows, static_cast<std::uint32_t>(options.rows));
    WriteProgramDirectory(files, dir);
    if (options.nulList > 0)
    {
        WriteNulFile(std::filesystem::path(dir) / kListFileName, options.nulList);
    }
    if (options.nulSettings > 0)
    {
        WriteNulFile(std::filesystem::path(dir) / kSettingsFileName, options.nulSettings);
    }
    std::printf("wrote %zu rows to %s (list file %ju bytes, info file %zu bytes, settings file "
                "%ju bytes)\n",
                files.rows, dir.c_str(),
                static_cast<std::uintmax_t>(
                    std::filesystem::file_size(std::filesystem::path(dir) / kListFileName)),
                files.info.size(),
                static_cast<std::uintmax_t>(
                    std::filesystem::file_size(std::filesystem::path(dir) / kSettingsFileName)));
    return 0;
}

int RunAll(const ProgramFiles& files, int repeat)
{
    const QString keyword =
        QString::fromLatin1(kSearchKeyword.data(), static_cast<qsizetype>(kSearchKeyword.size()));
    std::vector<Measurement> table = {
        {"load until painted", 1500, {}},
        {"  of which the opening (full load)", 0, {}},
        {"  of which show until painted", 0, {}},
        {"Show All, unsorted", 1500, {}},
        {"header click RomName (first sort)", 300, {}},
        {"header click RomName (flip)", 300, {}},
        {"header click Playability Level", 300, {}},
        {"header click Comment", 300, {}},
        {"search ~10 % (sorted)", 500, {}},
        {"Show All, sorted", 1500, {}},
        {"Ctrl+C, every row selected (sorted)", 500, {}},
        {"search ~10 % (unsorted)", 500, {}},
    };
    for (int r = 0; r < repeat; ++r)
    {
        Round round(files);
        std::size_t m = 0;
        const double load = round.Load();
        table[m++].ms.push_back(load);
        table[m++].ms.push_back(round.OpeningMs());
        table[m++].ms.push_back(load - round.OpeningMs());
        Check(round.Rows() == files.rows, "every row after the load");
        table[m++].ms.push_back(round.Measure([&] { round.Click("Command1"); }));
        Check(round.Rows() == files.rows, "every row after Show All");
        for (const int section : {0, 0, 2, 4})
        {
            table[m++].ms.push_back(round.Measure([&] { round.ClickHeader(section); }));
        }
        round.SetSearchText(keyword);
        table[m++].ms.push_back(round.Measure([&] { round.Click("Command2"); }));
        Check(round.Rows() == files.keywordMatches, "the matches after the search");
        table[m++].ms.push_back(round.Measure([&] { round.Click("Command1"); }));
        Check(round.Rows() == files.rows, "every row after Show All");
        round.Measure([&] { round.ListKey(Qt::Key_A, Qt::ControlModifier); });
        table[m++].ms.push_back(
            Round::Time([&] { round.ListKey(Qt::Key_C, Qt::ControlModifier); }));
        Check(static_cast<std::size_t>(
                  QGuiApplication::clipboard()->text().count(QLatin1Char('\n'))) == files.rows,
              "a line per row on the clipboard");
        Check(round.Messages() == 0, "no message");

        // The same search on a list in file order: a fresh window, its load not timed.
        Round unsorted(files);
        unsorted.Load();
        unsorted.SetSearchText(keyword);
        table[m++].ms.push_back(unsorted.Measure([&] { unsorted.Click("Command2"); }));
        Check(unsorted.Rows() == files.keywordMatches, "the matches after the search");
    }

    std::printf("%zu rows, %zu matching \"%s\"; %d rounds, each on a fresh copy of the files\n",
                files.rows, files.keywordMatches, kSearchKeyword.data(), repeat);
    std::printf("%-36s %9s %9s %9s %9s %9s  %s\n", "measurement (ms)", "first", "min", "median",
                "max", "target", "");
    for (Measurement& row : table)
    {
        const double first = row.ms.front();
        std::vector<double> sorted = row.ms;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        std::printf("%-36s %9.1f %9.1f %9.1f %9.1f", row.name.c_str(), first, sorted.front(),
                    median, sorted.back());
        if (row.targetMs > 0)
        {
            std::printf(" %9.0f  %s", row.targetMs,
                        sorted.back() <= row.targetMs ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    return 0;
}

} // namespace
} // namespace vantorcl::bench

int main(int argc, char** argv)
{
    vantorcl::bench::UseOffscreenUnlessTold();
    const vantorcl::bench::Options options = vantorcl::bench::ParseOptions(argc, argv);
    if (!options.writeDir.empty())
    {
        return vantorcl::bench::WriteDir(options);
    }
    QApplication app(argc, argv);
    if (options.loadOnly)
    {
        return vantorcl::bench::RunLoadOnly(options.rows, options.dir);
    }
    const vantorcl::bench::ProgramFiles files = vantorcl::bench::GenerateProgramFiles(
        options.rows, static_cast<std::uint32_t>(options.rows));
    return vantorcl::bench::RunAll(files, options.repeat);
}
