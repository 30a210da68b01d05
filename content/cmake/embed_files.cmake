# Writes a C++ source that holds the given data files as string literals, so the game
# and its tests find their data wherever the binary runs.
#   cmake -DOUT=file.cpp -DROOT=dir -DFILES="a|b" -P embed_files.cmake
set(body "// Generated from content/data by content/cmake/embed_files.cmake. Do not edit.\n")
string(APPEND body "#include \"content/data/embedded_data.h\"\n\nnamespace content {\n")
string(APPEND body "const std::vector<EmbeddedFile>& EmbeddedFiles() {\n")
string(APPEND body "    static const std::vector<EmbeddedFile> files = {\n")
string(REPLACE "|" ";" FILES "${FILES}")
foreach(f IN LISTS FILES)
  file(RELATIVE_PATH rel "${ROOT}" "${f}")
  file(READ "${f}" text)
  string(APPEND body "        {\"${rel}\", R\"spoton_data(${text})spoton_data\"},\n")
endforeach()
string(APPEND body "    };\n    return files;\n}\n}  // namespace content\n")
file(WRITE "${OUT}.tmp" "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
