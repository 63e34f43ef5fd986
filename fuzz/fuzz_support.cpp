#include "fuzz_support.h"

#include <QCoreApplication>

namespace fuzz {

void MakeApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and kept for the whole run.
    static QCoreApplication* application = new QCoreApplication(*argc, *argv);
    (void)application;
}

} // namespace fuzz
