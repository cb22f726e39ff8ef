// Bad data files over the whole path, from the program's start to the filled main window:
// every row must start, show the main window with its caption and every row it can build,
// and report a list file it cannot read with the one message, once.
#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "app/startup.h"
#include "data/change_watch.h"
#include "data/rom_entry.h"
#include "list/message_presenter.h"
#include "tests/e2e/window_watch.h"
#include "tests/support/faulty_watch_kernel.h"
#include "tests/support/recording_messages.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/unload_forms.h"
#include "ui/main/form2.h"
#include "ui/main/rom_list_model.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/form_runtime.h"

namespace vantorcl
{
namespace
{

using namespace std::string_view_literals;

// File bytes: `head`, then `unit` `times` over, then `tail`; so a 50 MB file is one line of
// the table and is only made when its row runs.
struct Text
{
    Text(std::string_view head = {}, std::string_view unit = {}, std::size_t times = 0,
         std::string_view tail = {})
        : head(head), unit(unit), times(times), tail(tail)
    {
    }
    Text(const char* head) : Text(std::string_view(head)) {}

    std::string Bytes() const
    {
        std::string bytes;
        bytes.reserve(head.size() + unit.size() * times + tail.size());
        bytes += head;
        for (std::size_t i = 0; i < times; ++i)
        {
            bytes += unit;
        }
        bytes += tail;
        return bytes;
    }

    std::string_view head;
    std::string_view unit;
    std::size_t times;
    std::string_view tail;
};

// One of the three data files as a row puts it into the program directory.
struct File
{
    enum class Kind
    {
        Bytes,
        Missing,
        Directory,
        NoReadPermission, // mode 000; cannot be provoked where permissions do not bind
        LinkLoop,         // a symbolic link to itself: exists, but every open fails
        Fifo,             // no writer: an ordinary open waits for ever (POSIX only)
        LinkToDevZero,    // a device without end behind a symbolic link (POSIX only)
        Socket,           // a UNIX-domain socket's file (POSIX only)
    };

    File(Text text) : kind(Kind::Bytes), text(text) {}
    File(const char* text) : File(Text(text)) {}
    explicit File(Kind kind) : kind(kind) {}

    Kind kind;
    Text text;
};

const File kMissing{File::Kind::Missing};
const File kDirectory{File::Kind::Directory};
const File kNoReadPermission{File::Kind::NoReadPermission};
const File kLinkLoop{File::Kind::LinkLoop};
const File kFifo{File::Kind::Fifo};
const File kLinkToDevZero{File::Kind::LinkToDevZero};
const File kSocket{File::Kind::Socket};

// A row as the list must hold it: the files' bytes, unchanged.
struct Row
{
    Text romName;
    std::string_view microCode = {};
    std::string_view playabilityLevel = {};
    std::string_view relativeSpeed = {};
    std::string_view comment = {};
};

// Good files, for the rows that spoil only one of the three.
constexpr std::string_view kList =
    "Big Race 64 (U)\r\n\r\nAqua Glider (E)\r\nquiet_town (J) [!]\r\n";
constexpr std::string_view kInfo = "[BigRace64(U)]\r\nMICROCODE=PLY\r\npl=5\r\nRS=100%\r\n"
                                   "COMMENT=Fine\r\n[AquaGlider(E)]\r\nMICROCODE=PLYEX\r\npl=3\r\n";
constexpr std::string_view kSettings = "[SETTINGS]\r\nclversion=3.2\r\nfirstime=0\r\n";
const std::vector<Row> kRows = {{"Big Race 64 (U)", "PLY", "5", "100%", "Fine"},
                                {"Aqua Glider (E)", "PLYEX", "3", "", ""},
                                {"quiet_town (J) [!]"}};

// Every byte value in order: NUL, CR, LF, '[', ']', '=' and ';' among them.
std::string_view AllBytes()
{
    static const std::string bytes = []
    {
        std::string all(256, '\0');
        for (int i = 0; i < 256; ++i)
        {
            all[static_cast<std::size_t>(i)] = static_cast<char>(i);
        }
        return all;
    }();
    return bytes;
}

// How the kernel's change watch fails under the whole program's reads.
enum class WatchFault
{
    None,
    WatchesRefused,    // the user's max_user_watches reached
    DescriptorRefused, // the user's max_user_instances reached
    QueueOverflows,    // at every read of the queue
    DescriptorFails,   // at the first read of the queue
    NotLocal,          // every file on a network file system
};

struct Case
{
    const char* name;
    WatchFault watch = WatchFault::None;
    File list = Text(kList);
    File info = Text(kInfo);
    File settings = Text(kSettings);
    int messages = 0; // how often "Romdb.dat not found & Error" is shown
    std::vector<Row> rows = kRows;
    Text version = "3.2"; // the caption after its fixed text
    // What column 1 of the first row shows, as UTF-8; unchecked when empty.
    std::string_view firstShown = {};
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {.name = "list_missing", .list = kMissing, .messages = 1, .rows = {}},
        {.name = "list_empty", .list = "", .rows = {}},
        {.name = "list_a_directory", .list = kDirectory, .messages = 1, .rows = {}},
        {.name = "list_unreadable", .list = kNoReadPermission, .messages = 1, .rows = {}},
        {.name = "list_a_link_to_itself", .list = kLinkLoop, .messages = 1, .rows = {}},
        {.name = "list_a_FIFO", .list = kFifo, .messages = 1, .rows = {}},
        {.name = "list_a_link_to_dev_zero", .list = kLinkToDevZero, .messages = 1, .rows = {}},
        {.name = "list_a_socket", .list = kSocket, .messages = 1, .rows = {}},
        {.name = "list_only_CRs", .list = "\r\r\r\r\r\r", .rows = {}},
        {.name = "list_NUL_bytes",
         .list = Text("Nul\0Game (U)\r\n\0\r\n\0\0\0\r\nAqua Glider (E)"sv),
         .info = Text("[Nul\0Game(U)]\r\nMICROCODE=Z\0Z\r\npl=2\r\n"sv, {}, 0, kInfo),
         .rows = {{"Nul\0Game (U)"sv, "Z\0Z"sv, "2"},
                  {"\0"sv},
                  {"\0\0\0"sv},
                  {"Aqua Glider (E)", "PLYEX", "3"}}},
        {.name = "list_invalid_UTF8",
         .list =
             "Caf\xE9 Racer (E)\r\n\xC3\r\n\xFF\xFE\xFD\r\n\xED\xA0\x80 (J)\r\nAqua Glider (E)\r\n",
         .info = Text("[Caf\xE9Racer(E)]\r\nMICROCODE=\xC3\x28\r\n", {}, 0, kInfo),
         .rows = {{"Caf\xE9 Racer (E)", "\xC3\x28"},
                  {"\xC3"},
                  {"\xFF\xFE\xFD"},
                  {"\xED\xA0\x80 (J)"},
                  {"Aqua Glider (E)", "PLYEX", "3"}},
         .firstShown = "Caf\xC3\xA9 Racer (E)"},
        {.name = "list_one_line_of_50MB",
         .list = Text({}, "Big_Race  ", 5'000'000),
         .rows = {{Text({}, "Big_Race  ", 5'000'000)}}},
        {.name = "info_missing",
         .info = kMissing,
         .rows = {{"Big Race 64 (U)"}, {"Aqua Glider (E)"}, {"quiet_town (J) [!]"}}},
        {.name = "info_a_directory",
         .info = kDirectory,
         .rows = {{"Big Race 64 (U)"}, {"Aqua Glider (E)"}, {"quiet_town (J) [!]"}}},
        {.name = "info_a_FIFO",
         .info = kFifo,
         .rows = {{"Big Race 64 (U)"}, {"Aqua Glider (E)"}, {"quiet_town (J) [!]"}}},
        {.name = "info_a_link_to_dev_zero",
         .info = kLinkToDevZero,
         .rows = {{"Big Race 64 (U)"}, {"Aqua Glider (E)"}, {"quiet_town (J) [!]"}}},
        {.name = "info_binary_then_one_section",
         .info = Text("\x7F"
                      "ELF\x02\x01\x01\0\0\0"sv,
                      AllBytes(), 256, "\r\n[AquaGlider(E)]\r\nMICROCODE=PLYEX\r\npl=3\r\n"),
         .rows = {{"Big Race 64 (U)"}, {"Aqua Glider (E)", "PLYEX", "3"}, {"quiet_town (J) [!]"}}},
        {.name = "info_headings_without_bracket",
         .info = "[\r\n[[\r\nMICROCODE=none\r\n[BigRace64(U)\r\nMICROCODE=PLY\r\npl=5\r\n"
                 "[AquaGlider(E) junk\r\npl=3\r\n[quiet town",
         .rows = {{"Big Race 64 (U)", "PLY", "5"}, {"Aqua Glider (E)"}, {"quiet_town (J) [!]"}}},
        {.name = "info_10000_repeated_sections",
         .info = Text("[BigRace64(U)]\r\nMICROCODE=PLY\r\npl=5\r\nRS=100%\r\nCOMMENT=Fine\r\n",
                      "[BigRace64(U)]\r\nMICROCODE=Again\r\npl=0\r\nRS=1%\r\nCOMMENT=Again\r\n",
                      9'999, "[AquaGlider(E)]\r\nMICROCODE=PLYEX\r\npl=3\r\n")},
        {.name = "settings_missing", .settings = kMissing, .version = ""},
        {.name = "settings_a_FIFO", .settings = kFifo, .version = ""},
        {.name = "settings_firstime_garbage",
         .settings = "[SETTINGS]\r\nclversion=3.2\r\nfirstime=\xFF\x01garbage=[x];\r\n"},
        {.name = "settings_firstime_1_then_garbage",
         .settings = "[SETTINGS]\r\nclversion=3.2\r\nfirstime=1 garbage\r\n"},
        {.name = "settings_firstime_beyond_every_integer",
         .settings = "[SETTINGS]\r\nclversion=3.2\r\nfirstime=100000000000000000000000001\r\n"},
        {.name = "watch_max_user_watches_reached", .watch = WatchFault::WatchesRefused},
        {.name = "watch_max_user_instances_reached", .watch = WatchFault::DescriptorRefused},
        {.name = "watch_queue_overflows_at_every_read", .watch = WatchFault::QueueOverflows},
        {.name = "watch_descriptor_fails", .watch = WatchFault::DescriptorFails},
        {.name = "watch_on_a_network_file_system", .watch = WatchFault::NotLocal},
        {.name = "settings_clversion_of_5000_characters",
         .settings = Text("[SETTINGS]\r\nfirstime=0\r\nclversion=", "0123456789", 500, "\r\n"),
         .version = Text({}, "0123456789", 79, "012345678")},
    };
    return cases;
}

// How a row differs from the expected one, short enough to print for a 50 MB name.
std::string Shorten(const std::string& text)
{
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown)
    {
        return '"' + text + '"';
    }
    return '"' + text.substr(0, kShown) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

class BadInputTest : public ::testing::TestWithParam<Case>
{
protected:
    ~BadInputTest() override { testing::UnloadAll(runtime.Forms()); }

    // Puts `file` into the program directory as `name`. Empty when it is there, else why
    // the row cannot be provoked here.
    std::string Place(const char* name, const File& file)
    {
        const std::filesystem::path path = dir.Path() / name;
        switch (file.kind)
        {
        case File::Kind::Bytes:
            dir.Write(name, file.text.Bytes());
            return {};
        case File::Kind::Missing:
            return {};
        case File::Kind::Directory:
            std::filesystem::create_directory(path);
            return {};
        case File::Kind::LinkLoop:
            std::filesystem::create_symlink(name, path);
            return {};
        case File::Kind::NoReadPermission:
        {
#ifdef _WIN32
            return "Windows has no permission bits to take away";
#else
            dir.Write(name, kList);
            std::filesystem::permissions(path, std::filesystem::perms::none);
            // Root, or any process allowed past permission bits, still opens it.
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd >= 0)
            {
                ::close(fd);
                return "this process reads files whatever their permission bits (root?), so an "
                       "unreadable file cannot be made here; list_a_link_to_itself covers a list "
                       "file that cannot be opened";
            }
            return {};
#endif
        }
        case File::Kind::Fifo:
        case File::Kind::LinkToDevZero:
        case File::Kind::Socket:
#if VANTORCL_TEST_SPECIAL_FILES
            if (file.kind == File::Kind::Fifo)
            {
                testing::MakeFifo(path);
            }
            else if (file.kind == File::Kind::Socket)
            {
                testing::MakeSocket(path);
            }
            else
            {
                std::filesystem::create_symlink(testing::kEndlessDevice, path);
            }
            return {};
#else
            return "FIFOs, sockets and /dev/zero are POSIX files";
#endif
        }
        return "unknown kind of file";
    }

    testing::TempDir dir;
    testing::RecordingMessages messages;
    FormRuntime runtime{dir.Path(), messages, [] {}};
};

TEST_P(BadInputTest, StartsAndShowsEveryRowItCanBuild)
{
    const Case& c = GetParam();
    for (const auto& [name, file] :
         {std::pair{"romdb.dat", &c.list}, std::pair{"rominfo.dat", &c.info},
          std::pair{"vantorcl.ini", &c.settings}})
    {
        const std::string cannot = Place(name, *file);
        if (!cannot.empty())
        {
            GTEST_SKIP() << cannot;
        }
    }

    testing::FaultyWatchKernel kernel;
    kernel.refuseWatches = c.watch == WatchFault::WatchesRefused;
    kernel.refuseDescriptors = c.watch == WatchFault::DescriptorRefused;
    kernel.overflowEveryRead = c.watch == WatchFault::QueueOverflows;
    kernel.failReads = c.watch == WatchFault::DescriptorFails;
    if (c.watch == WatchFault::NotLocal)
    {
        kernel.fileSystemType = testing::kNfsType;
    }
    std::optional<ScopedWatchKernel> faultyWatch;
    if (c.watch != WatchFault::None)
    {
        faultyWatch.emplace(kernel);
    }

    StartProgram(runtime, 1);
    ASSERT_TRUE(QTest::qWaitFor(
        []
        {
            QWidget* main = testing::TopLevelWindow(QStringLiteral("Form2"));
            return main != nullptr && main->isVisible();
        },
        120'000))
        << "the main window never appeared";
    auto* form = qobject_cast<Form2*>(testing::TopLevelWindow(QStringLiteral("Form2")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(testing::VisibleWindows(), QStringList{QStringLiteral("Form2")});
    EXPECT_EQ(runtime.Forms().Count(), 1) << "the splash has gone";

    std::vector<std::string> expectedMessages(static_cast<std::size_t>(c.messages),
                                              std::string(kListFileErrorMessage));
    EXPECT_EQ(messages.shown, expectedMessages);

    const std::string version = c.version.Bytes();
    EXPECT_EQ(form->windowTitle().toStdString(), "Vantor compatibility List Version " + version);

    const RomListModel& model = form->Model();
    const ListModel& list = form->List();
    ASSERT_EQ(list.RowCount(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i)
    {
        SCOPED_TRACE("row " + std::to_string(i));
        const Row& want = c.rows[i];
        const RomEntry& got = list.RowAt(i);
        const std::string name = want.romName.Bytes();
        EXPECT_TRUE(got.romName == name)
            << "name " << Shorten(got.romName) << ", expected " << Shorten(name);
        EXPECT_EQ(got.microCode, want.microCode);
        EXPECT_EQ(got.playabilityLevel, want.playabilityLevel);
        EXPECT_EQ(got.relativeSpeed, want.relativeSpeed);
        EXPECT_EQ(got.comment, want.comment);
    }
    if (!c.firstShown.empty())
    {
        EXPECT_EQ(model.index(0, 0).data().toString().toStdString(), c.firstShown);
    }
    // However long a name, the list lays out only what fits a screen many times over, so
    // painting stays quick; the row itself keeps every byte.
    for (int row = 0; row < model.rowCount(); ++row)
    {
        EXPECT_LE(model.index(row, 0).data().toString().size(),
                  static_cast<qsizetype>(kMaxDisplayedBytes + 1));
    }

    // Drawing the window turns every visible cell's bytes into text on screen.
    EXPECT_FALSE(form->grab().isNull());
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.name); });

} // namespace
} // namespace vantorcl
