#pragma once
#include <string>

#include "platform/core/Tracked.h"

namespace platform {

/// A shared, authored data object loaded once per process from `content/assets/` and kept
/// until the process ends. Its run-time state lives as long.
class DataAsset : public Tracked {
public:
    ~DataAsset() override = default;
    /// The asset's path under `content/assets/` without the extension ("products/Cereal").
    const std::string& AssetPath() const { return m_assetPath; }
    void SetAssetPath(std::string path) { m_assetPath = std::move(path); }
    /// Runs once after every field has loaded.
    virtual void OnLoaded() {}

private:
    std::string m_assetPath;
};

}  // namespace platform
