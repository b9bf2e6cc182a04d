# Compiles mixing_does_not_compile.cpp once for each of its cases: case 0 must compile, every
# other must fail, and fail for the type, not for a slip in the case.
# Run as: cmake -DCXX=<compiler> -DSOURCE=<file> -DINCLUDE=<src dir> -DCASES=<n> -P check_mixing.cmake
foreach(case RANGE ${CASES})
    execute_process(
        COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} -DMIXING=${case} ${SOURCE}
        RESULT_VARIABLE status
        ERROR_VARIABLE errors)
    if(case EQUAL 0)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "case 0 does not compile:\n${errors}")
        endif()
    elseif(status EQUAL 0)
        message(FATAL_ERROR "case ${case} mixes the two and compiles")
    elseif(NOT errors MATCHES "Cp437")
        message(FATAL_ERROR "case ${case} fails for another reason:\n${errors}")
    endif()
endforeach()
