# How a folder registers its tests: each is named and labelled by the folder,
# "record.DefinitionsFileTest.KeepsTheOwner" with the label record, so that ctest -L record runs
# a folder's tests (tests/checks/test_names.sh holds every name to it).
include(GoogleTest)

# The tests of the gtest PROGRAM, found in it after each build. A parameterised test's name ends
# in its case's name, which INSTANTIATE_TEST_SUITE_P's name generator gives, never in its value.
function(quolivar_discover_tests program)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    gtest_discover_tests(${program} TEST_PREFIX "${folder}." NO_PRETTY_VALUES
        PROPERTIES LABELS ${folder})
endfunction()

# A test of another kind, NAME (after the folder's) running COMMAND...
function(quolivar_add_test name)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    add_test(NAME ${folder}.${name} ${ARGN})
    set_tests_properties(${folder}.${name} PROPERTIES LABELS ${folder})
endfunction()
