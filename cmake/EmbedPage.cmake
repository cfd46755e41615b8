# Builds the step-through page's text into C++ source: the HTML template with
# its stylesheet and script inlined, and a Content-Security-Policy that
# allows exactly those two by their SHA-256 hashes, split where the trace's
# data goes.
# The scripts, given in the order they run, become one script element.
#   cmake -DTEMPLATE=... -DSTYLE=... -DSCRIPTS=a.js,b.js -DOUTPUT=... -P EmbedPage.cmake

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

# A C++ string literal of `text`, every byte escaped.
function(cxx_literal text result)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${result} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
string(REPLACE "," ";" scriptFiles "${SCRIPTS}")
set(script "")
foreach(scriptFile IN LISTS scriptFiles)
    file(READ "${scriptFile}" part)
    string(APPEND script "${part}")
endforeach()
foreach(part style script)
    string(SHA256 digest "${${part}}")
    hex_to_base64("${digest}" hash)
    string(REPLACE "@${part}-hash@" "sha256-${hash}" page "${page}")
endforeach()
string(REPLACE "@style@" "${style}" page "${page}")
string(FIND "${page}" "@data@" dataAt)
string(SUBSTRING "${page}" 0 ${dataAt} beforeData)
math(EXPR afterAt "${dataAt} + 6")
string(SUBSTRING "${page}" ${afterAt} -1 afterData)
string(REPLACE "@script@" "${script}" afterData "${afterData}")

cxx_literal("${beforeData}" beforeLiteral)
cxx_literal("${afterData}" afterLiteral)
file(WRITE "${OUTPUT}.new" "// Made from trace/page at build time; do not edit.
#include \"StepPageText.h\"

const char StepPageText::kBeforeData[] = ${beforeLiteral};
const char StepPageText::kAfterData[] = ${afterLiteral};
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
