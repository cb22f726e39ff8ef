#pragma once

// The keyword search on a list, for every list: instantiated for the in-memory list and for
// the Qt model over its view (see list_contract_tests.h for what a list under test gives).

#include "list/keyword_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list/full_load.h"
#include "tests/list/list_test_support.h"
#include "tests/support/recording_messages.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::testing
{

using namespace std::string_literals;
using Messages = std::vector<std::string>;
using NameList = std::vector<std::string>;

template <typename ListUnderTest> class KeywordSearchTest : public ::testing::Test
{
protected:
    void WriteList(const std::string& bytes) { m_dir.Write("romdb.dat", bytes); }
    void Search(std::string_view keyword) { SearchRoms(m_list, m_dir.Path(), keyword, m_messages); }

    testing::TempDir m_dir;
    testing::RecordingMessages m_messages;
    ListUnderTest m_under;
    // Refers into m_under, so it must stay below it in the class; the initialisation order follows
    // the declarations.
    ListModel& m_list = m_under.List();
};

TYPED_TEST_SUITE_P(KeywordSearchTest);

TYPED_TEST_P(KeywordSearchTest, FindsLinesContainingTheKeywordWithAsciiCaseFolded)
{
    // "\xE9" before a blank and "\xC9" at the end of a line are not valid UTF-8, so those two
    // lines are read as Windows-1252, as é and É.
    this->WriteList("Super Racer\r\nSUPER SMASH\r\nsuper_kart\r\nHyperion\r\n  Super  \r\n"
                    "Super Racer\r\n\r\nCaf\xE9 Racer\r\nCAF\xC9\r\nx\0super\r\nabc"s);
    struct Case
    {
        const char* name;
        std::string keyword;
        NameList rows;
    };
    // Blanks and underscores count as typed; they are not left out as in the section lookup. The
    // two 8-bit cases give the same rows, since é and É fold to one letter whichever of them is
    // typed.
    const Case cases[] = {
        {"lower case finds every case, rows keep theirs",
         "super",
         {"Super Racer", "SUPER SMASH", "super_kart", "  Super  ", "Super Racer", "x\0super"s}},
        {"mixed case", "sUpEr R", {"Super Racer", "Super Racer"}},
        {"part of a word",
         "PER",
         {"Super Racer", "SUPER SMASH", "super_kart", "Hyperion", "  Super  ", "Super Racer",
          "x\0super"s}},
        {"underscore counts", "r_k", {"super_kart"}},
        {"space counts", "r k", {}},
        {"leading blanks count", "  super", {"  Super  "}},
        {"trailing blank counts",
         "super ",
         {"Super Racer", "SUPER SMASH", "  Super  ", "Super Racer"}},
        {"blanks only", "  ", {"  Super  "}},
        {"longer than every line", "Super Racer Deluxe Edition", {}},
        {"whole line", "abc", {"abc"}},
        {"an 8-bit letter folds as the letter it shows", "caf\xE9", {"Caf\xE9 Racer", "CAF\xC9"}},
        {"an 8-bit capital finds its small letter too", "caf\xC9", {"Caf\xE9 Racer", "CAF\xC9"}},
        {"NUL byte in the keyword", "x\0S"s, {"x\0super"s}},
        {"no match", "zelda", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->Search(c.keyword);
        EXPECT_EQ(Names(this->m_list), c.rows);
        EXPECT_TRUE(this->m_messages.shown.empty());
    }
}

// One table of list files in UTF-8, in Windows-1252 and in both at once: a keyword finds the
// names that hold it as the list shows them, letter case disregarded wherever Unicode gives a
// letter a simple case folding. The rows keep their own bytes. Keywords are typed text, in
// UTF-8; "\x.." bytes are Windows-1252.
TYPED_TEST_P(KeywordSearchTest, FindsNamesAsShownInEitherEncodingWithUnicodeLetterCaseFolded)
{
    // `list` is the whole file as bytes and may mix encodings; `rows` holds the names as they
    // stand in the file, so a match in another letter case or encoding must not change them.
    struct Case
    {
        const char* name;
        std::string list;
        std::string keyword;
        NameList rows;
    };
    const std::string creme = Utf8(u8"Crème Derby (E)");
    // A hex escape runs on as long as hex digits follow, so it matters that the next letter is T
    // here and t below; a letter from A to F would be taken into the escape. 0xC9 starts a
    // two-byte UTF-8 sequence, and T cannot continue one, so the line is read as Windows-1252.
    const std::string upperEtoile1252 = "\xC9TOILE (F)"; // ÉTOILE
    const std::string lowerEtoile1252 = "\xE9toile (F)"; // étoile
    // The same É in UTF-8 is two bytes, 0xC3 0x89. Together with the string above it gives a file
    // in which the encoding has to be settled line by line.
    const std::string etoileUtf8 = Utf8(u8"Étoile Bleue (F)");
    // Shared by two cases that must give opposite rows. Simple folding maps one letter to one
    // letter: "STRASSE" finds only the ss name, and the capital ẞ folds to ß and finds only the
    // other.
    const std::string sharpS = Utf8(u8"Straße Derby\r\nStrasse Derby\r\n");
    // Accents are not folded away: "crème" does not find "Creme". Letters with distant codes still
    // meet: Windows-1252 0x9F is Ÿ (U+0178) and 0xFF is ÿ (U+00FF), and the kelvin sign U+212A
    // folds to k. In "Caf\xC3(\xC3\xA9" the first 0xC3 is followed by "(", which makes the whole
    // line Windows-1252, so its last two bytes read as Ã©; the same two bytes in the valid line
    // below it read as é and do not match.
    const Case cases[] = {
        {"utf-8 name, keyword typed in lower case",
         creme + "\r\nCreme Derby (U)\r\n",
         Utf8(u8"crème"),
         {creme}},
        {"utf-8 name, keyword typed in upper case",
         creme + "\r\nCreme Derby (U)\r\n",
         Utf8(u8"CRÈME"),
         {creme}},
        {"windows-1252 names in either case, keyword typed in lower case",
         upperEtoile1252 + "\r\n" + lowerEtoile1252 + "\r\nEtoile (F)\r\n",
         Utf8(u8"étoile"),
         {upperEtoile1252, lowerEtoile1252}},
        {"one file of both encodings, keyword typed in upper case",
         upperEtoile1252 + "\r\n" + etoileUtf8 + "\r\nEtoile (F)\r\n",
         Utf8(u8"ÉTOILE"),
         {upperEtoile1252, etoileUtf8}},
        {"an ascii keyword in names with other letters",
         creme + "\r\n" + upperEtoile1252 + "\r\nPlain Race (U)\r\n",
         "DERBY",
         {creme}},
        {"ascii names and keyword",
         "Plain Race (U)\r\nPLAIN_RACE\r\nRac (U)\r\n",
         "race",
         {"Plain Race (U)", "PLAIN_RACE"}},
        {"windows-1252 S caron and s caron, from its high block",
         "\x8Akoda Cup\r\n\x9Akoda Cup\r\nSkoda Cup\r\n",
         Utf8(u8"ŠKODA"),
         {"\x8Akoda Cup", "\x9Akoda Cup"}},
        {"windows-1252 Y and y with diaeresis, one in the high block",
         "\x9F Land\r\n\xFF Land\r\nY Land\r\n",
         Utf8(u8"ÿ l"),
         {"\x9F Land", "\xFF Land"}},
        {"greek: capital, small and final sigma are one letter",
         Utf8(u8"ΣΟΦΟΣ Quest\r\nσοφος quest\r\nσοφοσ\r\nsofos\r\n"),
         Utf8(u8"σοφος"),
         {Utf8(u8"ΣΟΦΟΣ Quest"), Utf8(u8"σοφος quest"), Utf8(u8"σοφοσ")}},
        {"cyrillic",
         Utf8(u8"ЖУК Ралли\r\nжук\r\nжак\r\n"),
         Utf8(u8"Жук"),
         {Utf8(u8"ЖУК Ралли"), Utf8(u8"жук")}},
        {"a letter windows-1252 has no place for, in a utf-8 list",
         Utf8(u8"Łódź Rally\r\nLodz Rally\r\n"),
         Utf8(u8"łódź"),
         {Utf8(u8"Łódź Rally")}},
        {"a letter beyond the basic plane",
         Utf8(u8"\U00010400 Tales\r\n\U00010428 tales\r\n"),
         Utf8(u8"\U00010428 T"),
         {Utf8(u8"\U00010400 Tales"), Utf8(u8"\U00010428 tales")}},
        {"the kelvin sign folds to k and finds ascii names",
         "Kart\r\nCart\r\n",
         Utf8(u8"\u212Aart"),
         {"Kart"}},
        {"sharp s is one letter, not ss", sharpS, "STRASSE", {"Strasse Derby"}},
        {"capital sharp s folds to sharp s", sharpS, Utf8(u8"STRAẞE"), {Utf8(u8"Straße Derby")}},
        {"invalid utf-8 reads as windows-1252, all of the line",
         "Caf\xC3(\xC3\xA9\r\nCaf\xC3\xA9\r\n", // CafÃ(Ã© and Café
         Utf8(u8"Ã©"),
         {"Caf\xC3(\xC3\xA9"}},
        {"a keyword that is not utf-8 reads as windows-1252 too",
         "Caf\xE9 Racer\r\nCAF\xC9\r\nCafe\r\n",
         "caf\xE9",
         {"Caf\xE9 Racer", "CAF\xC9"}},
        {"a byte-order mark before the first name is not part of it",
         "\xEF\xBB\xBF" + Utf8(u8"Étoile\r\n"),
         Utf8(u8"étoile"),
         {"\xEF\xBB\xBF" + Utf8(u8"Étoile")}},
        {"a keyword longer than the name", creme + "\r\n", Utf8(u8"crème derby (e) deluxe"), {}},
        {"a name twice gives two rows",
         creme + "\r\n" + creme + "\r\n",
         Utf8(u8"ÈME"),
         {creme, creme}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The list file is replaced for each case, so the expected rows come from that case's text
        // alone.
        this->WriteList(c.list);
        this->Search(c.keyword);
        EXPECT_EQ(Names(this->m_list), c.rows);
        EXPECT_TRUE(this->m_messages.shown.empty());
    }
}

TYPED_TEST_P(KeywordSearchTest, BuildsTheSameRowsAsTheFullLoad)
{
    this->m_dir.Write("rominfo.dat", InfoFileText({
                                         {"BigRace64", "PLY", "5", "100%", "Fine"},
                                         {"Mud", "VSPEX", "0", "", "Black screen"},
                                     }));
    // The match uses the name as written and the lookup the name without blanks and underscores,
    // so both Big Race lines get the values of section BigRace64.
    this->WriteList("Big Race 64\r\nMud\r\nBig_Race64\r\n");
    this->Search("race");
    EXPECT_EQ(Rows(this->m_list), (std::vector<RomEntry>{
                                      Entry("Big Race 64", "PLY", "5", "100%", "Fine"),
                                      Entry("Big_Race64", "PLY", "5", "100%", "Fine"),
                                  }));

    // Owns the list that `loaded` refers to, so it has to stay alive until the comparison is done.
    TypeParam loadedUnder;
    ListModel& loaded = loadedUnder.List();
    LoadAllRoms(loaded, this->m_dir.Path(), this->m_messages);
    // SearchRoms accepts an empty keyword; the refusal tested further down is made by
    // RunSearchCommand.
    this->Search("");
    EXPECT_EQ(Rows(this->m_list), Rows(loaded)); // an empty keyword is in every line
    EXPECT_TRUE(this->m_messages.shown.empty());
}

TYPED_TEST_P(KeywordSearchTest, EmptiesTheListFirstAndKeepsTheSortState)
{
    // "ONE" matches b, a and c one. The rows come out as c, b, a because the sort set before the
    // search, key 0 descending, still applies to the new rows.
    this->WriteList("b one\r\na one\r\nc two\r\nc one\r\n");
    AddEntry(this->m_list, Entry("old row"));
    this->m_list.SetSortOrder(1);
    this->m_list.SetSorted(true);
    this->Search("ONE");
    EXPECT_EQ(Names(this->m_list), (NameList{"c one", "b one", "a one"}));
    EXPECT_EQ(this->m_list.SortKey(), 0);
    EXPECT_EQ(this->m_list.SortOrder(), 1);
    EXPECT_TRUE(this->m_list.Sorted());
}

// The list is emptied even when the file cannot be read, so the user is left with one message and
// no rows. The full load differs here: it keeps the rows already there.
TYPED_TEST_P(KeywordSearchTest, AListFileThatCannotBeReadIsReportedOnce)
{
    struct Case
    {
        const char* name;
        // Gets the full path of the list file, not its directory. A plain function pointer is
        // enough because the lambdas capture nothing.
        void (*make)(const std::filesystem::path& file);
    };
    std::vector<Case> cases = {
        {"missing", [](const std::filesystem::path&) {}},
    };
#if VANTORCL_TEST_SPECIAL_FILES
    // None of these may make the search wait or run on for ever.
    cases.push_back({"a FIFO", [](const std::filesystem::path& file) { testing::MakeFifo(file); }});
    cases.push_back({"a link to /dev/zero", [](const std::filesystem::path& file)
                     { std::filesystem::create_symlink(testing::kEndlessDevice, file); }});
    cases.push_back(
        {"a socket", [](const std::filesystem::path& file) { testing::MakeSocket(file); }});
#endif
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        c.make(dir.Path() / "romdb.dat");
        testing::RecordingMessages messages;
        // Put back for each case, since the search before has just emptied the list; without it
        // the row count below would prove nothing after the first pass.
        AddEntry(this->m_list, Entry("old row"));
        SearchRoms(this->m_list, dir.Path(), "a", messages);
        EXPECT_EQ(messages.shown, Messages{std::string(kListFileErrorMessage)});
        EXPECT_EQ(this->m_list.RowCount(), 0U);
    }
}

TYPED_TEST_P(KeywordSearchTest, AListThatRefusesStopsTheSearchWithOneMessage)
{
    this->WriteList("ab\r\nxb\r\nbb\r\n");
    // Counts AddItem calls from 1. "ab", "xb" and "bb" all match "B", so the second call is the
    // one for "xb".
    testing::FailingList list(this->m_list, testing::FailingList::Operation::AddItem, 2,
                              testing::FailingList::Failure::Refused);
    SearchRoms(list, this->m_dir.Path(), "B", this->m_messages);
    EXPECT_EQ(this->m_messages.shown, Messages{std::string(kListFileErrorMessage)});
    // What was added before the refusal stays, and the search does not go on to "bb".
    EXPECT_EQ(Names(list), NameList{"ab"});
}

TYPED_TEST_P(KeywordSearchTest, TheSearchCommandRefusesAnEmptyText)
{
    this->WriteList("Racer\r\n  \r\n");
    AddEntry(this->m_list, Entry("old row"));
    EXPECT_FALSE(RunSearchCommand(this->m_list, this->m_dir.Path(), "", this->m_messages));
    EXPECT_EQ(this->m_messages.shown, Messages{std::string(kEmptyKeywordMessage)});
    EXPECT_EQ(Names(this->m_list), NameList{"old row"});

    // Blanks are a keyword, searched for as typed.
    this->m_messages.shown.clear();
    EXPECT_TRUE(RunSearchCommand(this->m_list, this->m_dir.Path(), " ", this->m_messages));
    EXPECT_TRUE(this->m_messages.shown.empty());
    EXPECT_EQ(Names(this->m_list), NameList{"  "});
    RunSearchCommand(this->m_list, this->m_dir.Path(), "acer ", this->m_messages);
    EXPECT_EQ(this->m_list.RowCount(), 0U);
    RunSearchCommand(this->m_list, this->m_dir.Path(), "ACER", this->m_messages);
    EXPECT_EQ(Names(this->m_list), NameList{"Racer"});
    EXPECT_TRUE(this->m_messages.shown.empty());
}

// Tests are matched to this list by name, so a renamed test has to be renamed here too; googletest
// reports a mismatch as an error.
REGISTER_TYPED_TEST_SUITE_P(KeywordSearchTest, FindsLinesContainingTheKeywordWithAsciiCaseFolded,
                            FindsNamesAsShownInEitherEncodingWithUnicodeLetterCaseFolded,
                            BuildsTheSameRowsAsTheFullLoad, EmptiesTheListFirstAndKeepsTheSortState,
                            AListFileThatCannotBeReadIsReportedOnce,
                            AListThatRefusesStopsTheSearchWithOneMessage,
                            TheSearchCommandRefusesAnEmptyText);

} // namespace vantorcl::testing
