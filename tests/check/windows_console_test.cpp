// The checker in a real console (Windows): names beyond ASCII show as the characters they
// are, whatever the console's code page. Run from a console; under Wine, on a terminal
// (with-terminal.sh), where Wine gives the program one.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "check/console_output.h"
#include "check/windows_console.h"
#include "tests/support/temp_dir.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vantorcl::check
{
namespace
{

// A screen buffer of the console of its own, which the test reads back. Its handle can be
// handed to a program the test starts.
class Screen final
{
public:
    Screen()
    {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        m_handle = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                               CONSOLE_TEXTMODE_BUFFER, nullptr);
    }
    ~Screen()
    {
        if (Valid())
        {
            ::CloseHandle(m_handle);
        }
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Handle() const { return m_handle; }

    // Every cell from the top to the cursor's row, rows one after another: a line longer
    // than a row goes on in the next.
    std::wstring Text() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (::GetConsoleScreenBufferInfo(m_handle, &info) == 0)
        {
            return L"(no screen buffer information)";
        }
        const DWORD cells =
            static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwCursorPosition.Y + 1);
        std::wstring text(cells, L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(m_handle, text.data(), cells, COORD{0, 0}, &read);
        text.resize(read);
        return text;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// Sets the console's output code page for as long as it lives.
class OutputCodePage final
{
public:
    explicit OutputCodePage(UINT page) : m_old(::GetConsoleOutputCP())
    {
        ::SetConsoleOutputCP(page);
    }
    ~OutputCodePage() { ::SetConsoleOutputCP(m_old); }
    OutputCodePage(const OutputCodePage&) = delete;
    OutputCodePage& operator=(const OutputCodePage&) = delete;

private:
    UINT m_old;
};

// vantorcl-check.exe beside this program.
std::filesystem::path Checker()
{
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    return std::filesystem::path(self).parent_path() / L"vantorcl-check.exe";
}

// Runs the checker with `arguments`, its standard output and error on `screen`; its exit
// status.
DWORD RunChecker(const std::wstring& arguments, const Screen& screen)
{
    std::wstring commandLine = L"\"" + Checker().wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = screen.Handle();
    startup.hStdError = screen.Handle();
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &process) == 0)
    {
        ADD_FAILURE() << "the checker did not start: error " << ::GetLastError();
        return 0xFFFFFFFF;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0xFFFFFFFF;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

class WindowsConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_screen.Valid())
        {
            GTEST_SKIP() << "no console (under Wine: run on a terminal, with-terminal.sh)";
        }
    }

    Screen m_screen;
};

TEST_F(WindowsConsoleTest, TheWriterPutsCharactersIntoTheConsole)
{
    ConsoleSink sink = WindowsConsoleSink(m_screen.Handle());
    ASSERT_TRUE(sink) << "GetConsoleMode failed on a console screen buffer";
    {
        ConsoleStreamBuffer buffer(std::move(sink));
        std::ostream out(&buffer);
        out << "Spiele/\xC3\x9C"
               "berpr\xC3\xBC"
               "fung \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\n"
               "Caf\xE9\n";
        EXPECT_TRUE(out.good());
    }
    // The second line is Windows-1252, as the viewer reads it.
    const std::wstring text = m_screen.Text();
    EXPECT_NE(text.find(L"Spiele/\u00DCberpr\u00FCfung \u30B2\u30FC\u30E0 "), std::wstring::npos)
        << ::testing::PrintToString(text);
    EXPECT_NE(text.find(L"Caf\u00E9 "), std::wstring::npos) << ::testing::PrintToString(text);
}

// The whole program, in a console whose code page (850, as Western European consoles have)
// holds "Ü" at another place than UTF-8 and "ゲ" not at all: the report and the error
// message show the names as they are.
TEST_F(WindowsConsoleTest, TheCheckerWritesNamesBeyondAsciiIntoAConsole)
{
    const vantorcl::testing::TempDir dir;
    const std::filesystem::path program = dir.Path() / L"\u30B2\u30FC\u30E0";
    std::filesystem::create_directory(program);
    vantorcl::testing::WriteFile(program / "romdb.dat", "\xC3\x9C"
                                                        "berpr\xC3\xBC"
                                                        "fung (G)\r\n");
    vantorcl::testing::WriteFile(program / "rominfo.dat", "[Other]\r\n");
    vantorcl::testing::WriteFile(program / "vantorcl.ini",
                                 "[SETTINGS]\r\nclversion=1\r\nfirstime=0\r\n");
    const OutputCodePage page(850);

    EXPECT_EQ(RunChecker(L"\"" + program.wstring() + L"\"", m_screen), 1U);
    const std::wstring report = m_screen.Text();
    EXPECT_NE(report.find(L"\u30B2\u30FC\u30E0\\romdb.dat:1: warning: no section "
                          L"\"\u00DCberpr\u00FCfung(G)\" in rominfo.dat for "
                          L"\"\u00DCberpr\u00FCfung (G)\""),
              std::wstring::npos)
        << "the console shows: " << ::testing::PrintToString(report);

    const Screen errors;
    ASSERT_TRUE(errors.Valid());
    EXPECT_EQ(RunChecker(L"\"" + (program / L"\u00FCbrig").wstring() + L"\"", errors), 2U);
    EXPECT_NE(errors.Text().find(L"\u30B2\u30FC\u30E0\\\u00FCbrig: cannot be read as a directory"),
              std::wstring::npos)
        << "the console shows: " << ::testing::PrintToString(errors.Text());
}

} // namespace
} // namespace vantorcl::check
