# A C++ string literal of `text`, every byte escaped, so that no text can end
# it early or be read as anything but its bytes.
function(cxx_literal text result)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${result} "\"${escaped}\"" PARENT_SCOPE)
endfunction()
