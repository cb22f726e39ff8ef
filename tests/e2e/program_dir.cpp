/*
 * Fills a test's directory with fixed CRLF data files; only the first-run flag varies.
 */
#include "tests/e2e/program_dir.h"

namespace vantorcl::testing
{

void WriteSmallList(const TempDir& dir, const std::string& firstime)
{
    dir.Write("romdb.dat", "Big Race 64 (U)\r\n\r\nAqua Glider (E)\r\nquiet_town (J) [!]\r\n");
    // Section names are the list names without their spaces, "Big Race 64 (U)" giving
    // [BigRace64(U)]; quiet_town has no section.
    dir.Write("rominfo.dat", "[BigRace64(U)]\r\nMICROCODE=PLY\r\npl=5\r\nRS=100%\r\n"
                             "COMMENT=Fine\r\n[AquaGlider(E)]\r\nMICROCODE=PLYEX\r\npl=3\r\n");
    dir.Write("vantorcl.ini",
              "[SETTINGS]\r\nclversion=3.2\r\nfirstime=" + firstime + "\r\ntotalroms=3\r\n");
}

} // namespace vantorcl::testing
