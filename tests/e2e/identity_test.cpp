// The build's version and names (CMake, the version resource, the desktop metadata) and the
// ones the windows show come from two places; they must agree.
#include <QString>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "ui/runtime/app_identity.h"

namespace vantorcl
{
namespace
{

TEST(Identity, TheBuildAndTheWindowsAgree)
{
    EXPECT_EQ(kFileVersion, VANTORCL_PROJECT_VERSION);
    EXPECT_EQ(kDisplayedFileVersion, VANTORCL_DISPLAYED_VERSION);
    EXPECT_EQ(QStringLiteral("%1.%2.0.%3")
                  .arg(kVersionMajor)
                  .arg(kVersionMinor)
                  .arg(kVersionRevision)
                  .toStdString(),
              VANTORCL_PROJECT_VERSION);
    EXPECT_EQ(kFileDescription, VANTORCL_FILE_DESCRIPTION);
    EXPECT_EQ(kProductName, VANTORCL_PRODUCT_NAME);
    EXPECT_EQ(kInternalName, VANTORCL_INTERNAL_NAME);

    std::ifstream metainfo(VANTORCL_METAINFO_FILE);
    std::stringstream text;
    text << metainfo.rdbuf();
    EXPECT_NE(text.str().find("<release version=\"" + std::string(kFileVersion) + "\""),
              std::string::npos);
    EXPECT_NE(text.str().find("<name>" + std::string(kAppTitle) + "</name>"), std::string::npos);
}

} // namespace
} // namespace vantorcl
