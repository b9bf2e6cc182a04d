# cmake/check_includes.cmake accepts the project as it is and refuses each fault below, named in
# its words: it runs on a copy of the sources in which one case at a time is made.
# Run as: cmake -DROOT=<source dir> -DWORK=<scratch dir> -P check_includes_test.cmake
cmake_minimum_required(VERSION 3.25)

set(copy ${WORK}/tree)
file(REMOVE_RECURSE ${copy})
file(MAKE_DIRECTORY ${copy})
file(COPY ${ROOT}/src ${ROOT}/app ${ROOT}/tests ${ROOT}/fuzz ${ROOT}/bench ${ROOT}/cmake
    ${ROOT}/ARCHITECTURE.md DESTINATION ${copy})

set(failures "")

function(check_copy out_result out_output)
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${copy} -P ${copy}/cmake/check_includes.cmake
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${out_result} ${result} PARENT_SCOPE)
    set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# FILE with OLD replaced by NEW (NEW before all of it where OLD is empty; a new file where FILE
# does not exist) is refused with words that contain EXPECTED; FILE is put back afterwards.
function(expect_refusal file old new expected)
    set(path ${copy}/${file})
    if(EXISTS ${path})
        file(READ ${path} original)
    else()
        set(original "")
    endif()
    if(old STREQUAL "")
        set(changed "${new}${original}")
    else()
        string(REPLACE "${old}" "${new}" changed "${original}")
    endif()
    if(changed STREQUAL original)
        string(APPEND failures "\n  ${file}: \"${old}\" is not there")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    file(WRITE ${path} "${changed}")
    check_copy(result output)
    if(original STREQUAL "")
        file(REMOVE ${path})
    else()
        file(WRITE ${path} "${original}")
    endif()
    string(FIND "${output}" "${expected}" found)
    if(result EQUAL 0)
        string(APPEND failures "\n  accepted: ${file} with ${new}")
    elseif(found EQUAL -1)
        string(APPEND failures "\n  ${file} with ${new}: not \"${expected}\" but:\n${output}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_copy(result output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project as it is was refused:\n${output}")
endif()

# A header of a library above, of one beside, another's internal one, one by a path out.
expect_refusal(src/console/page.cpp "" "#include \"editor/form_layout.h\"\n"
    "src/console/page.cpp: #include \"editor/form_layout.h\": src/console may include only text")
expect_refusal(src/console/page.cpp "" "#include \"record/definitions_record.h\"\n"
    "src/console may include only text")
expect_refusal(src/editor/form.cpp "" "#include \"termcompiler/internal/term_normalisation.h\"\n"
    "an internal header of termcompiler, outside it")
expect_refusal(tests/console/console_test.cpp "" "#include \"../../src/editor/form.h\"\n"
    "a path out of a folder")
# A folder without a row.
expect_refusal(src/display/display.cpp "" "#include \"text/cp437.h\"\n"
    "src/display/display.cpp: its folder has no row")
# Rows that name a library never included, or one above them.
expect_refusal(cmake/layers.cmake "quolivar_layer(src/console USES text)"
    "quolivar_layer(src/console USES text numbers)"
    "row src/console: names numbers, whose headers none of its files includes")
expect_refusal(cmake/layers.cmake "quolivar_layer(src/system USES text)"
    "quolivar_layer(src/system USES text record)"
    "row src/system: record is no library of a row above it")
# ARCHITECTURE.md's table off the rows: a wrong column, a row missing.
expect_refusal(ARCHITECTURE.md "| text, numbers, system |" "| numbers, system |"
    "ARCHITECTURE.md: the links of src/record/ are text, numbers, system")
expect_refusal(ARCHITECTURE.md "| `src/plot/` |" "| plot |" "ARCHITECTURE.md: no row for src/plot/")

if(failures)
    message(FATAL_ERROR "check_includes.cmake:${failures}")
endif()
