# The HTML help lies beside the program as bin/help/, where the help path's folder leads: one page
# per interface language, index.html in English and for any language without its own.
set(_brevia_help_files index.html index.ja.html index.zh_TW.html index.de.html index.fr.html
    index.it.html index.es.html help.css)
set(_brevia_help_outputs)
foreach(_file ${_brevia_help_files})
    set(_source ${CMAKE_CURRENT_LIST_DIR}/${_file})
    set(_target ${PROJECT_BINARY_DIR}/bin/help/${_file})
    add_custom_command(OUTPUT ${_target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/bin/help
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_source} ${_target}
        DEPENDS ${_source}
        COMMENT "Copying the help page ${_file}"
        VERBATIM)
    list(APPEND _brevia_help_outputs ${_target})
endforeach()
add_custom_target(brevia_help ALL DEPENDS ${_brevia_help_outputs})
