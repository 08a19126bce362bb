# The core's layering, checked by the build: a file of a core subsystem, or of its test folder,
# may include "core/<x>/..." only when <x> is the subsystem itself or one it declares in
# DEPENDS, and never a "gui/..." header. Each checked target depends on a check step that reruns
# whenever one of its files changes, so an upward include fails the build of that target.
set(VELMORA_INCLUDE_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake")

# velmora_check_includes(<target> ALLOWED <subsystem>... FILES <file>...)
function(velmora_check_includes target)
    cmake_parse_arguments(ARG "" "" "ALLOWED;FILES" ${ARGN})
    set(settings "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.cmake")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp")
    file(CONFIGURE OUTPUT "${settings}"
         CONTENT "set(TARGET [[${target}]])\nset(ALLOWED [[${ARG_ALLOWED}]])\nset(FILES [[${ARG_FILES}]])\n")
    add_custom_command(
        OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -DSETTINGS=${settings} -DSTAMP=${stamp}
                -P "${VELMORA_INCLUDE_CHECK_SCRIPT}"
        DEPENDS ${ARG_FILES} "${settings}" "${VELMORA_INCLUDE_CHECK_SCRIPT}"
        COMMENT "Checking the includes of ${target}"
        VERBATIM)
    add_custom_target(${target}_includes DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_includes)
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
