# Writes the game's source files as C++ data, each under its name in the
# project, so that what is shown beside a trace is the code as it was built.
#   cmake -DROOT=project -DFILES=src/a.cpp,src/a.h -DOUTPUT=GameSourceText.cpp
#         -P EmbedSource.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CxxLiteral.cmake)

string(REPLACE "," ";" files "${FILES}")
set(entries "")
foreach(name IN LISTS files)
    file(READ "${ROOT}/${name}" text)
    cxx_literal("${text}" literal)
    string(LENGTH "${text}" length)
    string(APPEND entries "        {\"${name}\", std::string_view(${literal}, ${length})},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made from the game's source at build time; do not edit.
#include \"GameSource.h\"

const std::vector<SourceFile>& GameSource::files() {
    static const std::vector<SourceFile> kFiles = {
${entries}    };
    return kFiles;
}
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
