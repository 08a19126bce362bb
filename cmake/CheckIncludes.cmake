# Run by the build (cmake -P): fails when a file includes a core subsystem outside ALLOWED or a
# GUI folder outside ALLOWED_GUI. SETTINGS names the file that sets TARGET, ALLOWED, ALLOWED_GUI
# and FILES; STAMP is touched on success.
cmake_minimum_required(VERSION 3.25)
include("${SETTINGS}")
set(failures "")
foreach(source IN LISTS FILES)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](core|gui)/")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "[\"<](core|gui)/([A-Za-z0-9_]+)/" found "${line}")
        set(layer "${CMAKE_MATCH_1}")
        set(subsystem "${CMAKE_MATCH_2}")
        if(layer STREQUAL "gui")
            set(allowed_here ${ALLOWED_GUI})
        else()
            set(allowed_here ${ALLOWED})
        endif()
        if(NOT subsystem IN_LIST allowed_here)
            string(STRIP "${line}" line)
            string(APPEND failures "\n  ${source}: ${line}")
        endif()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "${TARGET} may include only core/{${ALLOWED}} and gui/{${ALLOWED_GUI}} "
                        "(declare a dependency in src/core/CMakeLists.txt or src/gui/CMakeLists.txt "
                        "if it is not an upward one):${failures}")
endif()
file(TOUCH "${STAMP}")
