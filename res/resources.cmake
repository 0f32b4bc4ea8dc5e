# The program's resources: base texts and icons compiled into brevia_res, and the language resource
# files laid out beside the program (every one in bin/lang, and bin/brevLC when one is pinned).

# Start-up loads bin/lang/brevLC.<code>.txt of the interface language. A bin/brevLC, when present,
# wins over it (the way an administrator pins one language file); BREVIA_PINNED_LANGUAGE puts one
# there, and is empty by default.
set(BREVIA_PINNED_LANGUAGE "" CACHE STRING
    "Interface language whose resource file is also installed as bin/brevLC, which then serves every edition (empty: none)")
set_property(CACHE BREVIA_PINNED_LANGUAGE PROPERTY STRINGS
             "" English German French Spanish Italian TChinese)

set(_brevia_res_dir ${CMAKE_CURRENT_LIST_DIR})
set(_brevia_bin_dir ${PROJECT_BINARY_DIR}/bin)

# Language names as the settings spell them (compared without regard to case) and their files.
set(_brevia_lang_english en)
set(_brevia_lang_german de)
set(_brevia_lang_french fr)
set(_brevia_lang_spanish es)
set(_brevia_lang_italian it)
set(_brevia_lang_tchinese zh_TW)
set(_brevia_lang_japanese "")

string(TOLOWER "${BREVIA_PINNED_LANGUAGE}" _brevia_lang_name)
set(_brevia_lang_code "")
if(_brevia_lang_name)
    if(NOT DEFINED _brevia_lang_${_brevia_lang_name})
        message(FATAL_ERROR "BREVIA_PINNED_LANGUAGE '${BREVIA_PINNED_LANGUAGE}' is none of: "
                            "English, German, French, Spanish, Italian, TChinese, Japanese")
    endif()
    set(_brevia_lang_code "${_brevia_lang_${_brevia_lang_name}}")
endif()

set(_brevia_lang_outputs)
foreach(_code en de fr es it zh_TW)
    set(_source ${_brevia_res_dir}/lang/brevLC.${_code}.txt)
    set(_target ${_brevia_bin_dir}/lang/brevLC.${_code}.txt)
    add_custom_command(OUTPUT ${_target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_brevia_bin_dir}/lang
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_source} ${_target}
        DEPENDS ${_source}
        COMMENT "Copying language resources brevLC.${_code}.txt"
        VERBATIM)
    list(APPEND _brevia_lang_outputs ${_target})
endforeach()

if(_brevia_lang_code)
    set(_source ${_brevia_res_dir}/lang/brevLC.${_brevia_lang_code}.txt)
    add_custom_command(OUTPUT ${_brevia_bin_dir}/brevLC
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_brevia_bin_dir}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_source} ${_brevia_bin_dir}/brevLC
        DEPENDS ${_source}
        COMMENT "Installing ${BREVIA_PINNED_LANGUAGE} language resources as bin/brevLC"
        VERBATIM)
    list(APPEND _brevia_lang_outputs ${_brevia_bin_dir}/brevLC)
else()
    # A file left by an earlier configuration would put every edition into its language.
    file(REMOVE ${_brevia_bin_dir}/brevLC)
endif()

add_custom_target(brevia_language_files ALL DEPENDS ${_brevia_lang_outputs})

# The static library needs a source of its own; the resources come in as an object library that
# Qt links into every user of brevia_res.
set(_brevia_res_stub ${CMAKE_CURRENT_BINARY_DIR}/brevia_res_stub.cpp)
file(CONFIGURE OUTPUT ${_brevia_res_stub}
     CONTENT "// Generated: brevia_res holds only Qt resources.\nnamespace brevia_res {}\n")
add_library(brevia_res STATIC ${_brevia_res_stub})
target_link_libraries(brevia_res PUBLIC Qt6::Core)
add_dependencies(brevia_res brevia_language_files)

set(_brevia_res_files
    base/texts.ja.txt
    icons/icon-128.svg
    icons/icon-137.svg
    icons/icon-139.svg
    icons/icon-143.svg
    icons/icon-144.svg
    icons/tool-57601.svg
    icons/tool-57603.svg
    icons/tool-32789.svg
    icons/tool-32790.svg
    icons/tool-1013.svg
    icons/tool-1015.svg
    icons/tool-32771.svg
    icons/tool-32772.svg
    icons/tool-57669.svg)
list(TRANSFORM _brevia_res_files PREPEND ${_brevia_res_dir}/)
qt_add_resources(brevia_res brevia_resources
    PREFIX "/brevia"
    BASE ${_brevia_res_dir}
    FILES ${_brevia_res_files})
