#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class World;

/// A scene parsed and checked, ready to enter the world. Creating it cannot fail.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual void Instantiate(World& world) = 0;
};

/// Where scenes come from (the content loader). `Prepare` throws `DataError` for bad data
/// and touches nothing, so a failed load leaves the running scene as it was.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Scenes in the build.
    virtual int Count() const = 0;
    /// Scenes that can be loaded: the build's, then any kept for development only.
    virtual int LoadableCount() const { return Count(); }
    virtual std::string NameAt(int index) const = 0;
    /// Build index of the scene named `name`, or -1.
    virtual int IndexOf(std::string_view name) const = 0;
    virtual std::unique_ptr<PreparedScene> Prepare(int index) = 0;
};

}  // namespace platform
