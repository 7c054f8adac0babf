function(scrivlet_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wcast-align -Wformat=2 -Wimplicit-fallthrough)
    if(SCRIVLET_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
