# Run by CPack once the package is made: copies it into the release folder
# and writes SHA256SUMS there over it and the other files of the release,
# as sha256sum -c reads them.
set(names "")
foreach(path IN LISTS CPACK_PACKAGE_FILES)
    file(COPY "${path}" DESTINATION "${CPACK_RELEASE_FOLDER}")
    get_filename_component(name "${path}" NAME)
    list(APPEND names "${name}")
endforeach()
set(lines "")
foreach(name IN LISTS names CPACK_RELEASE_FILES)
    file(SHA256 "${CPACK_RELEASE_FOLDER}/${name}" hash)
    string(APPEND lines "${hash}  ${name}\n")
endforeach()
file(WRITE "${CPACK_RELEASE_FOLDER}/SHA256SUMS" "${lines}")
