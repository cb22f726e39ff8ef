// ReadProfileValue over random file bytes, section and key, checked against the naive
// reader. The input's first line is the section, its second line the key, the rest the
// file. The file keeps one path and is rewritten for every input, so the reader's cache is
// asked, again and again, to notice a file that changed under it.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/profile_reader.h"
#include "fuzz/fuzz_files.h"
#include "tests/data/naive_profile_reader.h"
#include "tests/support/temp_dir.h"

namespace
{

[[noreturn]] void Fail(std::string_view what, std::string_view section, std::string_view key,
                       std::string_view got, std::string_view expected)
{
    vantorcl::fuzzing::Fail(
        "profile_reader_fuzz", what,
        {{"section", section}, {"key", key}, {"got", got}, {"expected", expected}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantorcl;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [section, afterSection] = fuzzing::SplitFirstLine(input);
    const auto [key, fileBytes] = fuzzing::SplitFirstLine(afterSection);

    static const std::filesystem::path file = fuzzing::ScratchDirectory() / "rominfo.dat";
    testing::WriteFile(file, fileBytes);

    const std::string got = ReadProfileValue(section, key, file);
    const std::string expected = testing::NaiveReadProfileValue(section, key, file);
    if (got.size() > kMaxProfileValueLength)
    {
        Fail("value longer than the limit", section, key, got, expected);
    }
    if (got != expected)
    {
        Fail("value differs from the naive reader's", section, key, got, expected);
    }
    // Asked again with nothing changed, the reader answers from what it knows: the same.
    const std::string again = ReadProfileValue(section, key, file);
    if (again != got)
    {
        Fail("second read of an unchanged file differs", section, key, again, got);
    }
    return 0;
}
