# One place for warnings, defines and precompiled headers; the folders only list
# their sources.

# Line tables are enough for a backtrace with file and line; full debug
# information doubled the time of every compile.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")

add_library(tarvelo_options INTERFACE)
target_compile_options(tarvelo_options INTERFACE -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations -Wno-error=invalid-pch
    # Aggregates with default member initialisers are brace-initialised in part
    # on purpose (grid columns, report fields).
    -Wno-missing-field-initializers)
target_compile_definitions(tarvelo_options INTERFACE
    QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)
target_link_libraries(tarvelo_options INTERFACE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Charts)
target_include_directories(tarvelo_options INTERFACE ${PROJECT_SOURCE_DIR})

# The precompiled header holds the Qt classes the screens use most
# (cmake/pch.h), not whole Qt modules, which made a header of several hundred
# megabytes that every compile read again.
set(TARVELO_PCH_HEADERS ${PROJECT_SOURCE_DIR}/cmake/pch.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/cmake/pch.h)

# A compiler cache shared by two checkouts must not hand one checkout the
# precompiled header of the other: it records the absolute paths of what it
# read. Each build makes its own (uncached); the files that use it are cached
# by a checksum of what went into it (written beside it, ccache's
# pch_external_checksum), which is the same in every checkout.
function(tarvelo_pch_target name)
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(${name} PRIVATE tarvelo_options ${ARGN})
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
endfunction()

function(tarvelo_pch_checksum name)
    file(SHA256 ${PROJECT_SOURCE_DIR}/cmake/pch.h headers)
    string(SHA256 sum "${headers};${ARGN};${Qt6_VERSION};${CMAKE_CXX_COMPILER_ID};\
${CMAKE_CXX_COMPILER_VERSION};${CMAKE_CXX_FLAGS};${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
    foreach(ext gch pch)
        file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.${ext}.sum
            CONTENT "${sum}\n")
    endforeach()
endfunction()

tarvelo_pch_target(tarvelo_pch)
target_precompile_headers(tarvelo_pch PRIVATE ${TARVELO_PCH_HEADERS})
tarvelo_pch_checksum(tarvelo_pch)

# A target compiles with the precompiled header of a flavour. With clang the
# header is named by -include-pch alone, which the compiler cache sees as a
# path inside the checkout (CMake's own way names it through -Xclang, which the
# cache takes as an absolute path, so no other checkout ever hit).
function(tarvelo_use_pch target pch)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(file ${CMAKE_BINARY_DIR}/CMakeFiles/${pch}.dir/cmake_pch.hxx.pch)
        target_compile_options(${target} PRIVATE -include-pch ${file})
        # A library dependency lets the target's compiles start before the
        # header is made; a custom target that needs the file holds them back
        # until it exists, as a fresh build folder needs.
        if(NOT TARGET ${pch}_made)
            add_custom_target(${pch}_made DEPENDS ${file})
            add_dependencies(${pch}_made ${pch})
        endif()
        add_dependencies(${target} ${pch}_made)
    else()
        target_precompile_headers(${target} REUSE_FROM ${pch})
    endif()
endfunction()

# Qt6::Test defines QT_TESTCASE_BUILDDIR per target, which would spoil the shared
# precompiled header; the tests take QtTest through this wrapper without it.
add_library(tarvelo_qttest INTERFACE)
target_include_directories(tarvelo_qttest INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(tarvelo_qttest INTERFACE $<TARGET_FILE:Qt6::Test> Qt6::Core)
target_compile_definitions(tarvelo_qttest INTERFACE QT_TESTLIB_LIB)

tarvelo_pch_target(tarvelo_test_pch tarvelo_qttest)
target_precompile_headers(tarvelo_test_pch PRIVATE ${TARVELO_PCH_HEADERS} <QtTest/QtTest>)
tarvelo_pch_checksum(tarvelo_test_pch QtTest)

# Meta-object code without automoc. Automoc hands moc every include folder, and
# moc then reads the Qt headers behind each file it is given: ten seconds a
# test file, most of a clean build. moc needs only the file itself to find its
# classes, so each header of a target (and each source, for the tests' .moc
# files) goes through moc alone; the results of a target compile as one unit.
function(tarvelo_moc target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc")
    set(units)
    set(includes)
    set(outputs)
    foreach(src IN LISTS sources)
        if(src MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${folder}")
        if(NOT EXISTS "${abs}")
            continue()
        endif()
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${abs}")
        get_filename_component(name "${abs}" NAME_WE)
        if(abs MATCHES "\\.h$")
            string(MAKE_C_IDENTIFIER "${rel}" id)
            set(moc "${out}/moc_${id}.cpp")
            string(APPEND units "#include \"moc_${id}.cpp\"\n")
        elseif(abs MATCHES "\\.cpp$" AND rel MATCHES "^tests/")
            set(moc "${out}/include/${name}.moc")
            set_source_files_properties("${abs}" PROPERTIES OBJECT_DEPENDS "${moc}")
            # In a unity build the unit, not the file, is compiled: the .moc
            # files are sources of the target, made before any of its units.
            set_source_files_properties("${moc}" PROPERTIES GENERATED ON HEADER_FILE_ONLY ON)
            target_sources(${target} PRIVATE "${moc}")
        else()
            continue()
        endif()
        add_custom_command(OUTPUT "${moc}"
            COMMAND Qt6::moc -nw -o "${moc}" "${abs}"
            DEPENDS "${abs}" Qt6::moc
            COMMENT "moc ${rel}" VERBATIM)
        list(APPEND outputs "${moc}")
    endforeach()
    if(units)
        file(CONFIGURE OUTPUT "${out}/mocs.cpp" CONTENT "// Generated: the target's meta-object code.\n${units}")
        set_source_files_properties("${out}/mocs.cpp" PROPERTIES OBJECT_DEPENDS "${outputs}"
            SKIP_UNITY_BUILD_INCLUSION ON)
        target_sources(${target} PRIVATE "${out}/mocs.cpp")
    endif()
    target_include_directories(${target} PRIVATE "${out}/include")
endfunction()

# Several sources compile as one unit (CMake's unity build): each unit pays for
# the headers, the precompiled header's loading and the inline Qt code it
# instantiates once instead of once a file. The files' own constants and
# helpers share names from file to file (kList, setup, MoneyMask), so
# cmake/unitygroups.py reads what each file declares outside its classes and
# functions and puts together only files whose names do not meet, that open
# the same namespaces and define no macro; the rest compile alone. Eight files
# a unit keep the rebuild after a one-file change to a few seconds. Without
# python3 every file compiles alone, as before.
set(TARVELO_UNITY_BATCH 8)
find_program(TARVELO_PYTHON3 python3)
function(tarvelo_unity target)
    if(NOT TARVELO_PYTHON3)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(files)
    foreach(src IN LISTS sources)
        if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${folder}")
        get_source_file_property(skip "${abs}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        if(EXISTS "${abs}" AND NOT skip)
            list(APPEND files "${abs}")
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TARVELO_UNITY_ARGS --target ${target} ${files})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Every target's files in one run of the script (starting python costs seconds
# on a busy machine), once all targets have their sources. Runs at every
# configuration, which scripts/build does each time, so a name added to a
# file moves it out of its unit on the next build.
function(tarvelo_unity_groups)
    get_property(args GLOBAL PROPERTY TARVELO_UNITY_ARGS)
    if(NOT args)
        return()
    endif()
    execute_process(COMMAND ${TARVELO_PYTHON3} -S -E ${PROJECT_SOURCE_DIR}/cmake/unitygroups.py
            ${TARVELO_UNITY_BATCH} ${args}
        OUTPUT_VARIABLE groups RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cmake/unitygroups.py failed")
    endif()
    string(REPLACE "\n" ";" groups "${groups}")
    foreach(line IN LISTS groups)
        if(line MATCHES "^([^\t]+)\t([0-9]+)\t(.+)$")
            set_source_files_properties("${CMAKE_MATCH_3}" TARGET_DIRECTORY ${CMAKE_MATCH_1}
                PROPERTIES UNITY_GROUP "${CMAKE_MATCH_1}_${CMAKE_MATCH_2}")
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL tarvelo_unity_groups)

# The subsystem libraries, each of which registers its windows when loaded;
# the program and the test that looks at every window link those that exist.
set(TARVELO_SUBSYSTEM_LIBRARIES tarvelo_registers tarvelo_sales tarvelo_finance tarvelo_stock
    tarvelo_fiscal tarvelo_services tarvelo_reports)

# tarvelo_library(name SOURCES ... [DEPENDS ...])
function(tarvelo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC tarvelo_options ${ARG_DEPENDS})
    tarvelo_use_pch(${name} tarvelo_pch)
    # Subfolders add their sources after this call: moc and the units wait for them.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvelo_moc [[${name}]])")
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvelo_unity [[${name}]])")
endfunction()

# Windows register themselves from static initialisers, so a library must stay
# linked even when no symbol of it is named by the executable.
function(tarvelo_keep_links target)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()

# tarvelo_test(name SOURCES ... [LIBS ...] [DEPENDS target...]): one test (one
# test class, with its own database schema from the harness). The tests of a
# top folder of tests/ link into one executable, tarvelo_tests_<folder>, which
# runs the test its first argument names: one link and one moc file a folder
# instead of one a test.
function(tarvelo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/.*" "" folder "${folder}")
    set(bundle tarvelo_tests_${folder})
    set(sources)
    foreach(src IN LISTS ARG_SOURCES)
        get_filename_component(abs "${src}" ABSOLUTE)
        list(APPEND sources "${abs}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TARVELO_TEST_BUNDLES ${bundle})
    set_property(GLOBAL APPEND PROPERTY ${bundle}_SOURCES ${sources})
    set_property(GLOBAL APPEND PROPERTY ${bundle}_LIBS ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY ${bundle}_DEPENDS ${ARG_DEPENDS})
    add_test(NAME ${name} COMMAND ${bundle} ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVELO_TEST_SCHEMA=${name}"
        TIMEOUT 300)
endfunction()

# Makes the test executables once every folder of tests/ has named its tests.
function(tarvelo_make_test_bundles)
    get_property(bundles GLOBAL PROPERTY TARVELO_TEST_BUNDLES)
    list(REMOVE_DUPLICATES bundles)
    # A fixture several folders' tests use is compiled once, into a library of
    # its own that those executables link.
    set(seen)
    set(shared)
    foreach(bundle IN LISTS bundles)
        get_property(sources GLOBAL PROPERTY ${bundle}_SOURCES)
        list(REMOVE_DUPLICATES sources)
        foreach(src IN LISTS sources)
            if(src MATCHES "\\.cpp$" AND src IN_LIST seen)
                list(APPEND shared "${src}")
            endif()
        endforeach()
        list(APPEND seen ${sources})
    endforeach()
    if(shared)
        list(REMOVE_DUPLICATES shared)
        set(shared_headers)
        foreach(src IN LISTS shared)
            string(REGEX REPLACE "\\.cpp$" ".h" header "${src}")
            if(EXISTS "${header}")
                list(APPEND shared_headers "${header}")
            endif()
        endforeach()
        add_library(tarvelo_test_fixtures STATIC ${shared} ${shared_headers})
        target_link_libraries(tarvelo_test_fixtures PRIVATE tarvelo_options tarvelo_qttest)
        tarvelo_use_pch(tarvelo_test_fixtures tarvelo_test_pch)
        tarvelo_moc(tarvelo_test_fixtures)
    endif()
    foreach(bundle IN LISTS bundles)
        get_property(sources GLOBAL PROPERTY ${bundle}_SOURCES)
        get_property(libs GLOBAL PROPERTY ${bundle}_LIBS)
        get_property(depends GLOBAL PROPERTY ${bundle}_DEPENDS)
        list(REMOVE_DUPLICATES sources)
        set(fixtures)
        foreach(src IN LISTS shared shared_headers)
            if(src IN_LIST sources)
                list(REMOVE_ITEM sources "${src}")
                set(fixtures tarvelo_test_fixtures)
            endif()
        endforeach()
        add_executable(${bundle} ${sources})
        target_link_libraries(${bundle} PRIVATE tarvelo_options tarvelo_test_main ${fixtures}
            tarvelo_test_support tarvelo_qttest ${libs})
        tarvelo_use_pch(${bundle} tarvelo_test_pch)
        tarvelo_unity(${bundle})
        tarvelo_moc(${bundle})
        tarvelo_keep_links(${bundle})
        if(depends)
            add_dependencies(${bundle} ${depends})
        endif()
    endforeach()
endfunction()

# tarvelo_screens(library SOURCES ...): the screens of a subfolder, taken into
# the folder's library (moc and the precompiled header come with the library).
function(tarvelo_screens library)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    target_sources(${library} PRIVATE ${ARG_SOURCES})
endfunction()
