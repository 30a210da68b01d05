# The browser build's program: spoton.js + spoton.wasm + spoton.data (the font), with
# our own page beside them in build-web/site/.
set(SPOTON_SITE ${PROJECT_BINARY_DIR}/site)
set(SPOTON_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_executable(spoton web_runner.cpp)
set_property(TARGET spoton APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/library_spoton.js)
target_link_libraries(spoton PRIVATE spoton_app engine_audio engine_device engine_render
  SDL2::SDL2 spoton_options)
set_target_properties(spoton PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SPOTON_SITE})
target_link_options(spoton PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_spoton_start,_spoton_command,_spoton_set_tilt"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS,UTF8ToString"
  "--js-library=${CMAKE_CURRENT_SOURCE_DIR}/web/library_spoton.js"
  "--preload-file=${SPOTON_FONT}@${SPOTON_FONT}")
# The page's own files beside the program, copied again whenever one changes.
set(SPOTON_PAGE_OUTPUTS)
foreach(f IN ITEMS index.html spoton_page.js)
  add_custom_command(OUTPUT ${SPOTON_SITE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${SPOTON_SITE}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} VERBATIM)
  list(APPEND SPOTON_PAGE_OUTPUTS ${SPOTON_SITE}/${f})
endforeach()
add_custom_target(spoton_page ALL DEPENDS ${SPOTON_PAGE_OUTPUTS})
add_dependencies(spoton spoton_page)
