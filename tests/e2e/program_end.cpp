/*
 * Races the application's event loop against a one-shot timer.
 */
#include "tests/e2e/program_end.h"

#include <QApplication>
#include <QTimer>

namespace vantorcl::testing
{

int ExecUntilProgramEnds(int limitMs)
{
    constexpr int kNeverEnded = 99;
    // Local, so returning destroys it and no late exit(99) can end a later loop.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(kNeverEnded); });
    stuck.start(limitMs);
    return QApplication::exec();
}

} // namespace vantorcl::testing
