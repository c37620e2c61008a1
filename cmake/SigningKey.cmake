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

# The development key pair of this build tree, made once: signing/dev-key.pem (private, only
# the build's owner can read it) and signing/dev-key.pub.pem.
set(ORVO_DEV_SIGNING_DIR "${CMAKE_BINARY_DIR}/signing")
set(ORVO_DEV_SIGNING_KEY "${ORVO_DEV_SIGNING_DIR}/dev-key.pem")
set(ORVO_DEV_SIGNING_PUBLIC_KEY "${ORVO_DEV_SIGNING_DIR}/dev-key.pub.pem")

function(orvo_make_dev_key_pair)
    set(dev_private "${ORVO_DEV_SIGNING_KEY}")
    set(dev_public "${ORVO_DEV_SIGNING_PUBLIC_KEY}")
    if(EXISTS "${dev_private}" AND EXISTS "${dev_public}")
        return()
    endif()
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
endfunction()

set(ORVO_BUNDLE_SIGNING_KEY "")

if(NOT APPLE)
    if(ORVO_SIGNING_PUBLIC_KEY)
        if(NOT EXISTS "${ORVO_SIGNING_PUBLIC_KEY}")
            message(FATAL_ERROR "ORVO_SIGNING_PUBLIC_KEY: no such file: ${ORVO_SIGNING_PUBLIC_KEY}")
        endif()
        set(ORVO_BUNDLE_SIGNING_KEY "${ORVO_SIGNING_PUBLIC_KEY}")
    else()
        orvo_make_dev_key_pair()
        set(ORVO_BUNDLE_SIGNING_KEY "${ORVO_DEV_SIGNING_PUBLIC_KEY}")
    endif()
endif()

# The download site's list is signed with an Ed25519 key of its own on both systems (a codesign
# identity is none). ORVO_MANIFEST_PUBLIC_KEY names the maker's public key files in PEM, one or
# several separated by ";" so that a new key can be trusted before the site switches to it. Left
# empty, the hub trusts the development pair above, and the tests sign their lists with it.
set(ORVO_MANIFEST_PUBLIC_KEY "" CACHE STRING
    "The maker's Ed25519 public keys (PEM files, ;-separated) whose signature on the site's list the hub accepts")

set(manifest_key_files ${ORVO_MANIFEST_PUBLIC_KEY})
if(NOT manifest_key_files)
    orvo_make_dev_key_pair()
    set(manifest_key_files "${ORVO_DEV_SIGNING_PUBLIC_KEY}")
endif()

set(manifest_keys "")
foreach(key_file IN LISTS manifest_key_files)
    if(NOT EXISTS "${key_file}")
        message(FATAL_ERROR "ORVO_MANIFEST_PUBLIC_KEY: no such file: ${key_file}")
    endif()
    file(STRINGS "${key_file}" key_lines)
    set(der "")
    foreach(line IN LISTS key_lines)
        if(NOT line MATCHES "^-----")
            string(STRIP "${line}" line)
            string(APPEND der "${line}")
        endif()
    endforeach()
    # An Ed25519 SubjectPublicKeyInfo is 44 bytes: 60 characters of base64 beginning MCowBQYDK2Vw.
    string(LENGTH "${der}" der_length)
    if(NOT der MATCHES "^MCowBQYDK2VwAyEA[A-Za-z0-9+/]+=$" OR NOT der_length EQUAL 60)
        message(FATAL_ERROR "ORVO_MANIFEST_PUBLIC_KEY: ${key_file} is no Ed25519 public key in PEM "
            "(make one with: openssl pkey -in KEY.pem -pubout -out KEY.pub.pem)")
    endif()
    list(APPEND manifest_keys "${der}")
endforeach()
list(JOIN manifest_keys "," ORVO_MANIFEST_PUBLIC_KEYS)
set_source_files_properties("${CMAKE_SOURCE_DIR}/logic/ManifestKeys.cpp" PROPERTIES
    COMPILE_DEFINITIONS "ORVO_MANIFEST_PUBLIC_KEYS=\"${ORVO_MANIFEST_PUBLIC_KEYS}\""
    OBJECT_DEPENDS "${manifest_key_files}")
