# Fails when a file includes what its folder may not, by the rows of cmake/layers.cmake:
# - a header of a library its row does not name (src/console/page.cpp including
#   "editor/form_layout.h"), or a header by a path that climbs out of a folder ("../");
# - another library's internal header (src/LIB/internal/): only src/LIB/, its tests in
#   tests/LIB/ and the fuzz targets in fuzz/ may include those;
# and when the rows themselves drift: a folder with sources and no row, a row that names a
# library none of its files includes or one above it, ARCHITECTURE.md's "links" column other than
# the rows of src/ and app/.
# Run as: cmake -DROOT=<source dir> -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
include(${ROOT}/cmake/layers.cmake)

set(violations "")

# The rows: each names only libraries of rows above it.
set(rows_so_far "")
foreach(folder ${QUOLIVAR_LAYERS})
    foreach(use ${QUOLIVAR_LAYER_USES_${folder}})
        quolivar_layer_folder(${use} used_folder)
        if(NOT used_folder OR NOT used_folder IN_LIST rows_so_far)
            string(APPEND violations "\n  row ${folder}: ${use} is no library of a row above it")
        endif()
    endforeach()
    list(APPEND rows_so_far ${folder})
    set(included_by_${folder} "")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
    "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp"
    "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp"
    "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp")
foreach(source ${sources})
    set(row "")
    foreach(folder ${QUOLIVAR_LAYERS})
        if(source MATCHES "^${folder}/")
            set(row ${folder})
        endif()
    endforeach()
    if(NOT row)
        string(APPEND violations "\n  ${source}: its folder has no row in cmake/layers.cmake")
        continue()
    endif()
    file(STRINGS "${ROOT}/${source}" includes ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        if(header MATCHES "(^|/)\\.\\./")
            string(APPEND violations "\n  ${source}: ${line}: a path out of a folder")
            continue()
        endif()
        if(NOT header MATCHES "^([^/]+)/")
            continue()
        endif()
        set(library ${CMAKE_MATCH_1})
        quolivar_layer_folder(${library} library_folder)
        if(NOT library_folder)
            continue()
        endif()
        if(header MATCHES "^[^/]+/internal/" AND
           NOT source MATCHES "^((src|tests)/${library}/|fuzz/)")
            string(APPEND violations
                "\n  ${source}: ${line}: an internal header of ${library}, outside it")
        endif()
        if(library_folder STREQUAL row)
            continue()
        endif()
        if(library IN_LIST QUOLIVAR_LAYER_USES_${row})
            list(APPEND included_by_${row} ${library})
        else()
            string(REPLACE ";" ", " allowed "${QUOLIVAR_LAYER_USES_${row}}")
            string(APPEND violations
                "\n  ${source}: ${line}: ${row} may include only ${allowed}")
        endif()
    endforeach()
endforeach()

foreach(folder ${QUOLIVAR_LAYERS})
    foreach(use ${QUOLIVAR_LAYER_USES_${folder}})
        if(NOT use IN_LIST included_by_${folder})
            string(APPEND violations
                "\n  row ${folder}: names ${use}, whose headers none of its files includes")
        endif()
    endforeach()
endforeach()

# ARCHITECTURE.md's layer table: a row "| `src/fields/` | its job | record, termcompiler |"
# for each row of src/ and app/, whose last column is that row's libraries or "nothing".
file(STRINGS "${ROOT}/ARCHITECTURE.md" table_rows ENCODING UTF-8 REGEX "^\\| `(src|app)/")
set(documented "")
foreach(table_row ${table_rows})
    if(NOT table_row MATCHES "^\\| `([^`]+)/` \\|.*\\| ([^|]*[^ |]) \\|$")
        string(APPEND violations "\n  ARCHITECTURE.md: a layer row not read: ${table_row}")
        continue()
    endif()
    set(folder ${CMAKE_MATCH_1})
    string(REPLACE ", " ";" links "${CMAKE_MATCH_2}")
    if("${links}" STREQUAL "nothing")
        set(links "")
    endif()
    list(APPEND documented ${folder})
    set(expected ${QUOLIVAR_LAYER_USES_${folder}})
    list(SORT links)
    list(SORT expected)
    if(NOT folder IN_LIST QUOLIVAR_LAYERS)
        string(APPEND violations "\n  ARCHITECTURE.md: ${folder}/ has no row in cmake/layers.cmake")
    elseif(NOT "${links}" STREQUAL "${expected}")
        string(REPLACE ";" ", " wanted "${QUOLIVAR_LAYER_USES_${folder}}")
        if(NOT wanted)
            set(wanted "nothing")
        endif()
        string(APPEND violations "\n  ARCHITECTURE.md: the links of ${folder}/ are ${wanted}")
    endif()
endforeach()
foreach(folder ${QUOLIVAR_LAYERS})
    if(folder MATCHES "^(src|app)/" AND NOT folder IN_LIST documented)
        string(APPEND violations "\n  ARCHITECTURE.md: no row for ${folder}/")
    endif()
endforeach()

if(violations)
    message(FATAL_ERROR "includes outside the layers of cmake/layers.cmake:${violations}")
endif()
