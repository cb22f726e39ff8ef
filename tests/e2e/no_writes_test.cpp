// The program only reads its files. The whole run (start-up, Show All, a search, header
// clicks, a hint, a copy of every row, the About box, the legend, closing) goes over a
// read-only program directory, and the proof is what the kernel shows, not the permission
// bits (which do not bind root): the directory and its files are byte for byte and stamp for
// stamp as before, every descriptor the process ever holds on them is read-only and gone
// when a command ends, and no lock of any kind is ever taken on them.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iomanip>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// What the kernel shows comes from /proc, open file description locks and device numbers,
// which only Linux has.
#ifdef __linux__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "app/startup.h"
#include "tests/e2e/window_watch.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/unload_forms.h"
#include "ui/main/form2.h"
#include "ui/main/rom_list_model.h"
#include "ui/runtime/form_runtime.h"

namespace vantorcl
{
namespace
{

#ifdef __linux__

namespace fs = std::filesystem;

constexpr const char* kDataFiles[] = {"romdb.dat", "rominfo.dat", "vantorcl.ini"};
constexpr int kRoms = 5000;

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the kernel keeps of one directory entry. The access time is left out: reading may
// move it, and reading is allowed.
struct EntryState
{
    ino_t inode = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    std::string content; // a file's bytes, a link's target

    bool operator==(const EntryState& other) const
    {
        return inode == other.inode && mode == other.mode && links == other.links &&
               size == other.size && mtime.tv_sec == other.mtime.tv_sec &&
               mtime.tv_nsec == other.mtime.tv_nsec && ctime.tv_sec == other.ctime.tv_sec &&
               ctime.tv_nsec == other.ctime.tv_nsec && content == other.content;
    }
};

using DirectoryState = std::map<std::string, EntryState>;

EntryState StateOf(const fs::path& path)
{
    struct stat info
    {
    };
    EntryState state;
    if (::lstat(path.c_str(), &info) != 0)
    {
        return state;
    }
    state = {info.st_ino, info.st_mode, info.st_nlink, info.st_size, info.st_mtim, info.st_ctim,
             {}};
    if (S_ISREG(info.st_mode))
    {
        state.content = FileBytes(path);
    }
    else if (S_ISLNK(info.st_mode))
    {
        state.content = fs::read_symlink(path).string();
    }
    return state;
}

// The directory itself (as ".") and every entry in it.
DirectoryState Snapshot(const fs::path& dir)
{
    DirectoryState state{{".", StateOf(dir)}};
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    {
        state[entry.path().filename().string()] = StateOf(entry.path());
    }
    return state;
}

// Every way `after` differs from `before`, one line each; empty when they are the same.
std::string Differences(const DirectoryState& before, const DirectoryState& after)
{
    std::string text;
    for (const auto& [name, state] : before)
    {
        const auto found = after.find(name);
        if (found == after.end())
        {
            text += "removed: " + name + "\n";
        }
        else if (!(found->second == state))
        {
            text += "changed: " + name + "\n";
        }
    }
    for (const auto& [name, state] : after)
    {
        if (!before.contains(name))
        {
            text += "created: " + name + "\n";
        }
    }
    return text;
}

// Where each descriptor of this process points, by number.
std::map<int, fs::path> OpenDescriptors()
{
    std::map<int, fs::path> open;
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc/self/fd", error);
         !error && it != fs::directory_iterator(); it.increment(error))
    {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        if (!linkError)
        {
            open[std::stoi(it->path().filename().string())] = target;
        }
    }
    return open;
}

// The access mode a descriptor was opened with (O_RDONLY, O_WRONLY, O_RDWR), or -1 when
// it has gone meanwhile.
int AccessMode(int fd)
{
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    std::string field;
    while (info >> field)
    {
        if (field == "flags:")
        {
            std::string octal;
            info >> octal;
            return static_cast<int>(std::stoul(octal, nullptr, 8)) & O_ACCMODE;
        }
    }
    return -1;
}

// Lines of the kernel's table of every lock on the system (POSIX, open-file-description,
// flock, leases) that lie on one of `files`.
std::vector<std::string> LocksOn(const std::vector<fs::path>& files)
{
    std::set<std::string> ids;
    for (const fs::path& file : files)
    {
        struct stat info
        {
        };
        if (::stat(file.c_str(), &info) == 0)
        {
            std::ostringstream id;
            id << std::hex << std::setfill('0') << std::setw(2) << major(info.st_dev) << ':'
               << std::setw(2) << minor(info.st_dev) << ':' << std::dec << info.st_ino;
            ids.insert(id.str());
        }
    }
    std::vector<std::string> found;
    std::ifstream table("/proc/locks");
    std::string line;
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string field;
        while (fields >> field)
        {
            if (ids.contains(field))
            {
                found.push_back(line);
            }
        }
    }
    return found;
}

// Watches, from a thread of its own and for as long as it lives, every descriptor this
// process holds on anything in the program directory and every lock on the data files.
// What it may not see: a descriptor opened for writing, a file other than the three, any
// lock. Sample() takes one look at once, so the test can prove the watch sees what it must.
class DirectoryWatch final
{
public:
    explicit DirectoryWatch(const fs::path& dir) : m_dir(fs::canonical(dir))
    {
        for (const char* name : kDataFiles)
        {
            m_files.push_back(m_dir / name);
        }
    }

    ~DirectoryWatch() { Stop(); }

    void Start()
    {
        m_thread = std::thread(
            [this]
            {
                while (!m_stop.load())
                {
                    Sample();
                }
            });
    }

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
        {
            m_thread.join();
        }
    }

    void Sample()
    {
        for (const auto& [fd, target] : OpenDescriptors())
        {
            if (target.parent_path() != m_dir)
            {
                continue;
            }
            const int mode = AccessMode(fd);
            std::error_code error;
            // The number may have been closed and reused between the two looks.
            if (mode < 0 ||
                fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error) != target)
            {
                continue;
            }
            std::lock_guard lock(m_mutex);
            ++m_seenOpen[target.filename().string()];
            if (std::find(m_files.begin(), m_files.end(), target) == m_files.end())
            {
                m_faults.insert("opened " + target.filename().string());
            }
            if (mode != O_RDONLY)
            {
                m_faults.insert("opened for writing: " + target.filename().string());
            }
        }
        for (const std::string& line : LocksOn(m_files))
        {
            std::lock_guard lock(m_mutex);
            m_faults.insert("locked: " + line);
        }
        ++m_samples;
    }

    std::set<std::string> TakeFaults()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_faults, {});
    }

    void ForgetSeen()
    {
        std::lock_guard lock(m_mutex);
        m_seenOpen.clear();
    }

    std::map<std::string, int> SeenOpen()
    {
        std::lock_guard lock(m_mutex);
        return m_seenOpen;
    }

    long Samples() const { return m_samples.load(); }
    const std::vector<fs::path>& Files() const { return m_files; }

private:
    fs::path m_dir;
    std::vector<fs::path> m_files;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_samples{0};
    std::mutex m_mutex;
    std::set<std::string> m_faults;
    std::map<std::string, int> m_seenOpen;
};

// Whether this process can see a lock on `file` that another owner holds: asks for the
// whole file as a write lock without taking it, which every existing lock (record or
// open-file-description, shared or exclusive) refuses.
bool RecordLockHeld(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    struct flock probe
    {
    };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

class NoWritesTest : public ::testing::Test
{
protected:
    NoWritesTest()
    {
        std::string list;
        std::string info;
        for (int i = 0; i < kRoms; ++i)
        {
            const std::string number = std::to_string(10000 + i);
            list += (i % 2 == 0 ? "Big Race " : "Aqua_Glider ") + number + " (U)\r\n";
            info += "[" + std::string(i % 2 == 0 ? "BigRace" : "AquaGlider") + number +
                    "(U)]\r\nMICROCODE=PLYEX\r\npl=" + std::to_string(i % 6) +
                    "\r\nRS=90%\r\nCOMMENT=Runs\r\n";
        }
        dir.Write("romdb.dat", list);
        dir.Write("rominfo.dat", info);
        dir.Write("vantorcl.ini",
                  "[SETTINGS]\r\nclversion=3.2\r\nfirstime=0\r\ntotalroms=5000\r\n");
    }

    ~NoWritesTest() override { testing::UnloadAll(runtime.Forms()); }

    void MakeReadOnly()
    {
        for (const char* name : kDataFiles)
        {
            fs::permissions(dir.Path() / name,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    }

    // Nothing of the program directory is open, and no lock lies on its files.
    void ExpectNothingHeld(DirectoryWatch& watch)
    {
        for (const auto& [fd, target] : OpenDescriptors())
        {
            EXPECT_NE(target.parent_path(), fs::canonical(dir.Path()))
                << "descriptor " << fd << " still open on " << target;
        }
        for (const fs::path& file : watch.Files())
        {
            EXPECT_FALSE(RecordLockHeld(file)) << file;
        }
        EXPECT_EQ(LocksOn(watch.Files()), std::vector<std::string>{});
    }

    static Form2* MainWindow()
    {
        return qobject_cast<Form2*>(testing::TopLevelWindow(QStringLiteral("Form2")));
    }

    // Runs `trigger`, which opens a modal window; once that window is up, `close` closes it
    // through its own controls.
    static QString OpenModal(const std::function<void()>& trigger,
                             const std::function<void(QWidget&)>& close)
    {
        QString opened;
        QTimer::singleShot(0,
                           [&]
                           {
                               if (QWidget* modal = QApplication::activeModalWidget())
                               {
                                   opened = modal->objectName();
                                   close(*modal);
                               }
                           });
        trigger();
        return opened;
    }

    testing::TempDir dir;
    testing::RecordingMessages messages;
    int ends = 0;
    FormRuntime runtime{dir.Path(), messages, [this] { ++ends; }};
};

TEST_F(NoWritesTest, TheWholeRunLeavesTheProgramDirectoryAsItWasAndHoldsNothingInIt)
{
    DirectoryWatch watch(dir.Path());

    // First prove that the watch sees what it is there to see.
    {
        const fs::path list = dir.Path() / "romdb.dat";
        const int writer = ::open(list.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::flock(writer, LOCK_SH), 0);
        const int reader = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock record
        {
        };
        record.l_type = F_RDLCK;
        record.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(reader, F_SETLK, &record), 0);
        watch.Sample();
        EXPECT_TRUE(RecordLockHeld(list)) << "a lock of this very process must show";
        ::close(reader);
        ::close(writer);
        const std::set<std::string> faults = watch.TakeFaults();
        EXPECT_TRUE(faults.contains("opened for writing: romdb.dat"));
        EXPECT_EQ(std::count_if(faults.begin(), faults.end(),
                                [](const std::string& f) { return f.starts_with("locked: "); }),
                  2)
            << "the flock and the record lock";
        watch.ForgetSeen();
    }

    MakeReadOnly();
    const DirectoryState before = Snapshot(dir.Path());
    ASSERT_EQ(before.size(), 4u);
    watch.Start();

    StartProgram(runtime, 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return MainWindow() != nullptr && MainWindow()->isVisible(); },
                                60'000));
    Form2& form = *MainWindow();
    auto* list = form.findChild<QTreeView*>(QStringLiteral("ListView"));
    auto* search = form.findChild<QLineEdit*>(QStringLiteral("searchtext"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(form.List().RowCount(), static_cast<std::size_t>(kRoms));
    ExpectNothingHeld(watch);

    const auto button = [&form](const char* name)
    { return form.findChild<QPushButton*>(QString::fromLatin1(name)); };
    const auto clickHeader = [list](int section)
    {
        QHeaderView* header = list->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                   header->height() / 2));
    };
    const auto item = [&form](const char* name)
    { return form.findChild<QAction*>(QString::fromLatin1(name)); };

    struct Command
    {
        const char* name;
        std::function<void()> run;
        std::size_t rows; // the list's rows after it
    };
    const std::vector<Command> commands = {
        {"Show All", [&] { QTest::mouseClick(button("Command1"), Qt::LeftButton); }, kRoms},
        {"search",
         [&]
         {
             QTest::keyClicks(search, "aqua");
             QTest::mouseClick(button("Command2"), Qt::LeftButton);
         },
         kRoms / 2},
        {"sort by name", [&] { clickHeader(0); }, kRoms / 2},
        {"sort by level, twice",
         [&]
         {
             clickHeader(2);
             clickHeader(2);
         },
         kRoms / 2},
        {"Show All, sorted", [&] { QTest::mouseClick(button("Command1"), Qt::LeftButton); }, kRoms},
        {"hint over the list",
         [&]
         {
             QTest::mouseMove(list->viewport(), QPoint(20, 10));
             EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("panel1"))->text(),
                       "Rom Database List version 3.2");
         },
         kRoms},
        {"sort by Ctrl+3, select all, copy",
         [&]
         {
             list->setFocus();
             QTest::keyClick(list, Qt::Key_3, Qt::ControlModifier);
             QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
             EXPECT_EQ(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), kRoms);
         },
         kRoms},
        {"About box",
         [&]
         {
             EXPECT_EQ(OpenModal([&] { item("MnuAboutCL")->trigger(); },
                                 [](QWidget& box) {
                                     QTest::mouseClick(
                                         box.findChild<QPushButton*>(QStringLiteral("cmdOK")),
                                         Qt::LeftButton);
                                 }),
                       "frmAbout");
         },
         kRoms},
        {"legend",
         [&]
         {
             EXPECT_EQ(OpenModal([&] { item("mnuaboutpl")->trigger(); },
                                 [](QWidget& legend) { legend.close(); }),
                       "Form3");
         },
         kRoms},
    };
    for (const Command& command : commands)
    {
        SCOPED_TRACE(command.name);
        command.run();
        EXPECT_EQ(form.List().RowCount(), command.rows);
        EXPECT_EQ(runtime.Forms().Count(), 1);
        ExpectNothingHeld(watch);
    }
    EXPECT_TRUE(messages.shown.empty());

    form.close();
    EXPECT_EQ(ends, 1) << "closing the main window ends the program";
    testing::DeleteUnloaded();
    EXPECT_EQ(MainWindow(), nullptr);
    watch.Stop();
    ExpectNothingHeld(watch);

    EXPECT_EQ(Differences(before, Snapshot(dir.Path())), "");
    EXPECT_EQ(watch.TakeFaults(), std::set<std::string>{});
    EXPECT_GT(watch.Samples(), 0);
    // How often the watch caught a data file open: shows it looked while the files were read.
    for (const auto& [name, times] : watch.SeenOpen())
    {
        RecordProperty("seen_open_" + name, times);
    }
}

#else

TEST(NoWritesTest, TheWholeRunLeavesTheProgramDirectoryAsItWasAndHoldsNothingInIt)
{
    GTEST_SKIP() << "reads the process's descriptors and locks from /proc, which only Linux has";
}

#endif

} // namespace
} // namespace vantorcl
