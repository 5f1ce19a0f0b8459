# The libraries of the browser build: Debian's sources built with emscripten by scripts/web, which
# passes where each one is (DASH_WEB_SDL2, DASH_WEB_MIXER, DASH_WEB_BULLET, DASH_WEB_SQLITE,
# DASH_WEB_IMGUI) and a folder holding only the header-only libraries
# (DASH_WEB_HEADERS): emcc's sysroot keeps /usr/include off the path, and all of it would bring the
# machine's own headers.
foreach(name SDL2 MIXER BULLET SQLITE IMGUI HEADERS)
  if(NOT DASH_WEB_${name})
    message(FATAL_ERROR "DASH_WEB_${name} is not set: build the browser version with scripts/web")
  endif()
endforeach()

# C++20 library pieces emscripten's libc++ 14 lacks (see cmake/web/include).
add_library(dash_web_shims INTERFACE)
target_include_directories(dash_web_shims SYSTEM INTERFACE
  ${PROJECT_SOURCE_DIR}/cmake/web/include ${DASH_WEB_HEADERS})
target_compile_definitions(dash_web_shims INTERFACE FMT_HEADER_ONLY=1)
# clang 14 warns at every co_await that it found the types in std::experimental (our shim's doing).
target_compile_options(dash_web_shims INTERFACE -Wno-deprecated-experimental-coroutine)
# The game catches exceptions (a bad content file, a thread that cannot start): emscripten turns
# them off unless asked.
target_compile_options(dash_web_shims INTERFACE -fexceptions)
target_link_options(dash_web_shims INTERFACE -fexceptions)
link_libraries(dash_web_shims)

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION ${DASH_WEB_SQLITE}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${DASH_WEB_SQLITE}/include)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${DASH_WEB_BULLET}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${DASH_WEB_BULLET}/lib/libBulletDynamics.a ${DASH_WEB_BULLET}/lib/libBulletCollision.a
  ${DASH_WEB_BULLET}/lib/libLinearMath.a)

# SDL2's own headers before emcc's SDL 1 ones, which share their names.
add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM BEFORE INTERFACE
  ${DASH_WEB_SDL2}/include/SDL2 ${DASH_WEB_SDL2}/include)
target_link_libraries(SDL2::SDL2 INTERFACE ${DASH_WEB_SDL2}/lib/libSDL2.a)
add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
target_include_directories(SDL2_mixer::SDL2_mixer SYSTEM INTERFACE ${DASH_WEB_MIXER}/include/SDL2)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE ${DASH_WEB_MIXER}/lib/libSDL2_mixer.a SDL2::SDL2)

add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_include_directories(PkgConfig::IMGUI SYSTEM INTERFACE ${DASH_WEB_IMGUI}/include/imgui)
target_link_libraries(PkgConfig::IMGUI INTERFACE ${DASH_WEB_IMGUI}/lib/libimgui.a)
