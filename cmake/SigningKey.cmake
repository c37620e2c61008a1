# Whose signatures a hub accepts.
#
# Linux: the bundle carries an Ed25519 public key as Contents/Resources/signing-key.pem, and the
# codesign stand-in checks every bundle against it. A release build passes the maker's key in
# ORVO_SIGNING_PUBLIC_KEY. Without it the build makes a development key pair of its own,
# signing/dev-key.pem and signing/dev-key.pub.pem in the build tree, and carries that public half,
# so the demo and a maker's test site can be signed for this build. The private half never leaves
# the build tree.
#
# macOS: codesign checks the bundle against the designated requirement of the maker's Apple team,
# ORVO_SIGNING_TEAM_ID. Left empty, the requirement is one no signature meets: nothing verifies.

set(ORVO_SIGNING_TEAM_ID "" CACHE STRING
    "Apple team identifier of the maker; the Mac hub installs only bundles signed by this team")

if(NOT ORVO_SIGNING_TEAM_ID MATCHES "^[A-Z0-9]*$")
    message(FATAL_ERROR "ORVO_SIGNING_TEAM_ID is \"${ORVO_SIGNING_TEAM_ID}\": a team identifier is capital "
        "letters and digits only (the OU of the maker's Developer ID certificate)")
endif()

# Compiled into the platform layer, which builds the Mac's requirement from it.
target_compile_definitions(orvohub_platform PRIVATE ORVO_SIGNING_TEAM_ID="${ORVO_SIGNING_TEAM_ID}")

set(ORVO_BUNDLE_SIGNING_KEY "")

if(NOT APPLE)
    if(ORVO_SIGNING_PUBLIC_KEY)
        if(NOT EXISTS "${ORVO_SIGNING_PUBLIC_KEY}")
            message(FATAL_ERROR "ORVO_SIGNING_PUBLIC_KEY: no such file: ${ORVO_SIGNING_PUBLIC_KEY}")
        endif()
        set(ORVO_BUNDLE_SIGNING_KEY "${ORVO_SIGNING_PUBLIC_KEY}")
    else()
        set(ORVO_DEV_SIGNING_DIR "${CMAKE_BINARY_DIR}/signing")
        set(dev_private "${ORVO_DEV_SIGNING_DIR}/dev-key.pem")
        set(dev_public "${ORVO_DEV_SIGNING_DIR}/dev-key.pub.pem")

        if(NOT EXISTS "${dev_private}" OR NOT EXISTS "${dev_public}")
            find_program(ORVO_OPENSSL openssl REQUIRED)
            file(MAKE_DIRECTORY "${ORVO_DEV_SIGNING_DIR}")
            file(REMOVE "${dev_private}" "${dev_public}")
            execute_process(COMMAND "${ORVO_OPENSSL}" genpkey -algorithm ed25519 -out "${dev_private}"
                RESULT_VARIABLE made ERROR_VARIABLE why)
            if(made EQUAL 0)
                execute_process(COMMAND "${ORVO_OPENSSL}" pkey -in "${dev_private}" -pubout -out "${dev_public}"
                    RESULT_VARIABLE made ERROR_VARIABLE why)
            endif()
            if(NOT made EQUAL 0)
                file(REMOVE "${dev_private}" "${dev_public}")
                message(FATAL_ERROR "openssl could not make the development signing key: ${why}")
            endif()
            file(CHMOD "${dev_private}" PERMISSIONS OWNER_READ OWNER_WRITE)
            message(STATUS "Development signing key made: ${dev_private}")
        endif()

        set(ORVO_BUNDLE_SIGNING_KEY "${dev_public}")
    endif()
endif()
