#pragma once

namespace platform {

/// Where saved files outlive the process. On a desktop the file system already is that
/// storage; in a browser the module's files live in memory and are copied to the page's
/// persistent storage (IndexedDB) when asked.
class PersistentStorage {
public:
    /// Called after every completed save: makes what was written survive a closed page.
    static void Flush();
};

}  // namespace platform
