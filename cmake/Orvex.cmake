# Helpers shared by every subsystem folder.

# orvex_library(NAME <target> [DIRS <dir>...] [DEPS <target>...] [SYSTEM <lib>...])
# One static library from every .cpp below the listed folders (default: the calling folder).
function(orvex_library)
    cmake_parse_arguments(L "" "NAME" "DIRS;DEPS;SYSTEM" ${ARGN})
    if(NOT L_DIRS)
        set(L_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(srcs)
    foreach(d ${L_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
        list(APPEND srcs ${found})
    endforeach()
    if(srcs)
        add_library(${L_NAME} STATIC ${srcs})
        target_compile_options(${L_NAME} PRIVATE ${ORVEX_WARNINGS})
        target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} ${L_SYSTEM})
    else()
        add_library(${L_NAME} INTERFACE)
        target_link_libraries(${L_NAME} INTERFACE ${L_DEPS} ${L_SYSTEM})
    endif()
endfunction()

# orvex_test(NAME <exe> LABELS <label>... SOURCES <file>... [DEPS <target>...])
# One GoogleTest executable; each test case becomes a CTest test carrying the labels.
function(orvex_test)
    cmake_parse_arguments(T "" "NAME" "LABELS;SOURCES;DEPS" ${ARGN})
    if(ORVEX_TEST_LABELS)
        set(wanted FALSE)
        foreach(l ${T_LABELS})
            if(l IN_LIST ORVEX_TEST_LABELS)
                set(wanted TRUE)
            endif()
        endforeach()
        if(NOT wanted)
            return()
        endif()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_compile_options(${T_NAME} PRIVATE ${ORVEX_WARNINGS})
    target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock pthread)
    target_compile_definitions(${T_NAME} PRIVATE
        ORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        ORVEX_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
    # Labels are set by a script of our own after discovery: a list passed through the PROPERTIES
    # of gtest_discover_tests reaches the tests as separate words, and only its first is a label.
    set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
    file(WRITE "${label_script}"
        "if(${T_NAME}_TESTS)\n"
        "    set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\"\n"
        "        ENVIRONMENT \"LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()
