#include "platform/navigation/NavigationTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace platform {

void RegisterNavigationTypes(TypeRegistry& registry) {
    registry.Component<NavMeshSurface>("NavMeshSurface")
        .Field("m_AgentRadius", &NavMeshSurface::m_AgentRadius)
        .Field("m_AgentHeight", &NavMeshSurface::m_AgentHeight)
        .Field("m_MaxClimb", &NavMeshSurface::m_MaxClimb)
        .Field("m_MaxSlope", &NavMeshSurface::m_MaxSlope)
        .Field("m_CellSize", &NavMeshSurface::m_CellSize)
        .Field("m_CellHeight", &NavMeshSurface::m_CellHeight)
        .Field("m_MaxCellsPerSide", &NavMeshSurface::m_MaxCellsPerSide, FieldLimit::Range(1, 16384))
        .Method("Bake", static_cast<bool (NavMeshSurface::*)()>(&NavMeshSurface::Bake));
    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Field("m_Speed", &NavMeshAgent::m_Speed)
        .Field("m_AngularSpeed", &NavMeshAgent::m_AngularSpeed)
        .Field("m_Acceleration", &NavMeshAgent::m_Acceleration)
        .Field("m_StoppingDistance", &NavMeshAgent::m_StoppingDistance)
        .Field("m_Radius", &NavMeshAgent::m_Radius, FieldLimit::WorldExtent())
        .Field("m_Height", &NavMeshAgent::m_Height, FieldLimit::WorldExtent());
}

}  // namespace platform
