// The form runtime under every window: the twips rounding rule, the display of data
// bytes, the design font and the numbered list of loaded forms.
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/runtime/design_font.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/loaded_forms.h"
#include "ui/runtime/qt_message_presenter.h"
#include "ui/runtime/twips.h"

#include "tests/ui/support/unload_forms.h"

namespace vantorcl
{
namespace
{

TEST(Twips, RoundToTheNearestPixelWithHalvesAwayFromZero)
{
    struct Case
    {
        const char* name;
        float twips;
        int pixels;
    };
    const Case cases[] = {
        {"zero", 0, 0},
        {"just below half a pixel", 7.49f, 0},
        {"half a pixel", 7.5f, 1},
        {"one and a half pixels", 22.5f, 2},
        {"minus half a pixel", -7.5f, -1},
        {"minus one and a half pixels", -22.5f, -2},
        {"first column width", 3481, 232},
        {"second column width rounds up", 1570, 105},
        {"panel 1 width", 4000, 267},
        {"inside width", 11100, 740},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels);
    }
}

TEST(Twips, PixelsConvertBackExactly)
{
    EXPECT_EQ(PixelsToTwips(232), 3480.0f);
    EXPECT_EQ(PixelsToTwips(-3), -45.0f);
    EXPECT_EQ(PixelsToTwips(0.5), 7.5f);
    EXPECT_EQ(TwipsToPixels(PixelsToTwips(737)), 737);
}

QString Text(std::u16string_view units)
{
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

// The decoding itself is the data layer's (DecodeText); the display shows its text, code
// points beyond the basic plane as surrogate pairs.
TEST(DisplayText, ShowsTheDecodedText)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::u16string shown;
    };
    const std::vector<Case> cases = {
        {"ascii", "Big Race 64 (U) [!]", u"Big Race 64 (U) [!]"},
        {"empty", "", u""},
        {"utf-8 two-byte letter", "Caf\xC3\xA9", u"Caf\u00E9"},
        {"utf-8 four-byte letter", "\xF0\x90\x90\x80 Tales", u"\U00010400 Tales"},
        {"windows-1252 letter and euro sign", "Caf\xE9 \x80", u"Caf\u00E9 \u20AC"},
        {"a nul byte is kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayText(c.bytes), Text(c.shown));
    }
}

TEST(DisplayText, CutsAVeryLongTextWithoutSplittingACharacter)
{
    const QString ellipsis(QChar(0x2026));
    const std::string fits(kMaxDisplayedBytes, 'a');
    EXPECT_EQ(DisplayText(fits), QString(fits.c_str()));

    // A megabyte name shows its first part and an ellipsis.
    const std::string huge(1 << 20, 'b');
    EXPECT_EQ(DisplayText(huge), QString(std::string(kMaxDisplayedBytes, 'b').c_str()) + ellipsis);

    // A two-byte letter across the cut goes whole, and the rest is still read as UTF-8.
    std::string utf8(kMaxDisplayedBytes - 1, 'c');
    utf8 += "\xC3\xA9 tail";
    EXPECT_EQ(DisplayText(utf8),
              QString(std::string(kMaxDisplayedBytes - 1, 'c').c_str()) + ellipsis);

    // Windows-1252 bytes are cut at the limit itself.
    std::string cp1252(kMaxDisplayedBytes + 10, '\xE9');
    const QString shown = DisplayText(cp1252);
    EXPECT_EQ(shown.size(), static_cast<qsizetype>(kMaxDisplayedBytes + 1));
    EXPECT_EQ(shown.front(), QChar(0x00E9));
}

// Every control of a form shows the form's face at the design size, the list and its header
// too, which a platform may give a face of their own (Windows: the icon title font).
TEST(DesignFont, EveryControlShowsTheFormsFaceAtTheDesignSize)
{
    QWidget form;
    auto* label = new QLabel(QStringLiteral("Playability Level"), &form);
    auto* list = new QTreeWidget(&form);
    auto* status = new QStatusBar(&form);
    UseDesignFont(form);

    const QString face = QFontInfo(label->font()).family();
    const QWidget* controls[] = {label, list, list->header(), list->viewport(), status};
    for (const QWidget* control : controls)
    {
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_EQ(control->font().pointSize(), kDesignPointSize);
        EXPECT_EQ(QFontInfo(control->font()).family(), face);
    }
#ifdef Q_OS_WIN
    // The system's dialog face, or Tahoma where the platform knows none (offscreen): never the
    // serif face that a family Qt does not find falls back to.
    const QString dialogFace = QGuiApplication::platformName() == QLatin1String("windows")
                                   ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                                   : QStringLiteral("Tahoma");
    EXPECT_EQ(face.toStdString(), dialogFace.toStdString());
#endif
}

TEST(LoadedForms, NumbersFormsInLoadOrderAndRenumbersWhenOneLeaves)
{
    LoadedForms forms;
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* third = new QWidget;
    forms.Add(first);
    forms.Add(second);
    forms.Add(third);
    forms.Add(second); // already loaded: keeps its number

    ASSERT_EQ(forms.Count(), 3);
    EXPECT_EQ(forms.At(0), first);
    EXPECT_EQ(forms.At(1), second);
    EXPECT_EQ(forms.At(2), third);
    EXPECT_EQ(forms.At(-1), nullptr);
    EXPECT_EQ(forms.At(3), nullptr);

    second->show();
    QPointer<QWidget> unloaded = second;
    forms.Unload(second);
    EXPECT_EQ(forms.Count(), 2);
    EXPECT_EQ(forms.At(1), third);
    EXPECT_FALSE(forms.Contains(second));
    EXPECT_TRUE(unloaded->isHidden());
    testing::DeleteUnloaded();
    EXPECT_TRUE(unloaded.isNull());

    // A form destroyed some other way leaves the list by itself.
    delete first;
    EXPECT_EQ(forms.Count(), 1);
    EXPECT_EQ(forms.At(0), third);

    // Unloading what is not loaded does nothing (a stack widget would not survive more).
    forms.Unload(nullptr);
    QWidget stranger;
    stranger.show();
    forms.Unload(&stranger);
    testing::DeleteUnloaded();
    EXPECT_EQ(forms.Count(), 1);
    EXPECT_TRUE(stranger.isVisible());
    delete third;
    EXPECT_EQ(forms.Count(), 0);
}

// Qt's style makes the OK button's icon anew for every message box, and Qt keeps what it
// draws of an icon in its pixmap cache under the key of the icon's pictures: every box left a
// copy there, until the cache's 10 MB were full. Every box's OK shows the same pictures.
TEST(QtMessagePresenter, EveryBoxsOkButtonShowsTheSamePictures)
{
    // Desktops whose style puts icons on dialog buttons (Qt's own decides by the platform).
    class ButtonsWithIcons final : public QProxyStyle
    {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* data) const override
        {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons
                       ? 1
                       : QProxyStyle::styleHint(hint, option, widget, data);
        }
    };
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new ButtonsWithIcons);
    QtMessagePresenter messages;
    std::vector<qint64> keys;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout,
                     [&]
                     {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (box == nullptr || !box->isVisible())
                         {
                             return;
                         }
                         QAbstractButton* ok = box->button(QMessageBox::Ok);
                         keys.push_back(ok != nullptr && !ok->icon().isNull()
                                            ? ok->icon().pixmap(16, 16).cacheKey()
                                            : 0);
                         box->close();
                     });
    closer.start();
    messages.ShowMessage("first");
    messages.ShowMessage("second");
    closer.stop();
    QApplication::setStyle(styleName);
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_NE(keys[0], 0) << "no icon on OK";
    EXPECT_EQ(keys[0], keys[1]);
}

} // namespace
} // namespace vantorcl
