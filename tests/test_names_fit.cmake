# Fails when the line `ctest -N` lists a test on is wider than 100 columns,
# so that CTest's lines and the test command's summary stay that narrow.
#
#     cmake -DBUILD_DIR=… -P test_names_fit.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N --test-dir ${BUILD_DIR}
                OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest -N failed: ${status}")
endif()
string(REGEX MATCHALL " *Test +#[0-9]+: [^\n]+" tests "${listed}")
list(LENGTH tests count)
if(count EQUAL 0)
    message(FATAL_ERROR "ctest -N listed no test")
endif()
set(too_wide "")
foreach(test IN LISTS tests)
    string(LENGTH "${test}" width)
    if(width GREATER 100)
        string(APPEND too_wide "\n${test} (${width} columns)")
    endif()
endforeach()
if(too_wide)
    message(FATAL_ERROR "tests listed on lines past 100 columns:${too_wide}")
endif()
message("${count} tests, each listed within 100 columns")
