#pragma once

#include <filesystem>
#include <functional>

#include "list/message_presenter.h"
#include "ui/runtime/loaded_forms.h"

namespace vantorcl
{

// What every form of the program shares: the program directory its files are read from,
// the message boxes, the list of loaded forms and the way the program ends at once.
// main() makes one; tests make their own with a message recorder and a recorded end.
class FormRuntime final
{
public:
    using EndProgramFn = std::function<void()>;

    FormRuntime(std::filesystem::path programDir, MessagePresenter& messages,
                EndProgramFn endProgram = {});

    FormRuntime(const FormRuntime&) = delete;
    FormRuntime& operator=(const FormRuntime&) = delete;

    const std::filesystem::path& ProgramDirectory() const { return m_programDir; }
    MessagePresenter& Messages() { return m_messages; }
    LoadedForms& Forms() { return m_forms; }

    // Ends the program at once: every window disappears and no closing handler runs.
    void EndProgram();
    bool Ending() const { return m_ending; }

private:
    std::filesystem::path m_programDir;
    MessagePresenter& m_messages;
    LoadedForms m_forms;
    EndProgramFn m_endProgram;
    bool m_ending = false;
};

} // namespace vantorcl
