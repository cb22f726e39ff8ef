// The rules the window fences decide by, offscreen: which windows a modal window blocks, and
// the fixed sizes a window manager can give at each scale.
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ui/runtime/fixed_size.h"
#include "ui/runtime/modal_block.h"

namespace vantorcl
{
namespace
{

// The program's windows: the main window with a window of its own beside the modal ones
// (a sibling of theirs), another top-level window, an application-modal box and a
// window-modal one over the main window, and a pop-up.
enum class Win
{
    kMain,
    kSibling,
    kOther,
    kApplicationModal,
    kWindowModal,
    kPopup,
};

struct BlockCase
{
    const char* name;
    // Shown in this order, after the main window, its sibling, the other window and the
    // pop-up.
    std::vector<Win> modals;
    Win asked;
    bool blocked;
};

class ModalBlockTest : public ::testing::Test
{
protected:
    ModalBlockTest()
        : m_sibling(&m_main, Qt::Window), m_windowModal(&m_main, Qt::Window),
          m_popup(nullptr, Qt::Popup)
    {
        m_applicationModal.setWindowModality(Qt::ApplicationModal);
        m_windowModal.setWindowModality(Qt::WindowModal);
        for (QWidget* window : {&m_main, &m_sibling, &m_other, &m_popup})
        {
            window->show();
        }
    }

    ~ModalBlockTest() override
    {
        for (QWidget* window :
             {&m_windowModal, &m_applicationModal, &m_popup, &m_other, &m_sibling, &m_main})
        {
            window->hide();
        }
    }

    QWidget& Window(Win which)
    {
        switch (which)
        {
        case Win::kMain:
            return m_main;
        case Win::kSibling:
            return m_sibling;
        case Win::kOther:
            return m_other;
        case Win::kApplicationModal:
            return m_applicationModal;
        case Win::kWindowModal:
            return m_windowModal;
        case Win::kPopup:
            break;
        }
        return m_popup;
    }

    QWidget m_main;
    QWidget m_sibling;
    QWidget m_other;
    QWidget m_applicationModal;
    QWidget m_windowModal;
    QWidget m_popup;
};

TEST_F(ModalBlockTest, EveryOpenModalWindowBlocksWhatItsModalitySays)
{
    const std::vector<BlockCase> cases = {
        {"nothing modal", {}, Win::kMain, false},
        {"window-modal: its owner", {Win::kWindowModal}, Win::kMain, true},
        {"window-modal: its owner's other window", {Win::kWindowModal}, Win::kSibling, true},
        {"window-modal: another program window", {Win::kWindowModal}, Win::kOther, false},
        {"window-modal: itself", {Win::kWindowModal}, Win::kWindowModal, false},
        {"application-modal: every other window", {Win::kApplicationModal}, Win::kOther, true},
        {"application-modal: itself", {Win::kApplicationModal}, Win::kApplicationModal, false},
        {"application-modal: a pop-up", {Win::kApplicationModal}, Win::kPopup, false},
        // The window-modal one, shown last, is the topmost; the one under it blocks all the
        // same.
        {"application-modal under a window-modal one: another program window",
         {Win::kApplicationModal, Win::kWindowModal},
         Win::kOther,
         true},
        {"application-modal under a window-modal one: itself",
         {Win::kApplicationModal, Win::kWindowModal},
         Win::kApplicationModal,
         false},
        {"window-modal under an application-modal one: the application-modal one",
         {Win::kWindowModal, Win::kApplicationModal},
         Win::kApplicationModal,
         false},
    };
    for (const BlockCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const Win modal : c.modals)
        {
            Window(modal).show();
        }
        EXPECT_EQ(BlockedByModalWindow(Window(c.asked)), c.blocked);
        ASSERT_NE(Window(c.asked).windowHandle(), nullptr);
        EXPECT_EQ(BlockedByModalWindow(*Window(c.asked).windowHandle()), c.blocked);
        for (const Win modal : c.modals)
        {
            Window(modal).hide();
        }
        EXPECT_FALSE(BlockedByModalWindow(Window(c.asked))) << "still blocked once closed";
    }
}

struct SizeCase
{
    const char* name;
    QSize designed;
    double ratio;
    QSize reachable;
};

// The resize step Qt asks for: none at 100 %, one of its pixels rounded elsewhere.
int Step(double ratio)
{
    return ratio == 1.0 ? 1 : static_cast<int>(std::lround(ratio));
}

TEST(FixedSize, IsAWholeNumberOfTheResizeStepsAtEveryScale)
{
    const std::vector<SizeCase> cases = {
        {"100 %: as designed", {382, 174}, 1.0, {382, 174}},
        {"125 %: steps of one pixel", {382, 174}, 1.25, {382, 174}},
        // 573 x 261 device pixels, odd: 572 x 260.
        {"150 %: the About box", {382, 174}, 1.5, {381, 173}},
        // 644 x 225: 644 x 224.
        {"150 %: the legend", {429, 150}, 1.5, {429, 149}},
        {"150 %: even already", {380, 176}, 1.5, {380, 176}},
        {"200 %: every size", {382, 173}, 2.0, {382, 173}},
        // Steps of 3 device pixels.
        {"250 %", {100, 101}, 2.5, {102, 102}},
        {"175 %: the smaller of two as near", {101, 100}, 1.75, {103, 98}},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QSize reachable = ReachableFixedSize(c.designed, c.ratio);
        EXPECT_EQ(reachable, c.reachable);
        const int step = Step(c.ratio);
        EXPECT_EQ(std::lround(reachable.width() * c.ratio) % step, 0);
        EXPECT_EQ(std::lround(reachable.height() * c.ratio) % step, 0);
    }
}

} // namespace
} // namespace vantorcl
