# Installation: the library, the platform library (Linux), the public
# headers, a pkg-config file and a CMake package giving znv::znv.
include(CMakePackageConfigHelpers)

set(ZNV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/znv)

if(WIN32)
  install(TARGETS znv EXPORT znvTargets
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  # Beside libznv.dll.a (MinGW): znv.lib for MSVC and the definition file
  # both are made from.
  install(FILES ${CMAKE_BINARY_DIR}/src/znv.lib ${CMAKE_SOURCE_DIR}/src/znv.def
          DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(ZNV_PC_LIBS "-lznv")
else()
  # Each library finds the other in its own folder once installed.
  set_target_properties(znv znvgdi PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS znv znvgdi EXPORT znvTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/src/platform/include/znvgdi.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  # Hosts that call the platform themselves (device contexts, DIB sections)
  # include znvgdi.h beside znv.h, which declares only the few types its
  # exports take.
  set(ZNV_PC_LIBS "-lznv -lznvgdi")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/include/znv.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The Python module (bindings/python/znv, pure Python over ctypes) goes into
# the prefix's Python folder, from where it finds the library.
# Debian's own python3 first: its python3-pytest and python3-pil go with it.
if(EXISTS /usr/bin/python3)
  set(ZNV_PYTHON /usr/bin/python3)
else()
  find_package(Python3 COMPONENTS Interpreter)
  set(ZNV_PYTHON ${Python3_EXECUTABLE})
endif()
if(WIN32)
  set(znv_python_dir lib/site-packages)
elseif(ZNV_PYTHON)
  execute_process(
    COMMAND ${ZNV_PYTHON} -c
            "import sysconfig; print(sysconfig.get_path('purelib', 'posix_prefix', {'base': '.', 'platbase': '.'}))"
    OUTPUT_VARIABLE znv_python_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^\\./" "" znv_python_dir "${znv_python_dir}")
else()
  set(znv_python_dir ${CMAKE_INSTALL_LIBDIR}/python3/site-packages)
endif()
set(ZNV_INSTALL_PYTHONDIR ${znv_python_dir} CACHE PATH "Folder of the Python module under the prefix")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/bindings/python/znv DESTINATION ${ZNV_INSTALL_PYTHONDIR} PATTERN __pycache__ EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT znvTargets NAMESPACE znv:: DESTINATION ${ZNV_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/install/znvConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/znvConfig.cmake INSTALL_DESTINATION ${ZNV_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/znvConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/znvConfig.cmake
              ${CMAKE_BINARY_DIR}/install/znvConfigVersion.cmake
        DESTINATION ${ZNV_CMAKE_DIR})

# The pkg-config file finds the prefix from its own place, so it stays right
# under `cmake --install --prefix` and when the tree is moved.
file(RELATIVE_PATH ZNV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZNV_PC_TO_PREFIX "${ZNV_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/install/znv.pc.in ${CMAKE_BINARY_DIR}/install/znv.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/znv.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
