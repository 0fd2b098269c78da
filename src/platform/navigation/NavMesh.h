#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/CrowdSettings.h"

namespace platform {

/// What a crowd agent is made of and how fast it may go.
struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    /// Steer around walls and other agents; off for the last stretch to a target, where
    /// steering keeps an agent from reaching a point near a wall.
    bool avoidance = true;
};

/// Where an agent's move request stands.
enum class NavPathState {
    None,     // no target
    Pending,  // a path is being computed
    Valid,    // following a path (possibly a partial one, ending as close as the mesh allows)
    Failed,   // no path could be found
    Velocity, // driven by a velocity instead of a target
};

struct NavAgentStatus {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    NavPathState path = NavPathState::None;
    bool partial = false;
    /// The end of the path the agent follows (the reachable point nearest its target).
    glm::vec3 pathEnd{0.0f};
    /// Corners of the straightened path ahead; when the last one is the path's end,
    /// `cornerDistance` is the exact remaining distance along the path.
    int corners = 0;
    bool lastCornerIsEnd = false;
    float cornerDistance = 0.0f;
};

/// A baked walkable mesh (one tile), the queries on it and the crowd of agents moving on
/// it. Agents are addressed by the index `AddAgent` returns.
class NavMesh {
public:
    /// Parts of every crowd step walk all slots, used or not: room for a few times the
    /// runners of the busiest level, no more.
    static constexpr int kMaxAgents = 32;
    static constexpr float kMaxAgentRadius = 2.0f;

    /// Loads a tile made by `NavMeshBuilder`, its agents steering as `crowd` says; null (and
    /// `error` set) when it cannot.
    static std::unique_ptr<NavMesh> Create(const std::vector<unsigned char>& tile, std::string& error,
                                           const CrowdSettings& crowd = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The walkable point nearest `position`: searched near it first, then over the whole
    /// mesh. False only when the mesh has no walkable polygon.
    bool NearestPoint(const glm::vec3& position, glm::vec3& out) const;
    /// The walkable point within `halfExtents` of `position` (per axis).
    bool NearestPoint(const glm::vec3& position, const glm::vec3& halfExtents, glm::vec3& out) const;
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // Crowd.
    /// Adds an agent at the walkable point nearest `position`; -1 when the crowd is full or
    /// there is nowhere to stand.
    int AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(int agent);
    void SetAgentParams(int agent, const NavAgentParams& params);
    /// Heads for the walkable point nearest `target` (written to `snapped`).
    bool RequestTarget(int agent, const glm::vec3& target, glm::vec3& snapped);
    /// Drops the target and halts the agent at once.
    void Halt(int agent);
    void SetVelocity(int agent, const glm::vec3& velocity);
    /// Moves the agent to the walkable point nearest `position`, dropping its target.
    bool Warp(int agent, const glm::vec3& position, glm::vec3& placed);
    /// Moves the agent to `position`, halting it there. A short hop over the mesh of an agent
    /// that follows a path (or waits for one) keeps its target and the rest of its path
    /// (`keptPath` true); any other move is a `Warp`, and the caller asks for a new path.
    bool Teleport(int agent, const glm::vec3& position, glm::vec3& placed, bool& keptPath);
    /// Advances every agent by `dt` (callers keep steps short, at most 1/30 s).
    void Update(float dt);
    NavAgentStatus AgentStatus(int agent) const;
    /// Length of the agent's whole straightened path from its position to the path's end.
    float PathLength(int agent) const;

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
