# Layer order of the source folders: a library may depend only on libraries of a lower rank.
set(KAVETRA_RANK_platform 0)
set(KAVETRA_RANK_devices 1)
set(KAVETRA_RANK_records 1)
set(KAVETRA_RANK_common 2)
set(KAVETRA_RANK_shell 3)
set(KAVETRA_RANK_fiscal 4)
foreach(sub pos_services pumps cash receivables cheques stock fuel
            fiscal_reports reports payables staff devtools)
  set(KAVETRA_RANK_${sub} 5)
endforeach()
# The shop till posts through the sale postings and shares the till pieces that live there; the
# forecourt sale screens may reach the shop's routines.
set(KAVETRA_RANK_convenience 6)
set(KAVETRA_RANK_pos 7)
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

# Batches: a target's files compiled as a few translation units, each including a batch of them,
# so the Qt and standard headers are parsed once a batch instead of once a file. The batch files
# name their members by paths relative to themselves, so a clone in another folder writes the same
# text and ccache serves it. scripts/ configure with -DKAVETRA_UNITY=ON; a developer's own build
# compiles file by file by default (quicker small rebuilds).
option(KAVETRA_UNITY "Compile each target's files in batches" OFF)
set(KAVETRA_UNITY_BATCH 10 CACHE STRING "Files per batch")

# Files whose file-local names clash with another file of their target: compiled on their own.
set(KAVETRA_SOLO
    src/devtools/gerador_eventos.cpp
    src/fiscal/emissao_mapa_resumo.cpp
    src/fiscal/importa_exporta_mapa_resumo.cpp
    src/fiscal/telas_fiscal.cpp
    src/payables/lancamentos_pagar.cpp
    src/payables/mov_contas_pagar.cpp
    src/pos/cancelamento_venda.cpp
    src/pos/fechamento_venda.cpp
    src/pos/tef_funcoes.cpp
    src/pos/tef_venda.cpp
    src/pos/telas_dia_ecf.cpp
    src/pos/veiculo_venda.cpp
    src/records/cMovimentoCupomFiscalItem.cpp
    src/records/schema.cpp
    src/shell/frm_troca_senha.cpp
    src/shell/kvt_relatorio.cpp
    src/shell/kvt_rotinas_texto.cpp
    src/shell/menu_personalizado.cpp
    src/staff/lst_falta_funcionario.cpp
    src/staff/movimento_advertencia_suspencao.cpp
    src/staff/movimento_falta_funcionario.cpp
    src/staff/movimento_folha.cpp
    tests/app/gerador_test.cpp
    tests/app/walk_test.cpp
    tests/fiscal/cupom_complementar_arquivo_test.cpp
    tests/fiscal/test_mapa_resumo_exporta.cpp
    tests/fiscal/test_mapa_resumo_pdf.cpp
    tests/pos/automacao_test.cpp
    tests/pos/fechamento_caixa_test.cpp
    tests/pos/item_venda_test.cpp
    tests/pos/itens_fechamento_test.cpp
    tests/pos/tef_funcoes_test.cpp
    tests/pumps/registros_combustivel_test.cpp
    tests/staff/telas_folha_test.cpp)

# Replaces the .cpp files of `target` by batch files, but for those of KAVETRA_SOLO.
function(kavetra_batch target)
  if(NOT KAVETRA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(cpps)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.cpp$" AND NOT src MATCHES "_autogen" AND IS_ABSOLUTE "${src}"
       AND src MATCHES "^${PROJECT_SOURCE_DIR}/")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      if(NOT rel IN_LIST KAVETRA_SOLO)
        list(APPEND cpps ${src})
      endif()
    endif()
  endforeach()
  list(LENGTH cpps n)
  if(n LESS 2)
    return()
  endif()
  list(SORT cpps)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/kvt_batch)
  set(index 0)
  set(count 0)
  set(text "")
  set(batches)
  foreach(src IN LISTS cpps)
    file(RELATIVE_PATH rel ${dir} ${src})
    string(APPEND text "#include \"${rel}\"\n")
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR count "${count} + 1")
    if(count EQUAL KAVETRA_UNITY_BATCH)
      file(CONFIGURE OUTPUT ${dir}/${target}_${index}.cpp CONTENT "${text}")
      list(APPEND batches ${dir}/${target}_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(count 0)
      set(text "")
    endif()
  endforeach()
  if(count GREATER 0)
    file(CONFIGURE OUTPUT ${dir}/${target}_${index}.cpp CONTENT "${text}")
    list(APPEND batches ${dir}/${target}_${index}.cpp)
  endif()
  set_source_files_properties(${batches} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${batches})
endfunction()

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
  kavetra_batch(kvt_${name})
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

# kavetra_add_test(folder DEPENDS <libs> [DATABASE] [LIVROS] [LONG <fixtures>]): one GoogleTest
# executable for tests/<folder>. DATABASE marks the executable to run again on PostgreSQL; LIVROS
# reconciles the books of every test database at the end of its test (a suite that posts); the
# fixtures named in LONG run as one CTest entry per test, started first.
# The test programs' temporary folder: /dev/shm where it is a folder this build can write to.
if(NOT DEFINED KAVETRA_TEST_TMPDIR)
  set(KAVETRA_TEST_TMPDIR "")
  if(IS_DIRECTORY /dev/shm)
    execute_process(COMMAND ${CMAKE_COMMAND} -E touch /dev/shm/.kavetra-probe RESULT_VARIABLE probe_error
                    OUTPUT_QUIET ERROR_QUIET)
    if(probe_error EQUAL 0)
      file(REMOVE /dev/shm/.kavetra-probe)
      set(KAVETRA_TEST_TMPDIR /dev/shm)
    endif()
  endif()
  set(KAVETRA_TEST_TMPDIR "${KAVETRA_TEST_TMPDIR}" CACHE PATH "Temporary folder of the test programs (empty: the system's)")
endif()

function(kavetra_add_test folder)
  cmake_parse_arguments(ARG "DATABASE;LIVROS" "" "DEPENDS;SOURCES;LONG;POSTGRES_ONLY" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(exe test_${folder})
  if(ARG_LIVROS)
    list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/livros_ao_fim/livros_ao_fim.cpp)
  endif()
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
  kavetra_batch(${exe})
  # One CTest entry per fixture, so the fixtures of a folder spread across the cores; the list is
  # read from the built executable (cmake/KavetraFixtures.cmake).
  set(env_sqlite "QT_QPA_PLATFORM=offscreen|KAVETRA_DB=sqlite|KAVETRA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(env_pg "QT_QPA_PLATFORM=offscreen|KAVETRA_DB=postgres|KAVETRA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Drive roots, databases and printer files in memory: the SQLite journal and the simulated
  # printer sync each step to disk, which a killed program does not need and costs most of the
  # kill tests' time on a disk.
  if(KAVETRA_TEST_TMPDIR)
    string(APPEND env_sqlite "|TMPDIR=${KAVETRA_TEST_TMPDIR}")
    string(APPEND env_pg "|TMPDIR=${KAVETRA_TEST_TMPDIR}")
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_fixtures.cmake)
  set(pg OFF)
  if(ARG_DATABASE)
    set(pg ON)
  endif()
  string(REPLACE ";" "|" long "${ARG_LONG}")
  string(REPLACE ";" "|" pg_only "${ARG_POSTGRES_ONLY}")
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${exe}> -D OUT=${list_file} -D FOLDER=${folder}
            -D PG=${pg} -D "ENV_SQLITE=${env_sqlite}" -D "ENV_PG=${env_pg}" -D "LONG=${long}"
            -D "PG_ONLY=${pg_only}"
            -P ${PROJECT_SOURCE_DIR}/cmake/KavetraFixtures.cmake
    BYPRODUCTS ${list_file} VERBATIM)
  # Until the executable is built (a build of some targets only), it runs whole.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  set(whole "add_test([=[${folder}]=] [==[$<TARGET_FILE:${exe}>]==] --gtest_brief=1)\n")
  string(APPEND whole "set_tests_properties([=[${folder}]=] PROPERTIES ENVIRONMENT [==[${env_sqlite}]==] LABELS sqlite TIMEOUT 900)\n")
  if(ARG_DATABASE)
    string(APPEND whole "add_test([=[${folder}_pg]=] [==[$<TARGET_FILE:${exe}>]==] --gtest_brief=1)\n")
    string(APPEND whole "set_tests_properties([=[${folder}_pg]=] PROPERTIES ENVIRONMENT [==[${env_pg}]==] LABELS postgres TIMEOUT 900)\n")
  endif()
  string(REPLACE "|" ";" whole "${whole}")
  file(GENERATE OUTPUT ${include_file} CONTENT
       "if(EXISTS [==[${list_file}]==])\n  include([==[${list_file}]==])\nelse()\n${whole}endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
