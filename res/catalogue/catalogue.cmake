# The message catalogue lies beside the program under the name it is loaded by.
set(brevia_catalogue_source ${CMAKE_CURRENT_LIST_DIR}/BrevMsg.txt)
set(brevia_catalogue_output ${PROJECT_BINARY_DIR}/bin/BrevMsg)

add_custom_command(
    OUTPUT ${brevia_catalogue_output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E copy ${brevia_catalogue_source} ${brevia_catalogue_output}
    DEPENDS ${brevia_catalogue_source}
    COMMENT "Copying the message catalogue to bin/BrevMsg"
    VERBATIM)
add_custom_target(brevia_catalogue ALL DEPENDS ${brevia_catalogue_output})
