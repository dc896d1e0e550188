# Builds PCRE2's 16-bit library (Unicode, JIT) as a static library from the source that
# scripts/fetch-pcre2.sh unpacked. Only what the library itself needs is compiled.
set(PCRE2_DIR ${CMAKE_SOURCE_DIR}/deps/pcre2 CACHE PATH "Unpacked pcre2 src/")
set(PCRE2_SRC ${PCRE2_DIR}/src)
if(NOT EXISTS ${PCRE2_SRC}/pcre2.h.generic)
  message(FATAL_ERROR "PCRE2 source missing: run scripts/fetch-pcre2.sh")
endif()
set(PCRE2_GEN ${CMAKE_BINARY_DIR}/pcre2-generated)
configure_file(${PCRE2_SRC}/pcre2.h.generic ${PCRE2_GEN}/pcre2.h COPYONLY)
configure_file(${PCRE2_SRC}/config.h.generic ${PCRE2_GEN}/config.h COPYONLY)
configure_file(${PCRE2_SRC}/pcre2_chartables.c.dist ${PCRE2_GEN}/pcre2_chartables.c COPYONLY)

set(PCRE2_SOURCES)
foreach(name auto_possess compile config context convert dfa_match error extuni find_bracket
        jit_compile maketables match match_data newline ord2utf pattern_info script_run serialize
        string_utils study substitute substring tables ucd valid_utf xclass)
  list(APPEND PCRE2_SOURCES ${PCRE2_SRC}/pcre2_${name}.c)
endforeach()
list(APPEND PCRE2_SOURCES ${PCRE2_GEN}/pcre2_chartables.c)
add_library(pcre2_16 STATIC ${PCRE2_SOURCES})
target_include_directories(pcre2_16 PUBLIC ${PCRE2_GEN} PRIVATE ${PCRE2_SRC})
target_compile_definitions(pcre2_16 PUBLIC PCRE2_CODE_UNIT_WIDTH=16 PCRE2_STATIC
  PRIVATE HAVE_CONFIG_H SUPPORT_UNICODE SUPPORT_JIT HAVE_MEMMOVE HAVE_STDINT_H HAVE_INTTYPES_H)
target_compile_options(pcre2_16 PRIVATE -O2 -w)
