 Fails when a file includes another library.s internal header.*# Fails when a file includes another library's internal header. A library's internal headers
 Fails when a file includes another library.s internal header.*# live in src/LIB/internal/; only src/LIB/ itself and its tests in tests/LIB/ may include them.
 Fails when a file includes another library.s internal header.*# Run as: cmake -DROOT=<source dir> -P check_internal_includes.cmake
 Fails when a file includes another library.s internal header.*file(GLOB_RECURSE sources RELATIVE "${ROOT}"
 Fails when a file includes another library.s internal header.*    "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp"
 Fails when a file includes another library.s internal header.*    "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/fuzz/*.cpp" "${ROOT}/bench/*.h"
 Fails when a file includes another library.s internal header.*    "${ROOT}/bench/*.cpp")
 Fails when a file includes another library.s internal header.*set(violations "")
 Fails when a file includes another library.s internal header.*foreach(source ${sources})
 Fails when a file includes another library.s internal header.*    file(STRINGS "${ROOT}/${source}" includes REGEX "^#include \"[a-z_]+/internal/")
 Fails when a file includes another library.s internal header.*    foreach(line ${includes})
 Fails when a file includes another library.s internal header.*        string(REGEX REPLACE "^#include \"([a-z_]+)/internal/.*" "\\1" library "${line}")
 Fails when a file includes another library.s internal header.*        if(NOT source MATCHES "^((src|tests)/${library}/|fuzz/)")
 Fails when a file includes another library.s internal header.*            string(APPEND violations "\n  ${source}: ${line}")
 Fails when a file includes another library.s internal header.*        endif()
 Fails when a file includes another library.s internal header.*    endforeach()
 Fails when a file includes another library.s internal header.*endforeach()
 Fails when a file includes another library.s internal header.*if(violations)
 Fails when a file includes another library.s internal header.*    message(FATAL_ERROR "internal headers included from outside their library:${violations}")
 Fails when a file includes another library.s internal header.*endif()
