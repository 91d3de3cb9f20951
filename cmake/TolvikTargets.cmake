# Per-target compile options and include folders.
#
# Every library and program of the program's own calls tolvik_target(TARGET ALLOW
# folder...). Its sources then see, through a folder of links made at configure time,
# only the source folders its layer may use, so an include from a higher layer fails
# the build as well as scripts/check-layers.sh. The warnings apply to the program's own
# code only; TOLVIK_WERROR (switched on by the test command) makes them errors.

option(TOLVIK_WERROR "Treat the warnings of the program's own code as errors" OFF)

add_library(tolvik_warnings INTERFACE)
if(MSVC)
    target_compile_options(tolvik_warnings INTERFACE /W4 $<$<BOOL:${TOLVIK_WERROR}>:/WX>)
else()
    target_compile_options(tolvik_warnings INTERFACE
        -Wall -Wextra -Wshadow -Wconversion -Wold-style-cast $<$<BOOL:${TOLVIK_WERROR}>:-Werror>)
endif()

# The looser set for tests, benchmarks and fuzz targets.
add_library(tolvik_test_warnings INTERFACE)
if(NOT MSVC)
    target_compile_options(tolvik_test_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TOLVIK_WERROR}>:-Werror>)
endif()

# Sanitizers reach everything that links any library of ours.
add_library(tolvik_sanitize INTERFACE)
if(TOLVIK_SANITIZE)
    target_compile_options(tolvik_sanitize INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tolvik_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# tolvik_target(TARGET ALLOW folder...): the folders are relative to the source tree
# ("data", "ui/chart"); a target always sees its own.
function(tolvik_target TARGET)
    cmake_parse_arguments(ARG "" "" "ALLOW" ${ARGN})
    set(Root ${CMAKE_BINARY_DIR}/include-roots/${TARGET})
    foreach(Folder IN LISTS ARG_ALLOW)
        get_filename_component(Parent ${Root}/${Folder} DIRECTORY)
        file(MAKE_DIRECTORY ${Parent})
        if(NOT EXISTS ${Root}/${Folder})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${Folder} ${Root}/${Folder} SYMBOLIC)
        endif()
    endforeach()
    get_target_property(Type ${TARGET} TYPE)
    if(Type STREQUAL "EXECUTABLE")
        target_include_directories(${TARGET} PRIVATE ${Root})
    else()
        target_include_directories(${TARGET} PUBLIC ${Root})
    endif()
    target_link_libraries(${TARGET} PRIVATE tolvik_warnings)
    target_link_libraries(${TARGET} PUBLIC tolvik_sanitize)
endfunction()

# Tests, benchmarks and fuzz targets stand outside the layers: they see the whole tree.
function(tolvik_outside_layers TARGET)
    target_include_directories(${TARGET} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${TARGET} PRIVATE tolvik_test_warnings tolvik_sanitize)
endfunction()
