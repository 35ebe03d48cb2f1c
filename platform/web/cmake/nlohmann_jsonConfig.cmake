# nlohmann_json for the browser build. The header-only library comes from the
# host's /usr/include, but that folder cannot go on the cross compiler's
# include path (its C library headers would shadow the toolchain's), so only
# the library's own folder is linked into a private include directory,
# SC_WEB_INCLUDE, which also holds stb (libstb-dev) for platform/window.
set(_sc_shim ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_sc_shim})
foreach(_sc_dir nlohmann stb)
  if(NOT EXISTS ${_sc_shim}/${_sc_dir} AND EXISTS /usr/include/${_sc_dir})
    file(CREATE_LINK /usr/include/${_sc_dir} ${_sc_shim}/${_sc_dir} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS ${_sc_shim}/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install the Debian package nlohmann-json3-dev")
endif()
if(NOT EXISTS ${_sc_shim}/stb/stb_image.h)
  message(FATAL_ERROR "stb/stb_image.h not found: install the Debian package libstb-dev")
endif()
set(SC_WEB_INCLUDE ${_sc_shim})
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_sc_shim})
endif()
set(nlohmann_json_FOUND TRUE)
set(nlohmann_json_VERSION 3.11.0)
