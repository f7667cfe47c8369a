#pragma once

#include <cstddef>
#include <cstdint>

// The libFuzzer entry points. Each fuzz_<target>.cpp defines both; the fuzz build links
// libFuzzer's driver, the normal build links replay_main.cpp, which runs every file of the
// target's seed corpus once.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fuzzing {

// A broken invariant: prints what and aborts, so that the fuzzer keeps the input and the
// replay test fails.
[[noreturn]] void fail(const char *what);

// Drops Qt's messages (and so the developer-log lines that go through them): printing a line
// for every input would slow the fuzzer down to a crawl. A fatal message still aborts.
void silenceQtMessages();

inline void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

} // namespace fuzzing
