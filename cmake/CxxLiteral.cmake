# A C++ string literal of `text`, every byte escaped, so that no text can end
# it early or be read as anything but its bytes.
function(cxx_literal text result)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${result} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# A C++ array initializer of `text`'s bytes and a closing NUL, for a text
# longer than a string literal may be.
function(cxx_char_array text result)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
    string(REGEX REPLACE "(('\\\\x..',){16})" "\\1\n    " bytes "${bytes}")
    set(${result} "{\n    ${bytes}'\\0'}" PARENT_SCOPE)
endfunction()
