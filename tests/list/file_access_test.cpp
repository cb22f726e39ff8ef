// What the file system or other programs may do to the three files while the viewer reads
// them: make them read-only (an installed or a shared program directory), or, on Windows,
// hold one open without sharing it (an editor or a copy in progress).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/profile_reader.h"
#include "data/program_files.h"
#include "data/settings.h"
#include "list/full_load.h"
#include "list/keyword_search.h"
#include "list/message_presenter.h"
#include "tests/list/list_test_support.h"
#include "tests/support/held_file.h"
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
using Messages = std::vector<std::string>;

class FileAccessTest : public ::testing::Test
{
protected:
    FileAccessTest()
    {
        m_dir.Write(kListFileName, "Alpha Race (E)\r\n");
        m_dir.Write(kInfoFileName,
                    testing::InfoFileText({{"AlphaRace(E)", "PX 1", "4", "90%", "ok"}}));
        m_dir.Write(kSettingsFileName, "[SETTINGS]\r\nclversion=7.25\r\nfirstime=0\r\n");
    }

    const fs::path& Dir() const { return m_dir.Path(); }

    const RomEntry m_alpha = Entry("Alpha Race (E)", "PX 1", "4", "90%", "ok");

private:
    testing::TempDir m_dir;
};

// Read-only files (on Windows the read-only attribute, elsewhere no write permission) read
// as any other: the viewer asks for reading alone.
TEST_F(FileAccessTest, ReadOnlyFilesAreRead)
{
    for (const std::string_view name : {kListFileName, kInfoFileName, kSettingsFileName})
    {
        fs::permissions(Dir() / name,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    EXPECT_EQ(ReadListVersion(Dir()), "7.25");
    InMemoryList list;
    testing::RecordingMessages messages;
    LoadAllRoms(list, Dir(), messages);
    EXPECT_EQ(Rows(list), std::vector<RomEntry>{m_alpha});
    SearchRoms(list, Dir(), "alpha", messages);
    EXPECT_EQ(Rows(list), std::vector<RomEntry>{m_alpha});
    EXPECT_EQ(messages.shown, Messages{});
}

#if VANTORCL_TEST_HELD_FILES
// A list file another program holds without sharing cannot be read: the load and the search
// report it once, as a missing one; an info or settings file held so gives empty values.
// Once it is let go, everything reads again.
TEST_F(FileAccessTest, AFileHeldOpenWithoutSharingReadsAsMissing)
{
    {
        const testing::HeldWithoutSharing held(Dir() / kListFileName);
        InMemoryList list;
        testing::RecordingMessages messages;
        LoadAllRoms(list, Dir(), messages);
        EXPECT_EQ(list.RowCount(), 0U);
        SearchRoms(list, Dir(), "alpha", messages);
        EXPECT_EQ(list.RowCount(), 0U);
        EXPECT_EQ(messages.shown, (Messages{std::string(kListFileErrorMessage),
                                            std::string(kListFileErrorMessage)}));
    }
    {
        const testing::HeldWithoutSharing info(Dir() / kInfoFileName);
        const testing::HeldWithoutSharing settings(Dir() / kSettingsFileName);
        EXPECT_EQ(ReadListVersion(Dir()), "");
        EXPECT_EQ(ReadProfileValue("AlphaRace(E)", "pl", Dir() / kInfoFileName), "");
        InMemoryList list;
        testing::RecordingMessages messages;
        LoadAllRoms(list, Dir(), messages);
        EXPECT_EQ(Rows(list), std::vector<RomEntry>{Entry("Alpha Race (E)")});
        EXPECT_EQ(messages.shown, Messages{});
    }
    EXPECT_EQ(ReadListVersion(Dir()), "7.25");
    InMemoryList list;
    testing::RecordingMessages messages;
    LoadAllRoms(list, Dir(), messages);
    EXPECT_EQ(Rows(list), std::vector<RomEntry>{m_alpha});
}
#endif

} // namespace
} // namespace vantorcl
