# Installs the build into a fresh prefix, then builds the example host
# against the installed package (CMake and pkg-config) and runs it, and runs
# the installed znv-render.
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
foreach(expected include/znv.h include/znvgdi.h bin/znv-render)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "not installed: ${expected}\ninstalled: ${installed}")
  endif()
endforeach()
foreach(pattern "libznv\\.so" "libznvgdi\\.so" "pkgconfig/znv\\.pc" "cmake/znv/znvConfig\\.cmake")
  if(NOT installed MATCHES "${pattern}")
    message(FATAL_ERROR "not installed: ${pattern}\ninstalled: ${installed}")
  endif()
endforeach()
if(installed MATCHES "znvgdi_testing")
  message(FATAL_ERROR "the test hooks header must not be installed")
endif()

# find_package(znv) and znv::znv.
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/hello -B ${WORK_DIR}/hello
              -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
# Flags only when there are some: an empty CMAKE_C_FLAGS would drop the
# toolchain's own (-m32).
if(HOST_FLAGS)
  list(APPEND configure "-DCMAKE_C_FLAGS=${HOST_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${HOST_FLAGS}")
endif()
if(TOOLCHAIN)
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
run(${configure})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/hello)
run(${WORK_DIR}/hello/znv-hello "installed")
if(NOT run_output MATCHES "[1-9][0-9]* pixels of ink")
  message(FATAL_ERROR "znv-hello drew nothing: ${run_output}")
endif()
message(STATUS "${run_output}")

# pkg-config, on the native build.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG AND NOT CROSS)
  file(GLOB pc_file ${prefix}/*/pkgconfig/znv.pc ${prefix}/*/*/pkgconfig/znv.pc)
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
  run(${PKG_CONFIG} --cflags --libs znv)
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags} ${HOST_FLAGS}")
  # With the rpath line of the README, the program starts as it is.
  run(${PKG_CONFIG} --variable=libdir znv)
  string(STRIP "${run_output}" libdir)
  run(${C_COMPILER} ${SOURCE_DIR}/examples/hello/hello.c ${flags} -Wl,-rpath,${libdir} -o ${WORK_DIR}/hello-pc)
  run(${WORK_DIR}/hello-pc)
  message(STATUS "pkg-config: ${run_output}")
endif()

# The installed renderer finds its libraries from where it lies.
run(${prefix}/bin/znv-render --measure "Hi")
if(NOT run_output MATCHES "extent +[1-9]")
  message(FATAL_ERROR "installed znv-render measured nothing: ${run_output}")
endif()

# The installed Python module finds the installed library from where it lies.
if(NOT CROSS AND PYTHON AND EXISTS ${prefix}/${PYTHON_DIR}/znv/__init__.py)
  set(ENV{PYTHONPATH} ${prefix}/${PYTHON_DIR})
  set(ENV{PYTHONDONTWRITEBYTECODE} 1)
  unset(ENV{ZNV_LIBRARY})
  # No semicolon: run() takes its arguments as a list.
  run(${PYTHON} -c "import znv\nprint(znv.Context().measure('Hi'))")
  if(NOT run_output MATCHES "^\\([1-9][0-9]*, [1-9][0-9]*\\)")
    message(FATAL_ERROR "the installed Python module measured nothing: ${run_output}")
  endif()
elseif(NOT CROSS AND PYTHON)
  message(FATAL_ERROR "not installed: ${PYTHON_DIR}/znv")
endif()
