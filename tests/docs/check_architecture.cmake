# Keeps docs/architecture.md true to the build: each row of its two dependency tables must name
# exactly what src/core/CMakeLists.txt and src/gui/CMakeLists.txt declare.
#   cmake -DSOURCE_DIR=... -P check_architecture.cmake
cmake_minimum_required(VERSION 3.25)

# "a b c" or "a, b" as a sorted list
function(sorted_list out text)
    string(REGEX REPLACE "[ ,;]+" ";" items "${text}")
    list(REMOVE_ITEM items "")
    list(SORT items)
    set(${out} "${items}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE_DIR}/docs/architecture.md" doc)
file(READ "${SOURCE_DIR}/src/core/CMakeLists.txt" core_cmake)
file(READ "${SOURCE_DIR}/src/gui/CMakeLists.txt" gui_cmake)
set(faults "")

# Core: "velmora_core_subsystem(name DEPENDS a b)" against "| `name` | ... | a, b |"
string(REGEX MATCHALL "\nvelmora_core_subsystem\\([a-z]+[^)]*\\)" declarations "${core_cmake}")
foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "subsystem\\(([a-z]+)( DEPENDS ([a-z ]+))?\\)" _ "${declaration}")
    set(name "${CMAKE_MATCH_1}")
    sorted_list(declared "${CMAKE_MATCH_3}")
    if(NOT doc MATCHES "\n\\| `${name}` \\|[^\n]*\\| ([^|\n]*) \\|\n")
        string(APPEND faults "core/${name} has no row\n")
        continue()
    endif()
    string(REPLACE "—" "" documented_text "${CMAKE_MATCH_1}")
    sorted_list(documented "${documented_text}")
    if(NOT documented STREQUAL declared)
        string(APPEND faults "core/${name}: the notes say '${documented}', the build '${declared}'\n")
    endif()
endforeach()

# GUI: "velmora_gui_folder(name CORE a b GUI c)" against "| `gui/name` | ... | core/a, core/b; gui/c |"
string(REGEX MATCHALL "\nvelmora_gui_folder\\([a-z]+[^)]*\\)" declarations "${gui_cmake}")
foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "folder\\(([a-z]+) CORE ([a-z ]+[a-z])( GUI ([a-z ]+))?\\)" _ "${declaration}")
    set(name "${CMAKE_MATCH_1}")
    set(core_part "${CMAKE_MATCH_2}")
    set(gui_part "${CMAKE_MATCH_4}")
    string(REGEX REPLACE "([a-z]+)" "core/\\1" declared_text "${core_part}")
    string(REGEX REPLACE "([a-z]+)" "gui/\\1" declared_gui "${gui_part}")
    sorted_list(declared "${declared_text} ${declared_gui}")
    if(NOT doc MATCHES "\n\\| `gui/${name}` \\|[^\n]*\\| ([^|\n]*) \\|\n")
        string(APPEND faults "gui/${name} has no row\n")
        continue()
    endif()
    sorted_list(documented "${CMAKE_MATCH_1}")
    if(NOT documented STREQUAL declared)
        string(APPEND faults "gui/${name}: the notes say '${documented}', the build '${declared}'\n")
    endif()
endforeach()

if(faults)
    message(FATAL_ERROR "docs/architecture.md disagrees with the build:\n${faults}")
endif()
