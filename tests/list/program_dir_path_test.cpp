// The program directory may lie anywhere a user unpacks the program: under folders whose
// names are not ASCII, hold spaces, or (on Windows) need more than one UTF-16 unit a letter.
// Every reader of the three files must find and read them there, on every system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/program_files.h"
#include "data/settings.h"
#include "list/full_load.h"
#include "list/keyword_search.h"
#include "tests/list/list_test_support.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

namespace fs = std::filesystem;
using testing::Entry;
using testing::InMemoryList;
using testing::Rows;

TEST(ProgramDirPathTest, EveryReaderWorksInADirectoryWhosePathIsNotAscii)
{
    // Relative to a temporary folder; written as UTF-8 (char8_t), which a path turns into
    // the system's own encoding (UTF-16 on Windows).
    const std::vector<fs::path> places = {
        fs::path(u8"Spiele") / u8"Überprüfung", fs::path(u8"ゲーム") / u8"一覧",
        fs::path(u8"Jeux vidéo; copie (2)"),
        fs::path(u8"\U0001F3AE games"), // beyond the Basic Multilingual Plane
    };
    for (const fs::path& place : places)
    {
        SCOPED_TRACE(reinterpret_cast<const char*>(place.u8string().c_str()));
        const testing::TempDir temp;
        const fs::path dir = temp.Path() / place;
        fs::create_directories(dir);
        const auto write = [&](const fs::path& name, const std::string& bytes)
        { testing::WriteFile(dir / name, bytes); };
        write(kListFileName, "Alpha Race (E)\r\nBeta Golf (U)\r\n");
        write(kInfoFileName, testing::InfoFileText({{"AlphaRace(E)", "PX 1", "4", "90%", "ok"},
                                                    {"BetaGolf(U)", "PX 2", "2", "40%", "slow"}}));
        write(kSettingsFileName, "[SETTINGS]\r\nclversion=7.25\r\nfirstime=0\r\n");

        EXPECT_EQ(ListFilePath(dir), dir / kListFileName);
        EXPECT_EQ(ReadListVersion(dir), "7.25");
        EXPECT_TRUE(ShouldFillListAtOpening(dir));

        InMemoryList list;
        testing::RecordingMessages messages;
        LoadAllRoms(list, dir, messages);
        EXPECT_EQ(Rows(list), (std::vector<RomEntry>{
                                  Entry("Alpha Race (E)", "PX 1", "4", "90%", "ok"),
                                  Entry("Beta Golf (U)", "PX 2", "2", "40%", "slow"),
                              }));
        SearchRoms(list, dir, "golf", messages);
        EXPECT_EQ(Rows(list),
                  (std::vector<RomEntry>{Entry("Beta Golf (U)", "PX 2", "2", "40%", "slow")}));
        EXPECT_TRUE(messages.shown.empty());
    }
}

} // namespace
} // namespace vantorcl
