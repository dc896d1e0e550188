# nlohmann's header-only JSON library from Debian's nlohmann-json3-dev (scripts/install-deps.sh).
# Its folder is reached through a link of its own, so that the build machine's other headers in
# /usr/include never come before the cross compiler's.
set(NLOHMANN_JSON_DIR /usr/include/nlohmann CACHE PATH "nlohmann-json headers")
if(NOT EXISTS ${NLOHMANN_JSON_DIR}/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp missing: run scripts/install-deps.sh")
endif()
set(NLOHMANN_JSON_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-json)
file(MAKE_DIRECTORY ${NLOHMANN_JSON_INCLUDE})
file(CREATE_LINK ${NLOHMANN_JSON_DIR} ${NLOHMANN_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${NLOHMANN_JSON_INCLUDE})
