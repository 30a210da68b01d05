# The libraries of the browser build, as scripts/web-setup leaves them in SPOTON_WEB_DEPS
# (a prefix with include/ and lib/), under the target names the desktop build gets from
# find_package and pkg-config, so the rest of the build does not tell the two apart.
if(NOT SPOTON_WEB_DEPS OR NOT EXISTS "${SPOTON_WEB_DEPS}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "SPOTON_WEB_DEPS must name the folder made by scripts/web-setup")
endif()
set(_web "${SPOTON_WEB_DEPS}/prefix")

function(spoton_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${_web}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${target} INTERFACE ${libs} ${ARG_LINK})
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  if(ARG_OPTIONS)
    target_compile_options(${target} INTERFACE ${ARG_OPTIONS})
  endif()
endfunction()

spoton_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${_web}/include/SDL2")
spoton_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES "${_web}/include/SDL2"
  LINK SDL2::SDL2)
spoton_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${_web}/include")
spoton_web_library(nlohmann_json::nlohmann_json INCLUDES "${_web}/include")
spoton_web_library(glm::glm INCLUDES "${_web}/include")
spoton_web_library(PkgConfig::STB LIBS stb INCLUDES "${_web}/include" "${_web}/include/stb")
spoton_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES "${_web}/include/imgui" "${_web}/include/stb"
  LINK SDL2::SDL2)
# GL comes with the compiler (WebGL 2 through its GLES 3 headers).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(BULLET_INCLUDE_DIRS "${_web}/include/bullet")
set(BULLET_LIBRARIES "${_web}/lib/libBulletDynamics.a" "${_web}/lib/libBulletCollision.a"
  "${_web}/lib/libLinearMath.a")

# The game catches exceptions (data files, the console): JavaScript-based unwinding, the
# kind the compiler's prebuilt runtime libraries offer.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The standard headers the compiler's C++ library lacks (cmake/web_include).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web_include)
# EM_ASM blocks name their arguments $0, $1 …
# The compiler finds the coroutine support of its C++ library under std::experimental.
target_compile_options(spoton_options INTERFACE -Wno-dollar-in-identifier-extension
  -Wno-deprecated-experimental-coroutine)
