# Installs the Windows build into a fresh prefix, checks the tree, then
# builds hosts against it and runs them under wine (the DLL beside each,
# as a Windows user ships it).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
foreach(expected bin/znv.dll lib/libznv.dll.a lib/znv.lib lib/znv.def include/znv.h
                 lib/cmake/znv/znvConfig.cmake lib/cmake/znv/znvConfigVersion.cmake
                 lib/cmake/znv/znvTargets.cmake)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "not installed: ${expected}\ninstalled: ${installed}")
  endif()
endforeach()
# Hosts on Windows include windows.h; the Linux platform header is not theirs.
if(installed MATCHES "znvgdi")
  message(FATAL_ERROR "a znvgdi file is installed on Windows: ${installed}")
endif()

# Runs a program under wine from its own folder, with znv.dll beside it.
function(run_windows exe)
  get_filename_component(dir ${exe} DIRECTORY)
  file(COPY ${prefix}/bin/znv.dll DESTINATION ${dir})
  run(sh ${WINE_RUN} ${exe} ${ARGN})
  set(run_output "${run_output}" PARENT_SCOPE)
endfunction()

function(expect_ink what)
  if(NOT run_output MATCHES "[1-9][0-9]* pixels of ink")
    message(FATAL_ERROR "${what} drew nothing: ${run_output}")
  endif()
  message(STATUS "${what}: ${run_output}")
endfunction()

# The example host through find_package(znv) and znv::znv. A cross
# toolchain searches packages only under its own root, so the package is
# named by its folder.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/hello -B ${WORK_DIR}/hello -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -Dznv_DIR=${prefix}/lib/cmake/znv -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/hello)
run_windows(${WORK_DIR}/hello/znv-hello.exe "installed")
expect_ink("CMake package")

# The same host with the compiler alone: the MinGW import library.
file(MAKE_DIRECTORY ${WORK_DIR}/plain)
run(${C_COMPILER} ${SOURCE_DIR}/examples/hello/hello.c -I${prefix}/include -L${prefix}/lib -lznv
    -o ${WORK_DIR}/plain/hello.exe)
run_windows(${WORK_DIR}/plain/hello.exe)
expect_ink("-lznv")

# znv.lib with an MSVC-style toolchain.
if(CLANG AND LLD_LINK)
  file(MAKE_DIRECTORY ${WORK_DIR}/msvc)
  run(${CLANG} --target=${MSVC_TARGET} -ffreestanding -fno-builtin -O1 -Wall -Werror
      -I${prefix}/include -c ${SOURCE_DIR}/tests/windows_package/msvc_host.c
      -o ${WORK_DIR}/msvc/host.obj)
  run(${LLD_LINK} /nologo /safeseh:no /entry:HostMain /subsystem:console /nodefaultlib
      ${WORK_DIR}/msvc/host.obj ${prefix}/lib/znv.lib /libpath:${MINGW_LIBDIR} libkernel32.a
      /out:${WORK_DIR}/msvc/host.exe)
  run_windows(${WORK_DIR}/msvc/host.exe)
  message(STATUS "znv.lib: an MSVC-linked host drew with both drawing names")
else()
  message(FATAL_ERROR "clang and lld-link are needed to check znv.lib (Debian: clang, lld)")
endif()
