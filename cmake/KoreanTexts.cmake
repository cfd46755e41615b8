# Converts the trace reader's Korean texts to CP949 with the iconv command,
# for a build whose C library cannot: each line of SOURCE that opens with
# {"text", is one, whether what goes with it follows on the line or the next. Writes them as a C++ table of KoreanText {utf8, cp949}.
#   cmake -DSOURCE=TraceTexts.cpp -DOUTPUT=KoreanTexts.inc -P KoreanTexts.cmake

cmake_minimum_required(VERSION 3.25)

# A C++ string literal of the bytes of `file`, every byte escaped.
function(cxx_literal_of_file file result)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${result} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

file(STRINGS "${SOURCE}" lines ENCODING UTF-8 REGEX "^ *[{]\"[^\"]*\",( |$)")
set(rows "")
set(scratch "${OUTPUT}.text")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ *[{]\"([^\"]*)\",.*$" "\\1" text "${line}")
    file(WRITE "${scratch}" "${text}")
    execute_process(COMMAND iconv -f UTF-8 -t CP949 "${scratch}"
                    OUTPUT_FILE "${scratch}.cp949" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "iconv cannot convert \"${text}\" to CP949")
    endif()
    cxx_literal_of_file("${scratch}" utf8)
    cxx_literal_of_file("${scratch}.cp949" cp949)
    string(APPEND rows "    {${utf8}, ${cp949}},\n")
endforeach()
file(REMOVE "${scratch}" "${scratch}.cp949")
if(rows STREQUAL "")
    message(FATAL_ERROR "no Korean texts found in ${SOURCE}")
endif()
file(WRITE "${OUTPUT}.new" "// Made from ${SOURCE} at build time; do not edit.
constexpr KoreanText kKoreanTexts[] = {
${rows}};
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
