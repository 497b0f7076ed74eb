/*
 * Reports the failed write, then exits at once without running destructors or exit handlers.
 */
#include "output/write_failure.h"

#include "base/report.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

void failWrite(const std::string& target)
{
    reportError(target, errno ? std::strerror(errno) : "write failed");
    std::_Exit(1);
}
