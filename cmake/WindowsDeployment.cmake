# Windows only, the viewer against a Qt of DLLs: what runs beside vantorcl.exe and how the
# Windows programs find it.
#
# The portable folder (`cpack` in the build folder: vantorcl-VERSION-windows-x64.zip) holds the
# executables, the sample files, Qt's DLLs with the plug-ins the viewer loads (the Windows
# platform, the native style, JPEG for the splash picture), the MinGW runtime DLLs that Qt and
# the viewer share, a README and the licence texts of what is shipped. Qt looks for its
# plug-ins in the program's own folder, so the folder needs no qt.conf.
#
# Cross-compiled, each program runs under Wine with Qt's and the runtime's folders on the DLL
# search path (scripts/wine-run.sh, VANTORCL_WINE_DLL_DIRS).

# The MinGW runtime DLLs, from the compiler's own folders (Debian: gcc-mingw-w64-x86-64-posix-
# runtime and mingw-w64-x86-64-dev; their licences are in gcc-mingw-w64-base and
# mingw-w64-common).
set(VANTORCL_MINGW_RUNTIME_DLLS "")
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(
        COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The MinGW runtime DLL ${dll} is not where ${CMAKE_CXX_COMPILER} looks")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND VANTORCL_MINGW_RUNTIME_DLLS "${path}")
endforeach()

set(VANTORCL_QT_PREFIX "${QT6_INSTALL_PREFIX}")
# The Debian source version the Qt was made from, for the package's README.
set(VANTORCL_QT_SOURCE_VERSION "${Qt6_VERSION}")
if(EXISTS "${VANTORCL_QT_PREFIX}/vantorcl-qt-key.txt")
    file(STRINGS "${VANTORCL_QT_PREFIX}/vantorcl-qt-key.txt" line REGEX "^qt6-base source ")
    string(REGEX REPLACE "^qt6-base source ([^ ]+).*" "\\1" VANTORCL_QT_SOURCE_VERSION "${line}")
endif()
set(VANTORCL_QT_DLLS
    "${VANTORCL_QT_PREFIX}/${QT6_INSTALL_BINS}/Qt6Core.dll"
    "${VANTORCL_QT_PREFIX}/${QT6_INSTALL_BINS}/Qt6Gui.dll"
    "${VANTORCL_QT_PREFIX}/${QT6_INSTALL_BINS}/Qt6Widgets.dll")
# Plug-in folder (as Qt names it) and the plug-ins of it the viewer loads.
set(VANTORCL_QT_PLUGINS
    platforms/qwindows.dll
    styles/qwindowsvistastyle.dll
    imageformats/qjpeg.dll)

if(CMAKE_CROSSCOMPILING)
    set(dll_dirs "${VANTORCL_QT_PREFIX}/${QT6_INSTALL_BINS}")
    foreach(dll IN LISTS VANTORCL_MINGW_RUNTIME_DLLS)
        get_filename_component(dir "${dll}" DIRECTORY)
        list(APPEND dll_dirs "${dir}")
    endforeach()
    list(REMOVE_DUPLICATES dll_dirs)
    string(REPLACE ";" ":" dll_dirs "${dll_dirs}")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env "VANTORCL_WINE_DLL_DIRS=${dll_dirs}" ${CMAKE_CROSSCOMPILING_EMULATOR})
    unset(dll_dirs)
endif()

# vantorcl_install_windows_runtime(): the install rules of everything beside the executables.
function(vantorcl_install_windows_runtime)
    install(FILES ${VANTORCL_QT_DLLS} ${VANTORCL_MINGW_RUNTIME_DLLS} DESTINATION .)
    set(installed "")
    foreach(dll IN LISTS VANTORCL_QT_DLLS VANTORCL_MINGW_RUNTIME_DLLS)
        get_filename_component(name "${dll}" NAME)
        list(APPEND installed "${name}")
    endforeach()
    foreach(plugin IN LISTS VANTORCL_QT_PLUGINS)
        get_filename_component(folder "${plugin}" DIRECTORY)
        install(FILES "${VANTORCL_QT_PREFIX}/${QT6_INSTALL_PLUGINS}/${plugin}"
            DESTINATION ${folder})
        list(APPEND installed "${plugin}")
    endforeach()
    # A stripped install (cpack strips) strips the DLLs too: Debian's MinGW C++ runtime alone
    # carries some 20 MB of symbols.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(dll ${installed})
                execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                    \"\${CMAKE_INSTALL_PREFIX}/\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")

    # Qt's licence (the LGPL, version 3, with the GPL it builds on) and the notices of the
    # third-party code inside the Qt DLLs, as the Qt build collected them.
    set(licenses "${VANTORCL_QT_PREFIX}/licenses")
    foreach(text LGPL-3.0-only.txt GPL-3.0-only.txt)
        if(NOT EXISTS "${licenses}/${text}")
            message(FATAL_ERROR "${licenses}/${text} is missing: make the Qt with scripts/build-qt-windows.sh")
        endif()
        install(FILES "${licenses}/${text}" DESTINATION licenses/Qt)
    endforeach()
    install(FILES "${licenses}/debian-copyright.txt" DESTINATION licenses/Qt)
    install(DIRECTORY "${licenses}/attributions/" DESTINATION licenses/Qt/third-party)
    # The MinGW runtime: GCC's runtime library exception, winpthread's MIT-style licence.
    install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright
        DESTINATION licenses/MinGW RENAME gcc-mingw-w64.txt)
    install(FILES /usr/share/doc/mingw-w64-common/copyright
        DESTINATION licenses/MinGW RENAME mingw-w64.txt)
endfunction()
