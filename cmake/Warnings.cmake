# Our own sources build with the framework's recommended warnings, as errors. The JUCE module
# sources compiled into the same targets keep their own flags, so the options go on our files.
set(ORVO_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wstrict-aliasing -Wuninitialized -Wunused-parameter
    -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align
    -Wno-implicit-fallthrough -Wno-maybe-uninitialized -Wno-ignored-qualifiers -Wswitch-enum
    -Wredundant-decls -Wno-strict-overflow -Wshadow -Woverloaded-virtual -Wreorder
    -Wzero-as-null-pointer-constant -Werror)

function(orvo_own_warnings)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_SOURCE_DIR}
        PROPERTIES COMPILE_OPTIONS "${ORVO_WARNING_FLAGS}")
endfunction()
