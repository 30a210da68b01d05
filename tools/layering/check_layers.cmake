# Checks that dependencies point one way: app -> content -> game -> engine -> libraries.
#
#   cmake -DROOT=<source tree> -P check_layers.cmake
#
# Reads every C++ source and header under ROOT/engine, ROOT/game and ROOT/content and
# fails (non-zero exit, one line per offence naming the file, the line and the include)
# when a file includes a folder that sits above its own layer (engine/ may name neither
# game/ nor content/ nor app/, game/ neither content/ nor app/, content/ not app/), when a
# game file includes a platform library's header directly (the game sees engine types
# only), or when any of them climbs out of its folder with "../" (a way round the rest).

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "check_layers: pass -DROOT=<source tree>")
endif()

# layer -> regular expression of the include paths it must not name
set(climbing "(^|/)\\.\\./")
set(forbidden_engine "^(game|content|app|tools)/|${climbing}")
set(forbidden_game "^(content|app|tools)/|^(SDL2?/|SDL[._]|epoxy/|GL/|btBullet|Bullet|LinearMath/|sqlite3\\.h|imgui)|${climbing}")
set(forbidden_content "^(app|tools)/|${climbing}")

set(offences 0)
foreach(layer engine game content)
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
      if(path MATCHES "${forbidden_${layer}}")
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        message("check_layers: ${shown}: ${layer}/ may not include \"${path}\"")
        math(EXPR offences "${offences} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences GREATER 0)
  message(FATAL_ERROR "check_layers: ${offences} include(s) against the layering")
endif()
message("check_layers: engine/, game/ and content/ keep to their layers")
