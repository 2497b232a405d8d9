cmake_minimum_required(VERSION 3.25)

# The direction of the layers, checked on the sources' own #include lines
# (run by the test tst_camadas: cmake -DROOT=<checkout> -DWIDGETS=<QtWidgets
# include folder> -P CheckLayers.cmake):
#
#   platform/   includes only platform/
#   core/       includes only platform/ and core/, and no header of Qt Widgets
#   app/        includes platform/, core/, db/ and app/
#   a subsystem includes platform/, core/, db/, app/ and its own folder, never
#               another subsystem's headers (windows open each other by name)
#
# Each line that breaks a rule is listed with its file and line; any fails.
set(subsystems registers sales finance stock fiscal services reports)
set(allowed_platform platform)
set(allowed_core platform core)
set(allowed_app platform core db app)
foreach(folder IN LISTS subsystems)
    set(allowed_${folder} platform core db app ${folder})
endforeach()
set(project_folders platform core db app ${subsystems} tests bench cmake scripts)

# The headers of Qt Widgets by name (QWidget, QDialog, QLineEdit, ...).
set(widget_headers)
if(WIDGETS AND IS_DIRECTORY "${WIDGETS}")
    file(GLOB widget_paths RELATIVE "${WIDGETS}" "${WIDGETS}/Q*")
    foreach(name IN LISTS widget_paths)
        if(NOT name MATCHES "\\.")
            list(APPEND widget_headers "${name}")
        endif()
    endforeach()
endif()

set(faults)
foreach(folder platform core app ${subsystems})
    file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/")
                set(target "${CMAKE_MATCH_1}")
                if(target IN_LIST project_folders AND NOT target IN_LIST allowed_${folder})
                    list(APPEND faults "${source}: ${line}  (${folder}/ may not include ${target}/)")
                endif()
            elseif(folder STREQUAL "core" AND line MATCHES "#[ \t]*include[ \t]*<(QtWidgets/)?([A-Za-z0-9_]+)>")
                if(CMAKE_MATCH_1 OR CMAKE_MATCH_2 IN_LIST widget_headers)
                    list(APPEND faults "${source}: ${line}  (core/ has no widgets)")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Layers broken:\n${text}")
endif()
message(STATUS "Layers: every include points down")
