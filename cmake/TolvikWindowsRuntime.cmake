# What a Windows program of ours needs beside its .exe: the Qt DLLs it links, the
# plugins it loads and the MinGW runtime (windeployqt runs on Windows only). The build
# copies them into bin/, where every .exe is built, so that programs and tests run from
# there under Wine; the install rules put the same files beside the installed program.

set(TOLVIK_QT_DLLS Core Gui Widgets Network Svg SerialPort)
set(TOLVIK_QT_PLUGINS
    platforms/qwindows platforms/qoffscreen styles/qwindowsvistastyle
    imageformats/qsvg imageformats/qico imageformats/qjpeg imageformats/qgif
    iconengines/qsvgicon tls/qschannelbackend tls/qcertonlybackend)

get_target_property(TolvikQtCoreDll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(TolvikQtBin ${TolvikQtCoreDll} DIRECTORY)
get_filename_component(TolvikQtPrefix ${TolvikQtBin} DIRECTORY)
find_file(TOLVIK_MINGW_LIBSTDCXX libstdc++-6.dll PATHS /usr/lib/gcc/x86_64-w64-mingw32/12-posix NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(TOLVIK_MINGW_LIBGCC libgcc_s_seh-1.dll PATHS /usr/lib/gcc/x86_64-w64-mingw32/12-posix NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(TOLVIK_MINGW_PTHREAD libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

set(TolvikRuntimeFiles ${TOLVIK_MINGW_LIBSTDCXX} ${TOLVIK_MINGW_LIBGCC} ${TOLVIK_MINGW_PTHREAD})
foreach(Module IN LISTS TOLVIK_QT_DLLS)
    list(APPEND TolvikRuntimeFiles ${TolvikQtBin}/Qt6${Module}.dll)
endforeach()

set(TolvikRuntimeOutputs)
foreach(File IN LISTS TolvikRuntimeFiles)
    get_filename_component(Name ${File} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/${Name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${File} ${CMAKE_BINARY_DIR}/bin/${Name}
        DEPENDS ${File})
    list(APPEND TolvikRuntimeOutputs ${CMAKE_BINARY_DIR}/bin/${Name})
endforeach()
foreach(Plugin IN LISTS TOLVIK_QT_PLUGINS)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/${Plugin}.dll
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TolvikQtPrefix}/plugins/${Plugin}.dll
                ${CMAKE_BINARY_DIR}/bin/${Plugin}.dll
        DEPENDS ${TolvikQtPrefix}/plugins/${Plugin}.dll)
    list(APPEND TolvikRuntimeOutputs ${CMAKE_BINARY_DIR}/bin/${Plugin}.dll)
endforeach()
# The tests' own Qt library, beside them only.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/Qt6Test.dll
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TolvikQtBin}/Qt6Test.dll ${CMAKE_BINARY_DIR}/bin/Qt6Test.dll
    DEPENDS ${TolvikQtBin}/Qt6Test.dll)
add_custom_target(tolvik_windows_runtime ALL DEPENDS ${TolvikRuntimeOutputs} ${CMAKE_BINARY_DIR}/bin/Qt6Test.dll)

# The installed folder: the programs, the runtime, the offline news page and the icon.
install(TARGETS tolvik-zelmo tolvik-zelmo-cli RUNTIME DESTINATION .)
install(FILES ${TolvikRuntimeFiles} DESTINATION .)
foreach(Plugin IN LISTS TOLVIK_QT_PLUGINS)
    get_filename_component(Type ${Plugin} DIRECTORY)
    # The offscreen plugin is for the tests only.
    if(NOT Plugin STREQUAL "platforms/qoffscreen")
        install(FILES ${TolvikQtPrefix}/plugins/${Plugin}.dll DESTINATION ${Type})
    endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/ui/pages/newsv1.htm ${CMAKE_SOURCE_DIR}/packaging/windows/tolvik-zelmo.ico
        DESTINATION .)
