# Installs the build into a fresh prefix and starts the installed programs from there:
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DWITH_GUI=ON] -P check_install.cmake
# The desktop entry and the AppStream metainfo are validated when the tools are installed.
file(REMOVE_RECURSE "${PREFIX}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")

set(expected bin/velmora-decode bin/velmora-replay share/velmora/maps/world.inf
    share/velmora/maps/world.jpg share/velmora/demo/traffic.txt share/velmora/demo/VELMORA.INI
    share/man/man1/velmora-decode.1 share/man/man1/velmora-replay.1)
if(WITH_GUI)
    list(APPEND expected bin/velmora share/applications/velmora.desktop
         share/metainfo/io.github.velmora.Velmora.metainfo.xml
         share/icons/hicolor/scalable/apps/velmora.svg share/icons/hicolor/48x48/apps/velmora.png
         share/man/man1/velmora.1)
endif()
foreach(path ${expected})
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

file(WRITE "${PREFIX}/packet.txt" "AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Test\n")
run("${PREFIX}/bin/velmora-decode" "${PREFIX}/packet.txt")
if(NOT out MATCHES "\"Lat\":\"5130.12N\"")
    message(FATAL_ERROR "installed velmora-decode printed: ${out}")
endif()
run("${PREFIX}/bin/velmora-replay" --version)
if(NOT out MATCHES "^velmora-replay [0-9]")
    message(FATAL_ERROR "installed velmora-replay --version printed: ${out}")
endif()

if(WITH_GUI)
    run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${PREFIX}/bin/velmora" --version)
    if(NOT out MATCHES "^velmora [0-9]")
        message(FATAL_ERROR "installed velmora --version printed: ${out}")
    endif()
    find_program(desktop_validate desktop-file-validate)
    if(desktop_validate)
        run("${desktop_validate}" "${PREFIX}/share/applications/velmora.desktop")
    endif()
    find_program(appstreamcli appstreamcli)
    if(appstreamcli)
        run("${appstreamcli}" validate --no-net
            "${PREFIX}/share/metainfo/io.github.velmora.Velmora.metainfo.xml")
    endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
