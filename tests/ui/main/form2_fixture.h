#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/unload_forms.h"
#include "ui/main/form2.h"
#include "ui/runtime/form_runtime.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace vantorcl::testing
{

// Four ROMs whose orders differ by every column: names in mixed case, one with underscores.
inline constexpr std::string_view kFourRoms = "Delta Run (U)\r\n"
                                              "alpha quest (E)\r\n"
                                              "Charlie_Cup (J)\r\n"
                                              "Bravo Bay (U)\r\n";
inline constexpr std::string_view kFourRomsInfo = "[DeltaRun(U)]\r\nMICROCODE=PLYEX\r\npl=3\r\n"
                                                  "RS=70%\r\nCOMMENT=zeta\r\n"
                                                  "[alphaquest(E)]\r\nMICROCODE=VSPEX\r\npl=5\r\n"
                                                  "RS=100%\r\nCOMMENT=alpha\r\n"
                                                  "[CharlieCup(J)]\r\nMICROCODE=Custom\r\npl=1\r\n"
                                                  "RS=20%\r\nCOMMENT=mid\r\n"
                                                  "[BravoBay(U)]\r\nMICROCODE=PLYLX\r\npl=4\r\n"
                                                  "RS=90%\r\n";

// A program directory made by the test, a runtime that records messages and the end of the
// program, and the main window opened on them, shown offscreen.
class Form2Test : public ::testing::Test
{
protected:
    Form2Test();
    ~Form2Test() override;

    void WriteSettings(std::string_view clversion, std::string_view firstime);
    // Constructs the main window (running its opening) and shows it.
    Form2& Open();

    QTreeView& ListView() const;
    QPushButton& Button(const char* name) const;
    QLineEdit& SearchText() const;
    QWidget& Widget(const char* name) const;
    QString Panel(int index) const;
    // Column 1 of every row, as the view shows it.
    std::vector<QString> ShownNames() const;

    TempDir dir;
    RecordingMessages messages;
    int ends = 0;
    std::unique_ptr<FormRuntime> runtime;
    QPointer<Form2> form;
};

} // namespace vantorcl::testing
