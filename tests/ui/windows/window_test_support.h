#pragma once

#include <QWidget>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/unload_forms.h"
#include "ui/runtime/form_runtime.h"

namespace vantorcl::testing
{

// A form runtime on a fresh program directory, with messages recorded. Whatever it left
// loaded is unloaded when the test ends, so no window outlives its test.
class WindowTest : public ::testing::Test
{
protected:
    ~WindowTest() override { UnloadAll(runtime.Forms()); }

    void WriteListVersion(const std::string& value) const
    {
        dir.Write("vantorcl.ini", "[SETTINGS]\r\nclversion=" + value + "\r\nfirstime=0\r\n");
    }

    TempDir dir;
    RecordingMessages messages;
    FormRuntime runtime{dir.Path(), messages};
};

} // namespace vantorcl::testing
