# Shared build settings for every Tidewater target.

function(tidewater_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE TIDEWATER_CONTENT_DIR="${TIDEWATER_CONTENT_DIR}"
                                               TIDEWATER_VERSION="${PROJECT_VERSION}")
endfunction()

if(TIDEWATER_SANITIZE)
  # Every test executable links the whole game, some 60 of them: kept small enough for a build
  # folder of a few GB. Line tables (-g1), compressed (-gz), are all a report needs to name file
  # and line.
  add_compile_options(-fsanitize=${TIDEWATER_SANITIZE} -fno-omit-frame-pointer -g1 -gz)
  add_link_options(-fsanitize=${TIDEWATER_SANITIZE} -gz)
  if(TIDEWATER_SANITIZE MATCHES "undefined")
    # Without the null-pointer and alignment checks (one record per pointer use between them):
    # their static data was half of each executable, 125 MB of 250. A null dereference still
    # stops the run with the address sanitizer's report and stack.
    add_compile_options(-fno-sanitize-recover=undefined -fno-sanitize=null,alignment)
  endif()
  if(TIDEWATER_SANITIZE MATCHES "address")
    # The checks' remaining static data is mostly pointers: linked position-dependent, they are
    # not repeated as dynamic relocations.
    add_link_options(-no-pie)
    # Mesa unloads its driver (llvmpipe, with LLVM) when the GL context ends, before the leak
    # check runs at exit: the blocks it still held through its own globals then look lost, with
    # stacks into a module no longer mapped, which no suppression can name. The tests that draw
    # (TIDEWATER_GL_TESTS) run with the driver preloaded, so it stays mapped and its blocks stay
    # reachable; a block our code loses is still reported.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE TIDEWATER_ASAN_RUNTIME
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    find_file(TIDEWATER_GL_DRIVER swrast_dri.so PATHS /usr/lib/x86_64-linux-gnu/dri /usr/lib64/dri /usr/lib/dri
              NO_DEFAULT_PATH)
    if(IS_ABSOLUTE "${TIDEWATER_ASAN_RUNTIME}" AND TIDEWATER_GL_DRIVER)
      set(TIDEWATER_GL_TEST_PRELOAD "${TIDEWATER_ASAN_RUNTIME} ${TIDEWATER_GL_DRIVER}")
    endif()
  endif()
else()
  # The debug information stays in a .dwo file beside each object (gdb reads it from there)
  # rather than being copied into every executable that links the object: some 60 test
  # executables each link the whole game, which made them 210 MB apiece, 15 GB a build folder.
  # gold's index of the names (it reads DWARF 4's split units, not yet version 5's) replaces the
  # name tables GCC writes into each split object, another 240 MB an executable; what is left is
  # compressed. About 60 MB an executable.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=gold;-Wl,--gdb-index" TIDEWATER_HAVE_GOLD_GDB_INDEX)
  if(TIDEWATER_HAVE_GOLD_GDB_INDEX)
    add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf> $<$<CONFIG:Debug,RelWithDebInfo>:-gdwarf-4>)
    add_link_options($<$<CONFIG:Debug,RelWithDebInfo>:-fuse-ld=gold> $<$<CONFIG:Debug,RelWithDebInfo>:-Wl,--gdb-index>
                     $<$<CONFIG:Debug,RelWithDebInfo>:-Wl,--compress-debug-sections=zlib>)
  endif()
endif()

# ---------------------------------------------------------------------------------------------
# Layers. Dependencies point one way (docs/architecture.md):
#   platform <- util <- services <- game/flow <- ads <- game/activities <- game/level <- app
# Each library sees only its own layer and the layers below it: the compiler is given an include
# root of its own (build/layers/<layer>/) that holds links to just those folders, so an include
# against the direction fails to compile, a header-only one too. Tests, benchmarks and app/ see
# the whole tree.
set(TIDEWATER_LAYERS platform util services ads game/flow game/activities game/level)

# The include root of `layer`: links to that layer's folder and to every folder below it.
function(tidewater_layer_root layer out)
  string(REPLACE "/" "_" stem ${layer})
  set(root ${PROJECT_BINARY_DIR}/layers/${stem})
  foreach(folder ${TIDEWATER_LAYERS})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    if(folder STREQUAL layer)
      break()
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The layer a source folder belongs to (the longest layer folder that contains it).
function(tidewater_layer_of dir out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set(found "")
  foreach(folder ${TIDEWATER_LAYERS})
    if(rel STREQUAL folder OR rel MATCHES "^${folder}/")
      set(found ${folder})
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${dir} belongs to no layer of TIDEWATER_LAYERS")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A library whose components register themselves at static-initialisation time:
# consumers link it whole so that no registration is dropped by the linker. It sees the include
# root of the layer its folder belongs to.
function(tidewater_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tidewater_layer_of(${CMAKE_CURRENT_SOURCE_DIR} layer)
  tidewater_layer_root(${layer} root)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tidewater_target_settings(${name})
endfunction()

# Links component libraries whole: their self-registration lives in objects nothing references.
# The archive is also linked normally (for its usage requirements); members already pulled in
# whole are not extracted twice.
function(tidewater_link_components target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    # One SHELL: item per library, so CMake's de-duplication of link options keeps every pair.
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
    add_dependencies(${target} ${lib})
  endforeach()
endfunction()

# One GoogleTest executable per test file, with the shared test support (tests/support/).
function(tidewater_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;COMPONENTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tw_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_COMPONENTS)
    tidewater_link_components(${name} ${ARG_COMPONENTS})
  endif()
  tidewater_target_settings(${name})
  target_compile_definitions(${name} PRIVATE TIDEWATER_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  # Executables named in TIDEWATER_THREAD_TESTS (tests/CMakeLists.txt) carry the label "threads":
  # the thread sanitizer's selection (ctest -L threads).
  set(properties TIMEOUT 300)
  if(name IN_LIST TIDEWATER_THREAD_TESTS)
    list(APPEND properties LABELS threads)
  endif()
  if(TIDEWATER_GL_TEST_PRELOAD AND name IN_LIST TIDEWATER_GL_TESTS)
    list(APPEND properties ENVIRONMENT "LD_PRELOAD=${TIDEWATER_GL_TEST_PRELOAD}")
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# Game code (util, game/*, services, ads): one library per folder from every .cpp in it. It links
# every platform library and the library of the layer just below its own, which brings the rest.
function(tidewater_game_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(deps tw_runtime tw_prefs tw_automation)
  foreach(lib tw_ui tw_render tw_physics tw_vehicles tw_animation tw_audio tw_device tw_net tw_json tw_sdk)
    if(TARGET ${lib})
      list(APPEND deps ${lib})
    endif()
  endforeach()
  tidewater_layer_of(${CMAKE_CURRENT_SOURCE_DIR} layer)
  list(FIND TIDEWATER_LAYERS ${layer} index)
  if(index GREATER 1)
    math(EXPR below "${index} - 1")
    list(GET TIDEWATER_LAYERS ${below} belowLayer)
    string(REPLACE "/" "_" belowName ${belowLayer})
    list(APPEND deps tw_${belowName})
  endif()
  tidewater_library(${name} SOURCES ${sources} DEPS ${deps} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TIDEWATER_GAME_LIBS ${name})
endfunction()

# Links every game library and every platform library holding components, whole.
function(tidewater_link_game target)
  get_property(game GLOBAL PROPERTY TIDEWATER_GAME_LIBS)
  set(libs ${game})
  foreach(lib tw_ui tw_render tw_window tw_physics tw_vehicles tw_animation tw_audio tw_device tw_adview)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  tidewater_link_components(${target} ${libs})
endfunction()

# One test executable per *Test.cpp of the calling folder, linked with the whole game.
function(tidewater_game_tests prefix)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(file ${tests})
    get_filename_component(stem ${file} NAME_WE)
    tidewater_test(${prefix}_${stem} SOURCES ${file} DEPS tw_runtime tw_prefs tw_automation Threads::Threads)
    tidewater_link_game(${prefix}_${stem})
  endforeach()
endfunction()
