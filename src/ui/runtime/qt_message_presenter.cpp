#include "ui/runtime/qt_message_presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QShowEvent>
#include <QWindow>

#include "ui/runtime/app_identity.h"
#include "ui/runtime/app_pictures.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/fixed_size.h"
#include "ui/runtime/modal_with_owner.h"
#include "ui/runtime/window_placement.h"
#include "ui/runtime/x11_window_manager.h"

namespace vantorcl
{
namespace
{

// A message box centred, frame included, over the window it belongs to, or on the screen
// when it belongs to none. Its size is known only once it is about to be shown.
class CentredMessageBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
        {
            // The box takes its fixed size in its own show event.
            FitFixedSizeToScreen(*this);
            Centre();
        }
    }

    // The box may take its final size only after it was first centred; until the display
    // server shows it, it is centred again.
    void resizeEvent(QResizeEvent* event) override
    {
        QMessageBox::resizeEvent(event);
        if (isVisible() && windowHandle() != nullptr && !windowHandle()->isExposed())
        {
            Centre();
        }
    }

private:
    void Centre()
    {
        if (const QWidget* owner = parentWidget(); owner != nullptr)
        {
            CentreOverOwner(*this, *owner->window());
        }
        else
        {
            CentreOnScreen(*this);
        }
    }
};

} // namespace

void QtMessagePresenter::ShowMessage(std::string_view text)
{
    // A box raised in the middle of a load gets the ordinary pointer back while it waits.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
    {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    CentredMessageBox box(QMessageBox::NoIcon, DisplayText(kAppTitle), DisplayText(text),
                          QMessageBox::Ok, QApplication::activeWindow());
    // The program's icon, as every window of it has. A box over a window of the program is
    // left out of task bars, as that window stands for it there; a box with no owner (the
    // start-up's, the only window then) stands for the program and is listed.
    box.setWindowIcon(AppIcon());
    // Qt's style makes the OK button's icon anew for every box; one kept icon is drawn from
    // the same entry of Qt's pixmap cache every time.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok); ok != nullptr && !ok->icon().isNull())
    {
        ok->setIcon(KeptIcon(QStringLiteral("message box OK"), [ok] { return ok->icon(); }));
    }
    if (box.parentWidget() != nullptr)
    {
        LeaveOutOfTaskBars(box);
    }
    KeepWithOwner(box);
    KeepFixedSize(box);
    box.exec();
    if (busy)
    {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace vantorcl
