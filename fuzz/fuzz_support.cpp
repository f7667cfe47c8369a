/*
 * A broken invariant is printed and then aborts the process, which a fuzzer records as a crash; Qt
 * messages are dropped.
 */
#include "fuzz/fuzz_entry.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

} // namespace fuzzing
