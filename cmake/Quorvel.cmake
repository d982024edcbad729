# One library per folder of src/. Sources are picked up from the folder (and its
# sub-folders) so that adding a class needs no edit here.
#
# Each folder is compiled once, into an object library (quorvel_<name>_objects),
# and used twice:
# - as a shared library (quorvel_<name>) by the tests and benchmarks: a program
#   linked against shared libraries does not relink when only a library's code
#   changed (CMAKE_LINK_DEPENDS_NO_SHARED), so editing one feature's .cpp
#   compiles that file and links that library, where static libraries relinked
#   every test;
# - linked whole into the app, which then starts without resolving its own
#   symbols across nine libraries at load time (about a tenth of its start-up
#   and 2 MB of its memory).
#
# A small precompiled header of what most files include anyway, built once by
# the first library (platform, which every other depends on) and used by all:
# with each library compiled in a few batches, a header per library cost more
# to build than its batches saved. Whole Qt modules made a 390 MB header whose
# loading cost more than the compile it saved.
set(QUORVEL_PCH_HEADERS <QObject> <QString> <QList> <QVariant> <QPointer> <QJsonObject> <QJsonArray> <QWidget> <QLabel> <QPainter> <QDebug>)
set(QUORVEL_FEATURE_LIBS "" CACHE INTERNAL "")
set(QUORVEL_ALL_LIBS "" CACHE INTERNAL "")
set(QUORVEL_ALL_OBJECTS "" CACHE INTERNAL "")

function(quorvel_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  # The project's own dependencies are named by their shared library; the
  # objects depend on the other folders' objects (for their usage
  # requirements only: objects are linked only where named directly).
  set(object_deps "")
  set(shared_deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^quorvel_")
      list(APPEND object_deps ${dep}_objects)
      list(APPEND shared_deps ${dep})
    else()
      list(APPEND object_deps ${dep})
    endif()
  endforeach()
  add_library(quorvel_${name}_objects OBJECT ${sources})
  set_target_properties(quorvel_${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(quorvel_${name}_objects PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(quorvel_${name}_objects PUBLIC ${object_deps})
  if(TARGET quorvel_platform_objects AND NOT name STREQUAL "platform")
    target_precompile_headers(quorvel_${name}_objects REUSE_FROM quorvel_platform_objects)
  else()
    target_precompile_headers(quorvel_${name}_objects PRIVATE ${QUORVEL_PCH_HEADERS})
  endif()
  target_compile_options(quorvel_${name}_objects PRIVATE -Wall -Wextra)
  # Most of a file's compile is parsing the standard library and Qt: a unity
  # build parses them once per batch of files instead of once per file.
  set_target_properties(quorvel_${name}_objects PROPERTIES UNITY_BUILD ${QUORVEL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 12)
  add_library(quorvel_${name} SHARED)
  target_link_libraries(quorvel_${name} PUBLIC quorvel_${name}_objects ${shared_deps})
  set(QUORVEL_ALL_LIBS ${QUORVEL_ALL_LIBS} quorvel_${name} CACHE INTERNAL "")
  set(QUORVEL_ALL_OBJECTS ${QUORVEL_ALL_OBJECTS} quorvel_${name}_objects CACHE INTERNAL "")
  if(name MATCHES "^(account|invest|funds|myaccount|autotender)$")
    set(QUORVEL_FEATURE_LIBS ${QUORVEL_FEATURE_LIBS} quorvel_${name} CACHE INTERNAL "")
  endif()
endfunction()
