#pragma once

#include <QString>
#include <cstdio>

namespace lanxi::test {

// The exit code CTest reads as "skipped".
inline constexpr int skippedExitCode = 77;

// A PostgreSQL run needs a server that the test command started or that the developer names
// with LANXI_TEST_PGPORT (and PGHOST/PGUSER); without one the tests are skipped, so a plain
// ctest never reaches a server of the developer's own on the default port.
inline bool postgresServerNamed() {
    if (qEnvironmentVariable("LANXI_TEST_ENGINE").toLower() != QLatin1String("postgresql"))
        return true;
    if (qEnvironmentVariableIntValue("LANXI_TEST_PGPORT") > 0) return true;
    std::fputs(
        "No PostgreSQL server named for the tests: run ./test.sh, or set "
        "LANXI_TEST_PGPORT (with PGHOST and PGUSER) to a server you mean.\n",
        stderr);
    return false;
}

}  // namespace lanxi::test
