# Shared build settings for every Tidewater target.

function(tidewater_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE TIDEWATER_CONTENT_DIR="${TIDEWATER_CONTENT_DIR}")
endfunction()

if(TIDEWATER_SANITIZE)
  add_compile_options(-fsanitize=${TIDEWATER_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${TIDEWATER_SANITIZE})
  if(TIDEWATER_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# A library whose components register themselves at static-initialisation time:
# consumers link it whole so that no registration is dropped by the linker.
function(tidewater_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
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

# One GoogleTest executable per test file.
function(tidewater_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;COMPONENTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_COMPONENTS)
    tidewater_link_components(${name} ${ARG_COMPONENTS})
  endif()
  tidewater_target_settings(${name})
  target_compile_definitions(${name} PRIVATE TIDEWATER_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Game code (game/*, ads, services, util): one library per folder from every .cpp in it.
# These folders reach each other as peers, so consumers link all of them whole together
# (tidewater_link_game) and the order of their mutual references never matters.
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
  tidewater_library(${name} SOURCES ${sources} DEPS ${deps} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TIDEWATER_GAME_LIBS ${name})
endfunction()

# Links every game library and every platform library holding components, whole.
function(tidewater_link_game target)
  get_property(game GLOBAL PROPERTY TIDEWATER_GAME_LIBS)
  set(libs ${game})
  foreach(lib tw_ui tw_render tw_physics tw_vehicles tw_animation tw_audio tw_device)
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
