# Warnings and sanitizer flags for the project's own targets only; third-party headers come in as
# system includes through their imported targets and are not held to these warnings.
function(brevia_target_options target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-qual -Wformat=2
        -Wimplicit-fallthrough -Werror)
    # The hardening Debian builds its programs with; fortification needs the optimiser.
    if(NOT BREVIA_SANITIZE AND NOT BREVIA_FUZZ)
        target_compile_options(${target} PRIVATE -fstack-protector-strong
            $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
        target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
    endif()
    # GCC 12 at -O3 (the Release build) warns that std::string's own copy may overlap (GCC bug
    # 105329, a false positive inside libstdc++); later compilers do not.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(BREVIA_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined
            -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    # Coverage for libFuzzer on everything of ours; only the fuzz targets link the fuzzer's main.
    if(BREVIA_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
            -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# A layer's library: its sources, the project root as the include root (headers are included as
# "layer/Header.h"), and the layers below it.
function(brevia_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    brevia_target_options(${target})
endfunction()
