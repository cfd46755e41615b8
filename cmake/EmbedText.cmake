# Writes a text file as a C++ function that returns it, so that a program
# carries the file rather than having to find it.
#   cmake -DSOURCE=file.py -DFUNCTION=name -DHEADER=Name.h -DOUTPUT=Name.cpp
#         -P EmbedText.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CxxLiteral.cmake)

file(READ "${SOURCE}" text)
cxx_char_array("${text}" bytes)
file(WRITE "${OUTPUT}.new" "// Made from ${FUNCTION}'s text at build time; do not edit.
#include \"${HEADER}\"

const char* ${FUNCTION}() {
    static const char kText[] = ${bytes};
    return kText;
}
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
