#include "ui/runtime/qt_message_presenter.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "ui/runtime/app_identity.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/x11_window_manager.h"

namespace vantorcl
{

void QtMessagePresenter::ShowMessage(std::string_view text)
{
    // A box raised in the middle of a load gets the ordinary pointer back while it waits.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
    {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    QMessageBox box(QMessageBox::NoIcon, DisplayText(kAppTitle), DisplayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    AskForNoMinimise(box);
    box.exec();
    if (busy)
    {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace vantorcl
