# Sanitizer and fuzzer instrumentation, applied to the whole tree.
if(VELMORA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(VELMORA_TSAN)
    if(VELMORA_SANITIZE OR VELMORA_FUZZ)
        message(FATAL_ERROR "ThreadSanitizer does not combine with AddressSanitizer")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if(VELMORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VELMORA_FUZZ needs clang (use the 'fuzz' preset)")
    endif()
    # An undefined-behaviour report must end the run, as a crash does, so that it is never lost.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
