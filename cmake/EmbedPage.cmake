# Builds a page of the step-through view: TEMPLATE with the views of VIEWS
# (titled as the template's own <title>), its stylesheets inlined as one
# style element, its scripts as one script element, and a
# Content-Security-Policy that allows exactly those by their SHA-256 hashes.
# The lists run in the order given.
#   cmake -DTEMPLATE=... -DVIEWS=... -DSTYLES=a.css,b.css -DSCRIPTS=a.js,b.js
#         -DOUTPUT=... [-DGLUE=glue.js -DWASM=game.wasm] -P EmbedPage.cmake
# An OUTPUT ending in .cpp is C++ source for the trace reader, split where
# the trace's data goes. Otherwise OUTPUT is the page itself, and may take
# GLUE, a script of its own that is not strict code, and WASM, a module
# written in base64 where the template says @wasm@.

cmake_minimum_required(VERSION 3.25)

# The base64 form of a hexadecimal digest, as CSP hashes are written.
function(hex_to_base64 hex result)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" length)
    set(encoded "")
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 6 group)
        string(LENGTH "${group}" groupLength)
        set(padding "")
        if(groupLength EQUAL 2)
            string(APPEND group "0000")
            set(padding "==")
        elseif(groupLength EQUAL 4)
            string(APPEND group "00")
            set(padding "=")
        endif()
        math(EXPR value "0x${group}")
        foreach(shift 18 12 6 0)
            math(EXPR index "(${value} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 character)
            string(APPEND encoded "${character}")
        endforeach()
        if(padding)
            string(LENGTH "${encoded}" encodedLength)
            string(LENGTH "${padding}" paddingLength)
            math(EXPR keep "${encodedLength} - ${paddingLength}")
            string(SUBSTRING "${encoded}" 0 ${keep} encoded)
            string(APPEND encoded "${padding}")
        endif()
        math(EXPR at "${at} + 6")
    endwhile()
    set(${result} "${encoded}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/CxxLiteral.cmake)

# The files of a comma-separated list, joined.
function(read_joined list result)
    string(REPLACE "," ";" files "${list}")
    set(joined "")
    foreach(file IN LISTS files)
        file(READ "${file}" part)
        string(APPEND joined "${part}")
    endforeach()
    set(${result} "${joined}" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" page)
file(READ "${VIEWS}" views)
string(REGEX MATCH "<title>([^<]*)</title>" title "${page}")
string(REPLACE "@title@" "${CMAKE_MATCH_1}" views "${views}")
string(REPLACE "@views@" "${views}" page "${page}")
read_joined("${STYLES}" style)
read_joined("${SCRIPTS}" script)
set(parts style script)
if(DEFINED GLUE)
    file(READ "${GLUE}" glue)
    list(APPEND parts glue)
endif()
foreach(part IN LISTS parts)
    string(SHA256 digest "${${part}}")
    hex_to_base64("${digest}" hash)
    string(REPLACE "@${part}-hash@" "sha256-${hash}" page "${page}")
endforeach()
string(REPLACE "@style@" "${style}" page "${page}")

if(NOT OUTPUT MATCHES "\\.cpp$")
    if(DEFINED WASM)
        execute_process(COMMAND base64 -w 0 "${WASM}" OUTPUT_VARIABLE wasm COMMAND_ERROR_IS_FATAL ANY)
        string(REPLACE "@wasm@" "${wasm}" page "${page}")
    endif()
    # The scripts go in last, so that no text of theirs is taken for a
    # placeholder.
    if(DEFINED GLUE)
        string(REPLACE "@glue@" "${glue}" page "${page}")
    endif()
    string(REPLACE "@script@" "${script}" page "${page}")
    file(WRITE "${OUTPUT}.new" "${page}")
else()
    string(FIND "${page}" "@data@" dataAt)
    string(SUBSTRING "${page}" 0 ${dataAt} beforeData)
    math(EXPR afterAt "${dataAt} + 6")
    string(SUBSTRING "${page}" ${afterAt} -1 afterData)
    string(REPLACE "@script@" "${script}" afterData "${afterData}")
    # The scripts make the second part longer than a string literal may be.
    cxx_char_array("${beforeData}" beforeLiteral)
    cxx_char_array("${afterData}" afterLiteral)
    file(WRITE "${OUTPUT}.new" "// Made from trace/page at build time; do not edit.
#include \"StepPageText.h\"

const char StepPageText::kBeforeData[] = ${beforeLiteral};
const char StepPageText::kAfterData[] = ${afterLiteral};
")
endif()
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
