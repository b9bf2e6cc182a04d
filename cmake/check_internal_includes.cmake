# Fails when a file includes another library's internal header. A library's internal headers
# live in src/LIB/internal/; only src/LIB/ itself, its tests in tests/LIB/ and the fuzz targets
# in fuzz/ may include them.
# Run as: cmake -DROOT=<source dir> -P check_internal_includes.cmake
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
    "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp"
    "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/fuzz/*.cpp" "${ROOT}/bench/*.h"
    "${ROOT}/bench/*.cpp")
set(violations "")
foreach(source ${sources})
    file(STRINGS "${ROOT}/${source}" includes REGEX "^#include \"[a-z_]+/internal/")
    foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([a-z_]+)/internal/.*" "\\1" library "${line}")
        if(NOT source MATCHES "^((src|tests)/${library}/|fuzz/)")
            string(APPEND violations "\n  ${source}: ${line}")
        endif()
    endforeach()
endforeach()
if(violations)
    message(FATAL_ERROR "internal headers included from outside their library:${violations}")
endif()
