# Warnings every target of the project is built with.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(VELMORA_WERROR)
    target_compile_options(velmora_warnings INTERFACE -Werror)
endif()
