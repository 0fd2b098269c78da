#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

/// Runs the real `cartbrawl --driver` as a child process and talks to it line by line:
/// each command written to its standard input, each reply read from its standard output.
/// Its standard error goes to a file (`StderrText`). A reply that does not come within
/// the timeout, or that is not JSON, fails the test.
class DriverClient {
public:
    /// `args` come after `--driver`; a fresh data folder is added unless `args` names one.
    /// `env` ("NAME=value") is added to the program's environment.
    explicit DriverClient(std::vector<std::string> args, std::vector<std::string> env = {}, int replyTimeoutSeconds = 120);
    ~DriverClient();
    DriverClient(const DriverClient&) = delete;
    DriverClient& operator=(const DriverClient&) = delete;

    /// Sends one command and returns its reply.
    nlohmann::json Send(const nlohmann::json& command);
    /// Sends a raw line (it may be anything) and returns the reply line as it came.
    std::string SendLine(const std::string& line);

    /// Ends the input and waits for the program; its exit status (-1: it did not exit
    /// normally). Lines it wrote after the last reply come back in `trailing`.
    int Close(std::vector<std::string>* trailing = nullptr);

    const std::filesystem::path& DataDir() const { return m_dataDir; }
    std::string StderrText() const;

    /// The program under test (set by the build).
    static std::filesystem::path Binary();

private:
    std::string ReadLine();

    int m_pid = -1;
    int m_in = -1;   // the child's standard input
    int m_out = -1;  // the child's standard output
    int m_timeoutSeconds;
    std::string m_buffer;
    bool m_eof = false;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_stderr;
};

}  // namespace test
