// The program: the splash, then the main window on the files of the program directory.
#include <QApplication>
#include <QString>

#include "app/display_reach.h"
#include "app/out_of_memory.h"
#include "app/platform_choice.h"
#include "app/startup.h"
#include "ui/runtime/app_identity.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/program_directory.h"
#include "ui/runtime/qt_message_presenter.h"

int main(int argc, char** argv)
{
    vantorcl::EndInOneLineWhenMemoryRunsOut();
    vantorcl::ChoosePlatform(argc, argv);
    // Where Qt would abort with five lines of its own, one line names the display. Kept until
    // the end, as its X connection must last until Qt has made its own.
    const vantorcl::DisplayReach display(argc, argv);
    if (display.Unreachable())
    {
        return 1;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(vantorcl::DisplayText(vantorcl::kAppTitle));
    QCoreApplication::setApplicationVersion(vantorcl::DisplayText(vantorcl::kFileVersion));
    // Lets the desktop match the windows with the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VANTORCL_DESKTOP_ID));

    vantorcl::QtMessagePresenter messages;
    vantorcl::FormRuntime runtime(vantorcl::ProgramDirectory(), messages);
    vantorcl::StartProgram(runtime);
    return QApplication::exec();
}
