/*
 * Keeps a private copy of the original standard output for replies and points descriptor 1 at
 * standard error.
 */
#include "app/DriverReplyChannel.h"

#include <unistd.h>

namespace app {

DriverReplyChannel::DriverReplyChannel() {
    // Text still buffered must go out first, or it would follow the descriptor to standard error.
    std::fflush(stdout);
    const int replies = dup(STDOUT_FILENO);
    if (replies < 0) return;
    dup2(STDERR_FILENO, STDOUT_FILENO);
    m_out = fdopen(replies, "w");
}

DriverReplyChannel::~DriverReplyChannel() {
    if (m_out) std::fclose(m_out);
}

void DriverReplyChannel::Write(const std::string& line) {
    std::fputs(line.c_str(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

}  // namespace app
