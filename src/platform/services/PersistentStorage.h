#pragma once
#include <string>

namespace platform {

/// Where saved files outlive the process. On a desktop the file system already is that
/// storage; in a browser the module's files live in memory and are copied to the page's
/// persistent storage (IndexedDB) when asked.
class PersistentStorage {
public:
    /// Called after every completed save: makes what was written survive a closed page.
    static void Flush();
    /// Why that storage refused the last copy, in plain words ("the browser refused its
    /// storage"); empty while it works. Reported by the page.
    static const std::string& Problem();
    static void SetProblem(std::string problem);
};

}  // namespace platform
