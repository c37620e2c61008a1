# make test SANITIZE=address,undefined  or  SANITIZE=thread
set(ORVO_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address,undefined or thread)")

function(orvo_sanitize target)
    if(ORVO_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=${ORVO_SANITIZE} -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        # Public, so whatever links an instrumented library also links the sanitizer runtime.
        target_link_options(${target} PUBLIC -fsanitize=${ORVO_SANITIZE})
    endif()
endfunction()
