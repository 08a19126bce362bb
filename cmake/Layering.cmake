# The layering, checked by the build: a file of a core subsystem, or of its test folder, may
# include "core/<x>/..." only when <x> is the subsystem itself or one it declares in DEPENDS, and
# never a "gui/..." header; a declared GUI folder may include only the core subsystems and GUI
# folders it names. Each checked target depends on a check step that reruns whenever one of its
# files changes, so an upward include fails the build of that target.
set(VELMORA_INCLUDE_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake")

# velmora_check_includes(<target> [NAME <check>] ALLOWED <core subsystem>...
#                        [ALLOWED_GUI <gui folder>...] FILES <file>...)
function(velmora_check_includes target)
    cmake_parse_arguments(ARG "" "NAME" "ALLOWED;ALLOWED_GUI;FILES" ${ARGN})
    if(NOT ARG_NAME)
        set(ARG_NAME ${target})
    endif()
    set(settings "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_includes.cmake")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_includes.stamp")
    file(CONFIGURE OUTPUT "${settings}"
         CONTENT "set(TARGET [[${ARG_NAME}]])\nset(ALLOWED [[${ARG_ALLOWED}]])\nset(ALLOWED_GUI [[${ARG_ALLOWED_GUI}]])\nset(FILES [[${ARG_FILES}]])\n")
    add_custom_command(
        OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -DSETTINGS=${settings} -DSTAMP=${stamp}
                -P "${VELMORA_INCLUDE_CHECK_SCRIPT}"
        DEPENDS ${ARG_FILES} "${settings}" "${VELMORA_INCLUDE_CHECK_SCRIPT}"
        COMMENT "Checking the includes of ${ARG_NAME}"
        VERBATIM)
    add_custom_target(${ARG_NAME}_includes DEPENDS "${stamp}")
    add_dependencies(${target} ${ARG_NAME}_includes)
endfunction()

# The subsystem itself and everything it depends on, directly or not (what its library links).
function(velmora_core_closure name out)
    set(result ${name})
    get_property(deps GLOBAL PROPERTY velmora_core_${name}_depends)
    foreach(dep IN LISTS deps)
        velmora_core_closure(${dep} sub)
        list(APPEND result ${sub})
    endforeach()
    list(REMOVE_DUPLICATES result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()
