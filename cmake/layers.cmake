# The layers, from the bottom up: each folder with sources and the project's libraries its files
# may include ("fields/field.h" is library fields). A row of src/ or app/ is also what its
# target links (quolivar_link_layers), so that what a library sees and what it links cannot
# differ; it names only rows above it, so that no arrow runs back up. The test, fuzz and
# benchmark folders link what each of their programs needs; their rows say what they may
# include. cmake/check_includes.cmake holds every source file and ARCHITECTURE.md's table to
# these rows.
#
# quolivar_layer(FOLDER [TARGET target] [USES library...]): a library's target is
# quolivar_NAME, NAME being the folder's last part, unless TARGET names it.
macro(quolivar_layer folder)
    cmake_parse_arguments(layer "" "TARGET" "USES" ${ARGN})
    list(APPEND QUOLIVAR_LAYERS ${folder})
    set(QUOLIVAR_LAYER_USES_${folder} ${layer_USES})
    set(QUOLIVAR_LAYER_TARGET_${folder} ${layer_TARGET})
endmacro()

# The folder of library NAME, src/NAME or app/NAME, or "" where it has no row.
function(quolivar_layer_folder name out)
    set(folder "")
    foreach(candidate src/${name} app/${name})
        if(candidate IN_LIST QUOLIVAR_LAYERS)
            set(folder ${candidate})
        endif()
    endforeach()
    set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The target of the library or program in FOLDER.
function(quolivar_layer_target folder out)
    set(target ${QUOLIVAR_LAYER_TARGET_${folder}})
    if(NOT target)
        get_filename_component(name ${folder} NAME)
        set(target quolivar_${name})
    endif()
    set(${out} ${target} PARENT_SCOPE)
endfunction()

set(QUOLIVAR_LAYERS "")
quolivar_layer(src/text)
quolivar_layer(src/numbers)
quolivar_layer(src/system USES text)
quolivar_layer(src/record USES text numbers system)
quolivar_layer(src/termcompiler USES text numbers)
quolivar_layer(src/evaluator USES numbers termcompiler)
quolivar_layer(src/plot USES text numbers record termcompiler evaluator)
quolivar_layer(src/fields USES text numbers system record termcompiler)
quolivar_layer(src/console USES text)
quolivar_layer(src/terminal USES text system record console)
quolivar_layer(src/integrity)
quolivar_layer(src/editor
    USES text numbers system record termcompiler evaluator plot fields console)
quolivar_layer(app/common TARGET quolivar_app_common USES text system)
quolivar_layer(app/quolivar-def TARGET quolivar_def_fields
    USES text numbers system record termcompiler evaluator plot fields common)
quolivar_layer(app/quolivar TARGET quolivar
    USES text system record console terminal integrity editor common)

# The tests of a library include it; those of the programs and the helpers what they drive.
quolivar_layer(tests/support USES text system console)
# The compile-fail cases hand plain strings to the console's, the record's and the compiler's
# code page 437 signatures.
quolivar_layer(tests/text USES text record termcompiler console)
quolivar_layer(tests/numbers USES numbers)
quolivar_layer(tests/system USES text system)
quolivar_layer(tests/record USES text system record)
quolivar_layer(tests/termcompiler USES text numbers termcompiler)
quolivar_layer(tests/evaluator USES text termcompiler evaluator)
quolivar_layer(tests/plot USES text plot)
quolivar_layer(tests/fields USES text fields)
quolivar_layer(tests/console USES console)
quolivar_layer(tests/terminal USES text system record console terminal)
quolivar_layer(tests/integrity USES integrity)
quolivar_layer(tests/editor
    USES text numbers system record termcompiler plot fields console editor)
quolivar_layer(tests/app USES text system record plot)
quolivar_layer(tests/e2e USES text numbers record plot console terminal editor)
quolivar_layer(fuzz
    USES text numbers system record termcompiler evaluator plot fields console terminal
    integrity editor common quolivar-def)
quolivar_layer(bench USES text numbers record termcompiler plot fields console terminal editor)

# Links each library and program of src/ and app/ with the libraries of its row: a library
# passes them on to what links it, since its headers include theirs.
function(quolivar_link_layers)
    foreach(folder ${QUOLIVAR_LAYERS})
        if(NOT folder MATCHES "^(src|app)/")
            continue()
        endif()
        quolivar_layer_target(${folder} target)
        set(libraries "")
        foreach(use ${QUOLIVAR_LAYER_USES_${folder}})
            quolivar_layer_folder(${use} used_folder)
            quolivar_layer_target(${used_folder} used_target)
            list(APPEND libraries ${used_target})
        endforeach()
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_libraries(${target} PRIVATE ${libraries})
        else()
            target_link_libraries(${target} PUBLIC ${libraries})
        endif()
    endforeach()
endfunction()
