# OpenGL ES 3.0 for the window host (DASH_GLES): libGLESv2 and its headers, and Dear ImGui's OpenGL 3
# back end compiled for ES. Debian's libimgui.a holds that back end built for desktop OpenGL, which
# makes calls every frame that ES refuses; the rest of the library (ImGui itself, its SDL back end)
# knows nothing of OpenGL and is used as it is. The back end's source comes from Debian's imgui source
# package, of the same version as the installed headers (scripts/debian-source fetches it once).
find_path(GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
find_library(GLESV2_LIBRARY GLESv2 REQUIRED)
add_library(dash_gles INTERFACE)
target_include_directories(dash_gles SYSTEM INTERFACE ${GLES3_INCLUDE_DIR})
target_link_libraries(dash_gles INTERFACE ${GLESV2_LIBRARY})
target_compile_definitions(dash_gles INTERFACE DASH_GLES=1)

set(DASH_IMGUI_SOURCE_DIR "" CACHE PATH "Dear ImGui's source tree, for its ES 3 back end (default: fetched by scripts/debian-source)")
if(NOT DASH_IMGUI_SOURCE_DIR)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-source imgui
                  OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "DASH_GLES needs Dear ImGui's source: scripts/debian-source imgui failed "
                        "(or give -DDASH_IMGUI_SOURCE_DIR=FOLDER)")
  endif()
  set(DASH_IMGUI_SOURCE_DIR "${fetched}" CACHE PATH "Dear ImGui's source tree, for its ES 3 back end" FORCE)
endif()
set(imgui_backend "${DASH_IMGUI_SOURCE_DIR}/backends/imgui_impl_opengl3.cpp")
if(NOT EXISTS "${imgui_backend}")
  message(FATAL_ERROR "DASH_IMGUI_SOURCE_DIR=${DASH_IMGUI_SOURCE_DIR} has no backends/imgui_impl_opengl3.cpp")
endif()

# The back end must match the headers the rest of ImGui was built with.
set(imgui_versions)
foreach(folder "${DASH_IMGUI_SOURCE_DIR}" ${IMGUI_INCLUDE_DIRS})
  if(EXISTS "${folder}/imgui.h")
    file(STRINGS "${folder}/imgui.h" line REGEX "^#define IMGUI_VERSION +\"")
    list(APPEND imgui_versions "${line}")
  endif()
endforeach()
list(REMOVE_DUPLICATES imgui_versions)
list(LENGTH imgui_versions version_count)
if(NOT version_count EQUAL 1 OR NOT imgui_versions)
  message(FATAL_ERROR "Dear ImGui's source and installed headers differ: ${imgui_versions}")
endif()

# The window host compiles it among its own sources (hosts/CMakeLists.txt), so that every program that
# draws links it ahead of the library, whose desktop one is then never taken.
set(DASH_IMGUI_GLES_BACKEND "${imgui_backend}")
