# Layer order of the source folders: a library may depend only on libraries of a lower rank.
set(KAVETRA_RANK_platform 0)
set(KAVETRA_RANK_devices 1)
set(KAVETRA_RANK_records 1)
set(KAVETRA_RANK_common 2)
set(KAVETRA_RANK_shell 3)
set(KAVETRA_RANK_fiscal 4)
foreach(sub pos_services convenience pumps cash receivables cheques stock fuel
            fiscal_reports reports payables staff devtools)
  set(KAVETRA_RANK_${sub} 5)
endforeach()
# The sale screens post through the sale postings.
set(KAVETRA_RANK_pos 6)
set(KAVETRA_RANK_testsupport 90)
set(KAVETRA_RANK_app 99)

set(KAVETRA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)

# A precompiled header of whole Qt modules is read by every compile and costs more than it saves
# (measured: bench/build_cost.sh); it stays available for comparison (-DKAVETRA_PCH=ON).
option(KAVETRA_PCH "One precompiled header of Qt for every target" OFF)
set(KAVETRA_PCH_HEADERS <QtCore/QtCore> <QtSql/QtSql> <QtWidgets/QtWidgets>)

# Test code is compiled without optimisation or debug information: it is compiled far more often
# than it runs, while the libraries under test keep their optimisation.
set(KAVETRA_TEST_FLAGS -O0 -g0)

function(kavetra_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES;LIBS" ${ARGN})
  if(NOT DEFINED KAVETRA_RANK_${name})
    message(FATAL_ERROR "kavetra_add_library: unknown folder ${name}")
  endif()
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT KAVETRA_RANK_${dep} LESS KAVETRA_RANK_${name})
      message(FATAL_ERROR "kavetra_add_library: ${name} may not depend on ${dep} (layer order)")
    endif()
  endforeach()
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  list(FILTER ARG_SOURCES INCLUDE REGEX ".*")
  set(cpps ${ARG_SOURCES})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A folder whose first files are still to come still makes a library.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kvt_${name}_empty.cpp "namespace { [[maybe_unused]] int kvt_empty; }\n")
    list(APPEND ARG_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/kvt_${name}_empty.cpp)
  endif()
  add_library(kvt_${name} STATIC ${ARG_SOURCES})
  target_compile_options(kvt_${name} PRIVATE ${KAVETRA_WARNINGS})
  target_include_directories(kvt_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(deps)
  foreach(dep IN LISTS ARG_DEPENDS)
    list(APPEND deps kvt_${dep})
  endforeach()
  target_link_libraries(kvt_${name} PUBLIC ${deps} ${ARG_LIBS}
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network)
  kavetra_use_pch(kvt_${name})
endfunction()

function(kavetra_use_pch target)
  if(KAVETRA_PCH)
    if(TARGET kvt_platform AND NOT target STREQUAL kvt_platform)
      target_precompile_headers(${target} REUSE_FROM kvt_platform)
    else()
      target_precompile_headers(${target} PRIVATE ${KAVETRA_PCH_HEADERS})
    endif()
  endif()
endfunction()

# kavetra_add_test(folder DEPENDS <libs> [DATABASE]): one GoogleTest executable for tests/<folder>.
# DATABASE marks the executable to run again on PostgreSQL.
function(kavetra_add_test folder)
  cmake_parse_arguments(ARG "DATABASE" "" "DEPENDS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${ARG_SOURCES})
  target_compile_options(${exe} PRIVATE ${KAVETRA_WARNINGS} ${KAVETRA_TEST_FLAGS})
  set(deps)
  foreach(dep IN LISTS ARG_DEPENDS)
    list(APPEND deps kvt_${dep})
  endforeach()
  target_link_libraries(${exe} PRIVATE kvt_testsupport ${deps} GTest::gtest GTest::gmock)
  if(KAVETRA_PCH)
    target_precompile_headers(${exe} REUSE_FROM kvt_testsupport)
  endif()
  add_test(NAME ${folder} COMMAND ${exe} --gtest_brief=1)
  set_tests_properties(${folder} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KAVETRA_DB=sqlite;KAVETRA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data" LABELS "sqlite" TIMEOUT 900)
  if(ARG_DATABASE)
    add_test(NAME ${folder}_pg COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${folder}_pg PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KAVETRA_DB=postgres;KAVETRA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data" LABELS "postgres" TIMEOUT 900)
  endif()
endfunction()
