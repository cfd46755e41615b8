# Compiles a message catalog with msgfmt and writes it as a C++ array, for
# programs that carry their catalog inside them (the Windows programs).
# Without msgfmt the array is empty and the programs speak English.
#   cmake -DMSGFMT=/usr/bin/msgfmt -DSOURCE=ko.po -DOUTPUT=KoreanCatalog.cpp -P EmbedCatalog.cmake

cmake_minimum_required(VERSION 3.25)

set(bytes "")
set(size 0)
if(MSGFMT)
    execute_process(COMMAND "${MSGFMT}" --check -o "${OUTPUT}.mo" "${SOURCE}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "msgfmt cannot compile ${SOURCE}")
    endif()
    file(READ "${OUTPUT}.mo" hex HEX)
    file(REMOVE "${OUTPUT}.mo")
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
endif()
file(WRITE "${OUTPUT}.new" "// Made from ${SOURCE} at build time; do not edit.
#include \"KoreanCatalog.h\"

const unsigned char kKoreanCatalog[] = {
    ${bytes}0};
const std::size_t kKoreanCatalogSize = ${size};
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
