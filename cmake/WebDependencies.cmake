# Libraries of the browser build, from the prefix scripts/web-deps fills.
if(NOT CARTBRAWL_WEB_PREFIX)
  message(FATAL_ERROR "CARTBRAWL_WEB_PREFIX is not set: build the browser version with scripts/web")
endif()
set(prefix ${CARTBRAWL_WEB_PREFIX})

add_library(web_bullet INTERFACE)
target_include_directories(web_bullet SYSTEM INTERFACE ${prefix}/include/bullet)
target_link_libraries(web_bullet INTERFACE
  ${prefix}/lib/libBulletDynamics.a ${prefix}/lib/libBulletCollision.a ${prefix}/lib/libLinearMath.a)
add_library(PkgConfig::BULLET ALIAS web_bullet)

add_library(recastnav INTERFACE)
target_include_directories(recastnav SYSTEM INTERFACE ${prefix}/include)
target_link_libraries(recastnav INTERFACE
  ${prefix}/lib/libDetourCrowd.a ${prefix}/lib/libDetour.a ${prefix}/lib/libRecast.a)
# The recast sources of the browser build are an older snapshot; the navigation layer
# bridges the few calls whose signatures differ.
target_compile_definitions(recastnav INTERFACE CARTBRAWL_RECAST_SNAPSHOT=1)
add_library(RecastNavigation::All ALIAS recastnav)

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${prefix}/host-include)
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(web_fmt INTERFACE)
target_link_libraries(web_fmt INTERFACE web_headers)
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS web_fmt)

if(CARTBRAWL_BUILD_GFX)
  add_library(web_sdl2 INTERFACE)
  target_include_directories(web_sdl2 SYSTEM INTERFACE ${prefix}/include/SDL2)
  target_link_libraries(web_sdl2 INTERFACE ${prefix}/lib/libSDL2.a)
  add_library(SDL2::SDL2 ALIAS web_sdl2)
  set(GLES3_INCLUDE_DIR ${prefix}/gles-include)
endif()

# Data errors are thrown while loading, so exceptions stay on, as WebAssembly's own exception
# handling: the toolchain's default routes every call that might unwind through JavaScript
# glue, a fifth of the frame time. Browsers and node have run it since 2021.
add_compile_options(-fwasm-exceptions)
# This toolchain's coroutines still live in std::experimental (see platform/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
