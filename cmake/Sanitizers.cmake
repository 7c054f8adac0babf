if(SCRIVLET_SANITIZE OR SCRIVLET_FUZZ)
    set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${sanitize_flags})
    add_link_options(${sanitize_flags})
endif()
if(SCRIVLET_FUZZ)
    # Every layer reports its coverage to the fuzzer; only the fuzz targets link its main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
