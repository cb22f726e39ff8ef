#include "ui/windows/frm_about.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include "data/settings.h"
#include "ui/runtime/app_identity.h"
#include "ui/runtime/app_pictures.h"
#include "ui/runtime/design_font.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/fixed_size.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/modal_with_owner.h"
#include "ui/runtime/twips_geometry.h"
#include "ui/runtime/window_placement.h"
#include "ui/runtime/x11_window_manager.h"
#include "ui/windows/blank_label_accessible.h"
#include "ui/windows/frm_about_design.h"
#include "ui/windows/window_label_accessible.h"

namespace vantorcl
{
namespace
{

// A label as the box's labels all are: plain text, left and top aligned, wrapped at word
// boundaries, on an opaque background of the default colour.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    return label;
}

void UseBlackText(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
}

// One member of the line array: a solid horizontal rule from the rules' common left end to
// `right`, `thickness` pixels thick.
void MakeRule(QWidget* parent, const char* name, float right, int thickness, QColor colour)
{
    auto* rule = new QWidget(parent);
    rule->setObjectName(QString::fromLatin1(name));
    rule->setGeometry(TwipsRect(kAboutRuleLeft, kAboutRuleTop, right - kAboutRuleLeft, 0)
                          .adjusted(0, 0, 0, thickness));
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, colour);
    rule->setPalette(palette);
    rule->setAutoFillBackground(true);
}

QString VersionLine()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRevision);
}

} // namespace

FrmAbout::FrmAbout(FormRuntime& runtime, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      m_runtime(runtime)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(TwipsSize(kAboutClientWidth, kAboutClientHeight));
    UseDesignFont(*this);
    setWindowIcon(AppIcon());
    CreateControls();
    m_runtime.Forms().Add(this);
    OnLoad();
}

void FrmAbout::CreateControls()
{
    // In the form's order, but for the two rules: the white one goes first so that the grey
    // one lies over its upper pixel row, which gives an etched line.
    m_picIcon = new QLabel(this);
    m_picIcon->setObjectName(QStringLiteral("picIcon"));
    const QPixmap icon = SharpPixmap(IconResourcePath(), devicePixelRatioF());
    m_picIcon->setPixmap(icon);
    // A picture says nothing to a screen reader; its name does.
    m_picIcon->setAccessibleName(DisplayText(kAppTitle) + QStringLiteral(" icon"));
    // Sized to its picture.
    const QRect designed = TwipsRect(kAboutPicIconPlace);
    const QSize size = icon.isNull() ? designed.size() : icon.deviceIndependentSize().toSize();
    m_picIcon->setGeometry(QRect(designed.topLeft(), size));

    m_cmdOk = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOk->setGeometry(TwipsRect(kAboutCmdOkPlace));
    m_cmdOk->setDefault(true);
    connect(m_cmdOk, &QPushButton::clicked, this, &FrmAbout::OnCmdOkClick);

    m_label1 = MakeLabel(this, "Label1", TwipsRect(kAboutLabel1Place));

    MakeRule(this, "Line1_0", kAboutLine1Index0Right, 2, QColor(255, 255, 255));
    MakeRule(this, "Line1_1", kAboutLine1Index1Right, 1, QColor(128, 128, 128));

    m_lblDescription = MakeLabel(this, "lblDescription", TwipsRect(kAboutLblDescriptionPlace));
    UseBlankLabelAccessible(*m_lblDescription);
    UseBlackText(m_lblDescription);
    m_lblDescription->setText(QString(48, QLatin1Char(' ')));

    m_lblTitle = MakeLabel(this, "lblTitle", TwipsRect(kAboutLblTitlePlace));
    UseBlackText(m_lblTitle);

    m_lblVersion = MakeLabel(this, "lblVersion", TwipsRect(kAboutLblVersionPlace));

    for (QLabel* label : {m_lblTitle, m_lblVersion, m_label1})
    {
        UseWindowLabelAccessible(*label);
    }

    m_cmdOk->setFocus();
}

void FrmAbout::OnLoad()
{
    setWindowTitle(QStringLiteral("About ") + DisplayText(kAppTitle));
    m_lblVersion->setText(VersionLine());
    m_lblTitle->setText(DisplayText(kAppTitle));
    // Read at every opening, so an edited settings file shows at the next one.
    m_label1->setText(QStringLiteral("Vantor Compatibility List version ") +
                      DisplayText(ReadListVersion(m_runtime.ProgramDirectory())));
    DescribeByTexts();
}

void FrmAbout::DescribeByTexts()
{
    // A screen reader opening a dialog says its name, then its loose labels of three words or
    // more that the name does not hold already, or else its description: the title and the
    // version would go unsaid. So the box is described by its texts, top to bottom, and each
    // of these labels tells that it labels the box, so that none is read a second time.
    QStringList texts;
    for (const QLabel* label : {m_lblTitle, m_lblVersion, m_label1})
    {
        texts.append(label->text());
    }
    setAccessibleDescription(texts.join(QLatin1Char('\n')));
}

void FrmAbout::OnCmdOkClick()
{
    Unload();
}

void FrmAbout::reject()
{
    Unload();
}

void FrmAbout::Unload()
{
    // Hiding ends a modal run of the box; the box itself goes once control is back in the
    // event loop.
    m_runtime.Forms().Unload(this);
}

void ShowAboutBox(FormRuntime& runtime, QWidget* owner)
{
    auto* box = new FrmAbout(runtime, owner);
    LeaveOutOfTaskBars(*box);
    KeepWithOwner(*box);
    KeepFixedSize(*box);
    CentreOnScreen(*box);
    box->exec();
}

} // namespace vantorcl
