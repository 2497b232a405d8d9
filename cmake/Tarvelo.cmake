# One place for warnings, defines and precompiled headers; the folders only list
# their sources.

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

set(TARVELO_PCH_HEADERS
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <QtSql/QtSql>
    <functional> <memory> <optional> <vector>)

# Precompiled headers are built once per flavour (program code, test code) and
# reused by every target of that flavour.
add_library(tarvelo_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tarvelo_pch PRIVATE tarvelo_options)
target_precompile_headers(tarvelo_pch PRIVATE ${TARVELO_PCH_HEADERS})

# Qt6::Test defines QT_TESTCASE_BUILDDIR per target, which would spoil the shared
# precompiled header; the tests take QtTest through this wrapper without it.
add_library(tarvelo_qttest INTERFACE)
target_include_directories(tarvelo_qttest INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(tarvelo_qttest INTERFACE $<TARGET_FILE:Qt6::Test> Qt6::Core)
target_compile_definitions(tarvelo_qttest INTERFACE QT_TESTLIB_LIB)

add_library(tarvelo_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tarvelo_test_pch PRIVATE tarvelo_options tarvelo_qttest)
target_precompile_headers(tarvelo_test_pch PRIVATE ${TARVELO_PCH_HEADERS} <QtTest/QtTest>)

# tarvelo_library(name SOURCES ... [DEPENDS ...])
function(tarvelo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC tarvelo_options ${ARG_DEPENDS})
    target_precompile_headers(${name} REUSE_FROM tarvelo_pch)
endfunction()

# Windows register themselves from static initialisers, so a library must stay
# linked even when no symbol of it is named by the executable.
function(tarvelo_keep_links target)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()

# tarvelo_test(name SOURCES ... [LIBS ...]): one test executable that gets its
# own database schema from the harness.
function(tarvelo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tarvelo_options tarvelo_test_support tarvelo_qttest ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM tarvelo_test_pch)
    tarvelo_keep_links(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVELO_TEST_SCHEMA=${name}"
        TIMEOUT 300)
endfunction()

# tarvelo_screens(library SOURCES ...): the screens of a subfolder, taken into
# the folder's library. Automoc sees only the sources of a target's own folder,
# so they build as objects of their own.
function(tarvelo_screens library)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(objects ${library}_${folder})
    add_library(${objects} OBJECT ${ARG_SOURCES})
    set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${objects} PRIVATE tarvelo_options
        $<TARGET_PROPERTY:${library},LINK_LIBRARIES>)
    target_precompile_headers(${objects} REUSE_FROM tarvelo_pch)
    target_sources(${library} PRIVATE $<TARGET_OBJECTS:${objects}>)
endfunction()
