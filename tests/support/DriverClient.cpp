/*
 * Runs the game's binary as a child process and talks to it over two pipes, one line per command
 * and one per reply. The constructor forks and starts the child, Send turns JSON into a line for
 * SendLine, and SendLine waits for the answer through ReadLine. Bytes read but not yet handed out
 * stay in m_buffer, and m_eof marks that no more will be read. Close must come last, as it ends
 * the pipes and collects the exit code; the destructor calls it if the test did not.
 */
#include "support/DriverClient.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace test {
namespace {
// The process id keeps parallel test processes apart and the counter keeps clients within one
// apart: process 812 gets names ending in 812-0, then 812-1. Leftovers under a reused id are
// removed first.
std::filesystem::path FreshFolder() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("cartbrawl-driver-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

std::filesystem::path DriverClient::Binary() { return CARTBRAWL_BINARY; }

DriverClient::DriverClient(std::vector<std::string> args, std::vector<std::string> env, int replyTimeoutSeconds) : m_timeoutSeconds(replyTimeoutSeconds) {
    m_dataDir = FreshFolder();
    m_stderr = m_dataDir / "stderr.txt";
    bool hasDataDir = false;
    for (const auto& a : args) hasDataDir = hasDataDir || a == "--data-dir";
    std::vector<std::string> argv{Binary().string(), "--driver"};
    argv.insert(argv.end(), args.begin(), args.end());
    // A caller's own folder is left in place at the end, since the destructor removes only
    // m_dataDir.
    if (!hasDataDir) {
        argv.push_back("--data-dir");
        argv.push_back((m_dataDir / "data").string());
    }

    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        ADD_FAILURE() << "cannot make pipes";
        return;
    }
    const int errFile = open(m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (errFile >= 0) dup2(errFile, STDERR_FILENO);
        // putenv keeps the pointer itself, which holds here because the child's copy of env lives
        // until execv.
        for (auto& e : env) putenv(e.data());
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    // The parent must drop its copies of the child's ends, or reading would not reach end of file
    // when the child exits.
    close(toChild[0]);
    close(fromChild[1]);
    if (errFile >= 0) close(errFile);
    m_in = toChild[1];
    m_out = fromChild[0];
    signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not kill it
    if (m_pid < 0) ADD_FAILURE() << "cannot start " << Binary();
}

DriverClient::~DriverClient() {
    if (m_pid > 0) Close();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

// Returns the next line without its newline, or an empty string at the end or on timeout. With
// "a\nb" buffered it gives "a" and keeps "b" until its newline arrives. The timeout restarts with
// each chunk.
std::string DriverClient::ReadLine() {
    while (true) {
        if (const std::size_t nl = m_buffer.find('\n'); nl != std::string::npos) {
            std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return line;
        }
        if (m_eof || m_out < 0) return {};
        pollfd p{m_out, POLLIN, 0};
        const int ready = poll(&p, 1, m_timeoutSeconds * 1000);
        if (ready == 0) {
            ADD_FAILURE() << "no reply within " << m_timeoutSeconds << " s; stderr:\n" << StderrText();
            m_eof = true;
            return {};
        }
        if (ready < 0 && errno == EINTR) continue;
        char chunk[65536];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0) {
            m_eof = true;
            continue;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string DriverClient::SendLine(const std::string& line) {
    const std::string out = line + "\n";
    if (m_in < 0 || write(m_in, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
        ADD_FAILURE() << "cannot send " << line << "; stderr:\n" << StderrText();
        return {};
    }
    const std::string reply = ReadLine();
    if (reply.empty()) ADD_FAILURE() << "no reply to " << line << "; stderr:\n" << StderrText();
    return reply;
}

// dump() without an indent escapes newlines, so a command stays on one line. An unreadable reply
// becomes an object with ok false, so the caller can go on.
nlohmann::json DriverClient::Send(const nlohmann::json& command) {
    const std::string reply = SendLine(command.dump());
    try {
        return nlohmann::json::parse(reply);
    } catch (const nlohmann::json::parse_error& e) {
        ADD_FAILURE() << "the reply to " << command.dump() << " is not JSON: \"" << reply << "\"";
        return nlohmann::json{{"ok", false}, {"error", "<no reply>"}};
    }
}

// Closing the child's input first signals the end of commands. Returns -1 if already closed or
// ended by a signal, and 127 if execv failed.
int DriverClient::Close(std::vector<std::string>* trailing) {
    if (m_pid <= 0) return -1;
    if (m_in >= 0) close(m_in);
    m_in = -1;
    // Whatever it still writes is read to the end, so it never blocks on a full pipe.
    for (std::string line = ReadLine(); !m_eof || !line.empty(); line = ReadLine())
        if (trailing && !line.empty()) trailing->push_back(line);
    if (m_out >= 0) close(m_out);
    m_out = -1;
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DriverClient::StderrText() const {
    std::ifstream in(m_stderr);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace test
