# Runs at install time (cmake --install, cpack), when the prefix is known: the prefix given to
# `cmake --install --prefix` may differ from the one configured, so the folders are worked out
# here by GNUInstallDirs' own rule (/usr and / keep their settings in /etc and data in /var,
# /opt/<name> in /etc/opt/<name> and /var/opt/<name>, every other prefix below itself).
# Installs the settings file with the data folder filled in, the link to it beside the program,
# the program's link in the bin folder and the manual page. Set by the caller:
#   LANXI_SRC, LANXI_WORK        the source folder; a scratch folder of the build
#   LANXI_VERSION                the program's version
#   LANXI_PROGRAM_DIR, LANXI_BINDIR, LANXI_MANDIR, LANXI_SYSCONFDIR, LANXI_LOCALSTATEDIR
#                                 GNUInstallDirs' values as configured (relative or absolute)

function(lanxi_full_dir out dir kind)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/+$" "" prefix "${prefix}")
  if(IS_ABSOLUTE "${dir}")
    set(full "${dir}")
  elseif(kind STREQUAL "system" AND (prefix STREQUAL "" OR prefix STREQUAL "/usr"))
    set(full "/${dir}")
  elseif(kind STREQUAL "system" AND prefix MATCHES "^/opt/(.+)$")
    set(full "/${dir}/opt/${CMAKE_MATCH_1}")
  else()
    set(full "${prefix}/${dir}")
  endif()
  set(${out} "${full}" PARENT_SCOPE)
endfunction()

# Installs FILE as DIR/NAME below DESTDIR (file(INSTALL) adds DESTDIR, logs the file and notes
# it in the install manifest of this scope, hence a macro).
macro(lanxi_install_as file dir name)
  file(INSTALL DESTINATION "${dir}" TYPE FILE RENAME "${name}" FILES "${file}")
endmacro()

# A link at LINK (full path) to TARGET (full path): relative within one top-level folder,
# absolute from one top-level folder into another (so /usr/lib/lanxi points at /etc).
function(lanxi_link target link)
  string(REGEX MATCH "^/[^/]*" top_target "${target}")
  string(REGEX MATCH "^/[^/]*" top_link "${link}")
  get_filename_component(link_dir "${link}" DIRECTORY)
  if(top_target STREQUAL top_link)
    file(RELATIVE_PATH to "${link_dir}" "${target}")
  else()
    set(to "${target}")
  endif()
  set(staged "$ENV{DESTDIR}${link}")
  get_filename_component(staged_dir "${staged}" DIRECTORY)
  file(MAKE_DIRECTORY "${staged_dir}")
  file(REMOVE "${staged}")
  file(CREATE_LINK "${to}" "${staged}" SYMBOLIC)
  message(STATUS "Installing: ${staged} -> ${to}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${staged}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

function(lanxi_gzip file out)
  execute_process(COMMAND gzip -9 -n -c "${file}" OUTPUT_FILE "${out}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
endfunction()

lanxi_full_dir(program_dir "${LANXI_PROGRAM_DIR}" plain)
lanxi_full_dir(bin_dir "${LANXI_BINDIR}" plain)
lanxi_full_dir(man_dir "${LANXI_MANDIR}" plain)
lanxi_full_dir(settings_dir "${LANXI_SYSCONFDIR}" system)
lanxi_full_dir(state_dir "${LANXI_LOCALSTATEDIR}" system)
set(LANXI_SETTINGS_FILE "${settings_dir}/lanxi/lanxi.INI")
set(LANXI_DATA_DIR "${state_dir}/lib/lanxi")
set(LANXI_PROGRAM "${program_dir}/lanxi")
set(LANXI_PROGRAM_DIR "${program_dir}")  # full from here on, for the manual page

file(MAKE_DIRECTORY "${LANXI_WORK}")
file(READ "${LANXI_SRC}/packaging/lanxi.INI" text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE "${LANXI_WORK}/lanxi.INI" "${text}")
lanxi_install_as("${LANXI_WORK}/lanxi.INI" "${settings_dir}/lanxi" lanxi.INI)

file(READ "${LANXI_SRC}/packaging/lanxi.1" text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE "${LANXI_WORK}/lanxi.1" "${text}")
lanxi_gzip("${LANXI_WORK}/lanxi.1" "${LANXI_WORK}/lanxi.1.gz")
lanxi_install_as("${LANXI_WORK}/lanxi.1.gz" "${man_dir}/man1" lanxi.1.gz)

lanxi_link("${LANXI_SETTINGS_FILE}" "${program_dir}/lanxi.INI")
lanxi_link("${LANXI_PROGRAM}" "${bin_dir}/lanxi")
