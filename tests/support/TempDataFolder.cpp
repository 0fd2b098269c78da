/*
 * Ties a uniquely named temporary folder and the process-wide preference store opened on it to one
 * object's lifetime.
 */
#include "support/TempDataFolder.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/services/PreferenceStore.h"

namespace test {

TempDataFolder::TempDataFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary data folder " + pattern);
    m_dir = pattern;
    platform::PreferenceStore::OpenInstance(m_dir);
}

TempDataFolder::~TempDataFolder() {
    platform::PreferenceStore::CloseInstance();
    std::error_code ignored;
    // The error_code overload reports failed removal without throwing from the destructor.
    std::filesystem::remove_all(m_dir, ignored);
}

}  // namespace test
