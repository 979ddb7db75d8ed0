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
    target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} orvex_test_main GTest::gtest GTest::gmock pthread)
    orvex_test_definitions(${T_NAME}
        ORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        ORVEX_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    # Every test executable of the configuration, to build them (and only what they need) at once.
    if(NOT TARGET orvex_tests)
        add_custom_target(orvex_tests)
    endif()
    add_dependencies(orvex_tests ${T_NAME})
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
    # Labels are set by a script of our own after discovery: a list passed through the PROPERTIES
    # of gtest_discover_tests reaches the tests as separate words, and only its first is a label.
    # The live tests draw OpenGL views through Mesa's softpipe: llvmpipe's JIT gives the thread
    # that draws a dynamic TLS block of libLLVM that the leak checker's tracer, now and then,
    # reads as garbage and crashes on at exit, failing a test that passed. (The OpenGL tests
    # themselves keep llvmpipe: softpipe has no multisampled formats.)
    set(test_environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    if("live" IN_LIST T_LABELS)
        string(APPEND test_environment ";GALLIUM_DRIVER=softpipe")
    endif()
    set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
    file(WRITE "${label_script}"
        "if(${T_NAME}_TESTS)\n"
        "    set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\"\n"
        "        ENVIRONMENT \"${test_environment}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()

# orvex_test_definitions(<target> NAME="value"...)
# Definitions naming folders of this checkout, given only to the target's sources that use them
# (directly or through a header of the test tree they include in quotes): the other sources then
# compile alike in every checkout, and a compiler cache shared by several checkouts serves them.
function(orvex_test_definitions target)
    set(names)
    foreach(d ${ARGN})
        string(REGEX REPLACE "=.*" "" name "${d}")
        list(APPEND names "${name}")
    endforeach()
    list(JOIN names "|" regex)
    get_target_property(sources ${target} SOURCES)
    foreach(src ${sources})
        get_filename_component(path "${src}" ABSOLUTE)
        _orvex_names_macro("${path}" "(${regex})" uses)
        if(uses)
            set_property(SOURCE "${src}" APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
        endif()
    endforeach()
endfunction()

# Whether a file, or a header below tests/ that it includes in quotes, matches the regex. Kept per
# file for the configure run; a change to a scanned file configures again.
function(_orvex_names_macro file regex out)
    string(MD5 key "${file}|${regex}")
    get_property(known GLOBAL PROPERTY _orvex_scan_${key} SET)
    if(known)
        get_property(result GLOBAL PROPERTY _orvex_scan_${key})
        set(${out} ${result} PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY _orvex_scan_${key} FALSE) # an include cycle ends here
    set(result FALSE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" text)
    if(text MATCHES "${regex}")
        set(result TRUE)
    else()
        string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
        get_filename_component(here "${file}" DIRECTORY)
        foreach(inc ${includes})
            string(REGEX REPLACE ".*\"([^\"]+)\"" "\\1" name "${inc}")
            foreach(base "${here}" "${CMAKE_SOURCE_DIR}")
                set(header "${base}/${name}")
                if(NOT result AND EXISTS "${header}" AND NOT IS_DIRECTORY "${header}")
                    file(REAL_PATH "${header}" header)
                    string(FIND "${header}" "${CMAKE_SOURCE_DIR}/tests/" at)
                    if(at EQUAL 0)
                        _orvex_names_macro("${header}" "${regex}" result)
                    endif()
                endif()
            endforeach()
        endforeach()
    endif()
    set_property(GLOBAL PROPERTY _orvex_scan_${key} ${result})
    set(${out} ${result} PARENT_SCOPE)
endfunction()
