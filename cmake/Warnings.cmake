# Our own sources build with the framework's recommended warnings, as errors. The JUCE module
# sources compiled into the same targets keep their own flags, so the options go on our files.
set(ORVO_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wstrict-aliasing -Wuninitialized -Wunused-parameter
    -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align
    -Wno-implicit-fallthrough -Wno-maybe-uninitialized -Wno-ignored-qualifiers -Wswitch-enum
    -Wredundant-decls -Wno-strict-overflow -Wshadow -Woverloaded-virtual -Wreorder
    -Wzero-as-null-pointer-constant -Werror)

# clang, which builds the fuzzers, knows no such warning and would fail on the unknown option.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    list(REMOVE_ITEM ORVO_WARNING_FLAGS -Wno-maybe-uninitialized)
endif()

# Source properties belong to a directory: set them where the calling target lives as well as
# at the top, or a target in tests/ or site/ compiles its own files without the flags.
function(orvo_own_warnings)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES COMPILE_OPTIONS "${ORVO_WARNING_FLAGS}")
endfunction()
