# One library per folder of src/. Sources are picked up from the folder (and its
# sub-folders) so that adding a class needs no edit here. The libraries are
# shared and programs do not relink when only a library's code changed
# (CMAKE_LINK_DEPENDS_NO_SHARED): editing one feature's .cpp compiles that file
# and links that one library, where static libraries relinked every test.
# A small precompiled header of what most files include anyway. Whole Qt
# modules made a 390 MB header per library whose loading cost more than the
# compile it saved.
set(QUORVEL_PCH_HEADERS <QObject> <QString> <QList> <QVariant> <QPointer> <QJsonObject> <QJsonArray> <QWidget> <QLabel> <QPainter> <QDebug>)
set(QUORVEL_FEATURE_LIBS "" CACHE INTERNAL "")
set(QUORVEL_ALL_LIBS "" CACHE INTERNAL "")

function(quorvel_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(quorvel_${name} SHARED ${sources})
  target_include_directories(quorvel_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(quorvel_${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(quorvel_${name} PRIVATE ${QUORVEL_PCH_HEADERS})
  target_compile_options(quorvel_${name} PRIVATE -Wall -Wextra)
  set(QUORVEL_ALL_LIBS ${QUORVEL_ALL_LIBS} quorvel_${name} CACHE INTERNAL "")
  if(name MATCHES "^(account|invest|funds|myaccount|autotender)$")
    set(QUORVEL_FEATURE_LIBS ${QUORVEL_FEATURE_LIBS} quorvel_${name} CACHE INTERNAL "")
  endif()
endfunction()
