# make test SANITIZE=address,undefined  or  SANITIZE=thread
set(ORVO_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address,undefined or thread)")

function(orvo_sanitize target)
    if(ORVO_SANITIZE)
        # -O1 and line tables only: the sanitizers' reports still name file and line, and the
        # instrumented framework compiles in about 60 % of the time.
        target_compile_options(${target} PRIVATE -fsanitize=${ORVO_SANITIZE} -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined -O1 -g1)
        # JUCE 7's MemoryBlock copies an empty block with memcpy (nullptr, nullptr, 0): clang's
        # sanitizer stops on the null it passes where glibc declares nonnull, GCC's lets it by.
        # Both then check the same.
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND ORVO_SANITIZE MATCHES "undefined")
            target_compile_options(${target} PRIVATE -fno-sanitize=nonnull-attribute)
        endif()
        # Public, so whatever links an instrumented library also links the sanitizer runtime.
        target_link_options(${target} PUBLIC -fsanitize=${ORVO_SANITIZE})
    endif()
endfunction()
