# One place for the project's compile rules; every target links lanxi_strict.
add_library(lanxi_strict INTERFACE)
target_compile_features(lanxi_strict INTERFACE cxx_std_20)
target_compile_options(lanxi_strict INTERFACE -Wall -Wextra -Wold-style-cast)
target_compile_definitions(lanxi_strict INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)
if(LANXI_WERROR)
  target_compile_options(lanxi_strict INTERFACE -Werror)
endif()
if(LANXI_ASAN)
  target_compile_options(lanxi_strict INTERFACE -fsanitize=address -fno-omit-frame-pointer)
  target_link_options(lanxi_strict INTERFACE -fsanitize=address)
endif()
if(LANXI_SANITIZE)
  target_compile_options(lanxi_strict INTERFACE -fsanitize=address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(lanxi_strict INTERFACE -fsanitize=address,undefined)
endif()

# lanxi_add_logic(name SOURCES...) — a subsystem's logic: QtCore + QtSql only.
function(lanxi_add_logic name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC lanxi_strict Qt6::Core Qt6::Sql)
endfunction()

# lanxi_add_windows(name SOURCES...) — a subsystem's windows on top of its logic.
function(lanxi_add_windows name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC lanxi_strict Qt6::Widgets Qt6::PrintSupport)
endfunction()
