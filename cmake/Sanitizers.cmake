# make test SANITIZE=address,undefined  or  SANITIZE=thread
set(ORVO_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address,undefined or thread)")

function(orvo_sanitize target)
    if(ORVO_SANITIZE)
        # -O1 and line tables only: the sanitizers' reports still name file and line, and the
        # instrumented framework compiles in about 60 % of the time.
        target_compile_options(${target} PRIVATE -fsanitize=${ORVO_SANITIZE} -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined -O1 -g1)
        # Public, so whatever links an instrumented library also links the sanitizer runtime.
        target_link_options(${target} PUBLIC -fsanitize=${ORVO_SANITIZE})
    endif()
endfunction()
