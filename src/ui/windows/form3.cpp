#include "ui/windows/form3.h"

#include <QKeyEvent>
#include <QLabel>

#include "ui/runtime/design_font.h"
#include "ui/runtime/fixed_size.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/modal_with_owner.h"
#include "ui/runtime/twips_geometry.h"
#include "ui/runtime/window_placement.h"
#include "ui/runtime/x11_window_manager.h"
#include "ui/windows/form3_design.h"
#include "ui/windows/playability_legend.h"

namespace vantorcl
{

Form3::Form3(FormRuntime& runtime, QWidget* owner)
    // A dialog, as a modal window is: window managers keep it in front of its owner and draw
    // its title bar with the close button. Desktops that list owned windows in their task
    // bars give it a button there; Windows needs to be asked for one.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_runtime(runtime)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("About Playability Level"));
    setFixedSize(TwipsSize(kLegendClientWidth, kLegendClientHeight));
    UseDesignFont(*this);

    m_pl = new QLabel(this);
    m_pl->setObjectName(QStringLiteral("pl"));
    m_pl->setGeometry(TwipsRect(kLegendPlPlace));
    m_pl->setTextFormat(Qt::PlainText);
    m_pl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pl->setWordWrap(true);
    m_pl->setAutoFillBackground(false);

    m_runtime.Forms().Add(this);
    OnLoad();
}

void Form3::OnLoad()
{
    // Built from the start at every opening, so it never grows.
    m_legend = PlayabilityLegendText();
    // A label breaks its lines at each line feed and shows a carriage return as a blank at
    // the line's end, so the text goes in as it is.
    m_pl->setText(m_legend);
}

void Form3::reject()
{
    m_runtime.Forms().Unload(this);
}

void Form3::keyPressEvent(QKeyEvent* event)
{
    // No key handling at all: Escape does not close the window as it would a dialog, so
    // QDialog's handler is passed over on purpose.
    QWidget::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

void ShowPlayabilityLegend(FormRuntime& runtime, QWidget* owner)
{
    auto* legend = new Form3(runtime, owner);
    GiveOwnTaskBarButton(*legend);
    KeepWithOwner(*legend);
    KeepFixedSize(*legend);
    if (owner != nullptr)
    {
        CentreOverOwner(*legend, *owner);
    }
    legend->exec();
}

} // namespace vantorcl
