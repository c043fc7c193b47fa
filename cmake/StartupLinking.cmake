# Loading shared libraries is a large part of the game's start: each one is opened, mapped and
# has its symbols looked up. The game itself therefore links SQLite, libsodium and the C++
# runtime statically where their archives are installed (Debian's -dev packages ship them);
# the tests and benchmarks keep the shared ones. SDL stays shared: it picks its video and audio
# drivers at run time.
find_library(BERRYKEEP_SQLITE_ARCHIVE NAMES libsqlite3.a)
find_library(BERRYKEEP_SODIUM_ARCHIVE NAMES libsodium.a)

# What the store links: the archives for a target that asks for them (BERRYKEEP_STATIC_STORE),
# the shared libraries for every other. The property is read on the program being linked.
set(berrykeep_static_store "$<BOOL:$<TARGET_PROPERTY:BERRYKEEP_STATIC_STORE>>")
set(BERRYKEEP_STORE_LIBS "$<$<NOT:${berrykeep_static_store}>:SQLite::SQLite3>"
                         "$<$<NOT:${berrykeep_static_store}>:PkgConfig::SODIUM>")
if(BERRYKEEP_SQLITE_ARCHIVE AND BERRYKEEP_SODIUM_ARCHIVE)
    list(APPEND BERRYKEEP_STORE_LIBS
         "$<${berrykeep_static_store}:${BERRYKEEP_SQLITE_ARCHIVE};${BERRYKEEP_SODIUM_ARCHIVE}>")
endif()

# The game is position-independent, so the loader fixes up every pointer of its own tables
# (vtables, tables of names) as it starts: packed (DT_RELR, glibc 2.36) the list of them is a
# hundredth of the size to read and walk, and the start reaches main sooner. Where the linker
# cannot pack them the list stays as it was.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" BERRYKEEP_PACKED_RELOCS)

function(berrykeep_link_for_startup target)
    # The sanitizers and the fuzzers bring their own runtimes, which want the shared ones.
    if(BERRYKEEP_SANITIZE OR BERRYKEEP_FUZZ)
        return()
    endif()
    if(BERRYKEEP_SQLITE_ARCHIVE AND BERRYKEEP_SODIUM_ARCHIVE)
        set_target_properties(${target} PROPERTIES BERRYKEEP_STATIC_STORE ON)
    endif()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    if(BERRYKEEP_PACKED_RELOCS)
        target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
endfunction()
