# Flags shared by every target of the project.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

add_library(tk_flags INTERFACE)
target_compile_options(tk_flags INTERFACE -Wall -Wextra)
target_include_directories(tk_flags INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tk_flags INTERFACE Threads::Threads)

# The program's texts are Shift-JIS (code page 932): sources are UTF-8 and the
# compiler stores every narrow literal as CP932 bytes. Only GCC can do this;
# clang accepts UTF-8 alone, so clang builds (the fuzz harnesses) keep UTF-8
# literals. Code that must know which a build made reads it from a literal's bytes.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tk_flags INTERFACE -finput-charset=UTF-8 -fexec-charset=CP932)
endif()

if(TK_SANITIZE)
  target_compile_options(tk_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tk_flags INTERFACE -fsanitize=address,undefined)
endif()
if(TK_FUZZ)
  target_compile_options(tk_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(tk_flags INTERFACE -fsanitize=address,undefined)
endif()

# tk_subsystem_library(<name> <dir>): one static library from every .cpp of a
# source folder (main.cpp excluded: it belongs to the program).
function(tk_subsystem_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC tk_flags)
endfunction()
