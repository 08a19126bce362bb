# The tests of the lists' font once more under each set of fonts a Debian machine may have:
# fontconfig, from a configuration written here, sees only the set's files (and keeps the
# system's own rules). DejaVu Sans Mono alone; Noto Sans Mono alone, which Qt does not call fixed
# pitch; both, as on a desktop with fonts-noto-mono; and a fixed font whose characters do not
# line up, which the lists pass over for DejaVu Sans Mono. A set whose files this machine lacks
# is left out.
set(velmora_font_tests
    "common:*"
    "lists:Form1.ListsStationsInFixedColumns*:ColumnHeadings.*"
    "app:MessageBoxPrompt.*")

# velmora_font_set(<name> FILES <font file>... [RULES <fontconfig XML>])
function(velmora_font_set name)
    cmake_parse_arguments(ARG "" "RULES" "FILES" ${ARGN})
    foreach(font ${ARG_FILES})
        if(NOT EXISTS "${font}")
            return()
        endif()
    endforeach()
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/font-sets/${name}")
    file(REMOVE_RECURSE "${dir}/fonts")
    file(MAKE_DIRECTORY "${dir}/fonts")
    foreach(font ${ARG_FILES})
        get_filename_component(font_name "${font}" NAME)
        file(CREATE_LINK "${font}" "${dir}/fonts/${font_name}" SYMBOLIC)
    endforeach()
    file(CONFIGURE OUTPUT "${dir}/fonts.conf" @ONLY CONTENT [[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>@dir@/fonts</dir>
  <cachedir>@dir@/cache</cachedir>
  @ARG_RULES@
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
]])
    foreach(entry ${velmora_font_tests})
        string(FIND "${entry}" ":" colon)
        string(SUBSTRING "${entry}" 0 ${colon} sub)
        math(EXPR from "${colon} + 1")
        string(SUBSTRING "${entry}" ${from} -1 filter)
        if(TARGET test_gui_${sub})
            add_test(NAME gui.fonts.${name}.${sub} COMMAND test_gui_${sub} --gtest_filter=${filter})
            set_tests_properties(gui.fonts.${name}.${sub} PROPERTIES LABELS "gui" ENVIRONMENT
                "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${dir}/fonts.conf")
        endif()
    endforeach()
endfunction()

set(dejavu /usr/share/fonts/truetype/dejavu)
set(noto /usr/share/fonts/truetype/noto)
velmora_font_set(dejavu FILES ${dejavu}/DejaVuSansMono.ttf)
velmora_font_set(noto FILES ${noto}/NotoSansMono-Regular.ttf)
velmora_font_set(noto-dejavu FILES ${noto}/NotoSansMono-Regular.ttf ${dejavu}/DejaVuSansMono.ttf)
velmora_font_set(uneven-fixed FILES ${dejavu}/DejaVuSans.ttf ${dejavu}/DejaVuSansMono.ttf
                 RULES [[<alias binding="strong"><family>monospace</family><prefer><family>DejaVu Sans</family></prefer></alias>]])
