# Builds Scintilla (win32 platform layer) and Lexilla as static libraries from the
# source that scripts/fetch-scintilla.sh unpacked.
set(SCITE_DIR ${CMAKE_SOURCE_DIR}/deps/scite CACHE PATH "Unpacked scintilla/ and lexilla/")
if(NOT EXISTS ${SCITE_DIR}/scintilla/include/Scintilla.h)
  message(FATAL_ERROR "Scintilla source missing: run scripts/fetch-scintilla.sh")
endif()
set(SCI ${SCITE_DIR}/scintilla)
set(LEX ${SCITE_DIR}/lexilla)

file(GLOB SCI_SOURCES ${SCI}/src/*.cxx)
list(APPEND SCI_SOURCES ${SCI}/win32/PlatWin.cxx ${SCI}/win32/ScintillaWin.cxx ${SCI}/win32/HanjaDic.cxx)
add_library(scintilla STATIC ${SCI_SOURCES})
target_include_directories(scintilla PUBLIC ${SCI}/include PRIVATE ${SCI}/src)
target_compile_features(scintilla PRIVATE cxx_std_17)
# Regular-expression searches go to the program's own engine (CreateRegexSearch in
# documents/editor_regex_engine_win.cpp), which matches characters rather than bytes.
target_compile_definitions(scintilla PRIVATE NDEBUG _CRT_SECURE_NO_DEPRECATE SCI_OWNREGEX)
target_compile_options(scintilla PRIVATE -O2 -w)
target_link_libraries(scintilla PUBLIC gdi32 user32 imm32 ole32 uuid oleaut32 msimg32)

file(GLOB LEX_SOURCES ${LEX}/lexlib/*.cxx ${LEX}/lexers/*.cxx)
list(APPEND LEX_SOURCES ${LEX}/src/Lexilla.cxx)
add_library(lexilla STATIC ${LEX_SOURCES})
target_include_directories(lexilla PUBLIC ${LEX}/include PRIVATE ${LEX}/lexlib ${SCI}/include)
target_compile_features(lexilla PRIVATE cxx_std_17)
target_compile_definitions(lexilla PRIVATE NDEBUG)
target_compile_options(lexilla PRIVATE -O2 -w)
target_link_libraries(lexilla PUBLIC scintilla)
