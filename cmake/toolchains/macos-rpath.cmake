# Read after CMake's platform rules (CMAKE_USER_MAKE_RULES_OVERRIDE of
# macos-x86_64.cmake): the runtime-path flag that CMake's Darwin rules set only
# on a Mac, so that the library's install name is @rpath/... and programs get
# an LC_RPATH.
set(CMAKE_SHARED_LIBRARY_RUNTIME_C_FLAG "-Wl,-rpath,")
set(CMAKE_SHARED_LIBRARY_RUNTIME_CXX_FLAG "-Wl,-rpath,")
