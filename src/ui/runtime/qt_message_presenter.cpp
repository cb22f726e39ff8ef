#include "qt_message_presenter.h"

#include <QApplication>
#include <QMessageBox>

#include "app_identity.h"
#include "display_text.h"

namespace vantorcl
{

void QtMessagePresenter::ShowMessage(std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, DisplayText(kAppTitle), DisplayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace vantorcl
