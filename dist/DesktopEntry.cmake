# Writes the desktop entry at install time, its TryExec and Exec naming the installed binary by
# its full path (in the prefix being installed to, so `cmake --install --prefix DIR` and the
# package both get theirs). Exec quotes a path that holds a space or a reserved character, as
# the desktop entry specification asks; both keys escape backslashes as its strings do.
# Set by the caller: HH_DESKTOP_IN, HH_DESKTOP_OUT, HH_BINDIR, HH_APPLICATIONS_DIR.
if(IS_ABSOLUTE "${HH_BINDIR}")
  set(path "${HH_BINDIR}/herdhaul")
else()
  set(path "${CMAKE_INSTALL_PREFIX}/${HH_BINDIR}/herdhaul")
endif()
set(exec "${path}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" HH_EXEC "${exec}")
string(REPLACE "\\" "\\\\" HH_TRY_EXEC "${path}")
configure_file("${HH_DESKTOP_IN}" "${HH_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${HH_APPLICATIONS_DIR}" TYPE FILE FILES "${HH_DESKTOP_OUT}")
