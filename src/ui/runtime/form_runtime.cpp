#include "ui/runtime/form_runtime.h"

#include <QApplication>
#include <QWidget>

#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

FormRuntime::FormRuntime(std::filesystem::path programDir, MessagePresenter& messages,
                         EndProgramFn endProgram)
    : m_programDir(std::move(programDir)), m_messages(messages), m_endProgram(std::move(endProgram))
{
    UseAccessibleScreenPixels();
}

void FormRuntime::EndProgram()
{
    // Forms consult Ending() in their close handlers, so that tearing the windows down
    // runs none of them.
    m_ending = true;
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        window->hide();
    }
    if (m_endProgram)
    {
        m_endProgram();
    }
    else
    {
        QCoreApplication::exit(0);
    }
}

} // namespace vantorcl
