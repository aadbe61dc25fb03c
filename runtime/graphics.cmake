# Images, drawing, fonts and text: the built-in font table generated from the system's VGA
# console fonts.
find_package(ZLIB REQUIRED)

add_executable(make_builtin_font ${PROJECT_SOURCE_DIR}/scripts/make_builtin_font.cpp)
target_include_directories(make_builtin_font PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(make_builtin_font PRIVATE ZLIB::ZLIB)
zintra_target_warnings(make_builtin_font)

# Searched in this order for each character. The first has the VGA shapes of the double-line
# box pieces and the triangles; the second, which draws those with single lines and arrows,
# has the Latin letters that the first lacks.
set(BUILTIN_FONT_SOURCES
  /usr/share/consolefonts/FullGreek-VGA16.psf.gz
  /usr/share/consolefonts/Uni2-VGA16.psf.gz)
set(BUILTIN_FONT_TABLE ${CMAKE_CURRENT_BINARY_DIR}/builtin_font_table.cpp)
add_custom_command(
  OUTPUT ${BUILTIN_FONT_TABLE}
  COMMAND make_builtin_font ${BUILTIN_FONT_TABLE} ${BUILTIN_FONT_SOURCES}
  DEPENDS make_builtin_font ${BUILTIN_FONT_SOURCES}
  COMMENT "Generating the built-in 8x16 font table"
  VERBATIM)
target_sources(runtime PRIVATE ${BUILTIN_FONT_TABLE})
