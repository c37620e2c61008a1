# One hub application: the executable, and on Linux the Orvo Hub.app bundle the Mac build lays
# out natively (Contents/Info.plist, Contents/MacOS, Contents/Resources with the stand-in tools,
# our own orvo-exchange and orvo-version-check, and the public key it checks signatures with).

include(${CMAKE_CURRENT_LIST_DIR}/SigningKey.cmake)

# The bundle's own tool that the self-update runs on the unpacked release: it reads the new
# bundle's version with the hub's own Info.plist reader and compares it the hub's way.
set(ORVO_VERSION_CHECK_SOURCES
    ${CMAKE_SOURCE_DIR}/logic/tools/VersionCheckMain.cpp
    ${CMAKE_SOURCE_DIR}/logic/ReleaseVersion.cpp
    ${CMAKE_SOURCE_DIR}/logic/BundleVersion.cpp
    ${CMAKE_SOURCE_DIR}/logic/XmlReaderGuard.cpp
    ${CMAKE_SOURCE_DIR}/logic/FileText.cpp
    ${CMAKE_SOURCE_DIR}/logic/Version.cpp)
add_executable(orvo-version-check ${ORVO_VERSION_CHECK_SOURCES})
orvo_own_warnings(${ORVO_VERSION_CHECK_SOURCES})
target_include_directories(orvo-version-check PRIVATE ${CMAKE_SOURCE_DIR})
# It reads one local file: juce_core without the network, so no curl.
target_compile_definitions(orvo-version-check PRIVATE
    JUCE_USE_CURL=0 JUCE_WEB_BROWSER=0 JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_STANDALONE_APPLICATION=1)
target_link_libraries(orvo-version-check PRIVATE juce::juce_core)
orvo_sanitize(orvo-version-check)

function(orvo_add_hub_app target version bundle)
    # One Info.plist for both: the Linux bundle's, and the keys the Mac's comes from. JUCE adds
    # the keys it has none of (icon, copyright, high resolution).
    set(plist "${CMAKE_BINARY_DIR}/bundle-plists/${target}/Info.plist")
    set(ORVO_PLIST_VERSION ${version})
    configure_file(${CMAKE_SOURCE_DIR}/app/Info.plist.in "${plist}" @ONLY)
    set(mac_plist "")
    if(APPLE)
        file(READ "${plist}" plist_text)
        set(mac_plist PLIST_TO_MERGE "${plist_text}")
    endif()

    juce_add_gui_app(${target}
        PRODUCT_NAME "Orvo Hub"
        VERSION ${version}
        BUNDLE_ID ${ORVO_BUNDLE_ID}
        COMPANY_NAME "Velquor"
        NEEDS_CURL TRUE
        ${mac_plist})
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/Main.cpp)
    target_compile_definitions(${target} PRIVATE ORVO_APP_VERSION="${version}")
    target_link_libraries(${target} PRIVATE orvohub_window)
    orvo_sanitize(${target})

    # Our own tools, which the Mac bundle carries too: orvo-exchange for the scripts' switch,
    # orvo-version-check for the self-update's version check.
    set(icon "${CMAKE_SOURCE_DIR}/resources/OrvoHub.icns")
    if(APPLE)
        # Where the Linux build puts it, so scripts find build/Orvo Hub.app on both systems; the
        # expression keeps a multi-configuration generator from adding a folder per build type.
        get_filename_component(bundle_folder "${bundle}" DIRECTORY)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "$<1:${bundle_folder}>")
        # The tools go where Apple keeps a bundle's helper executables, Contents/Helpers, so they
        # are sealed as code (Resources is sealed as data); the icon goes beside the resources.
        # Then the whole is sealed ad hoc, so the built bundle verifies and runs on Apple silicon.
        # A rule of its own after the link, depending on the Info.plist too: CMake rewrites the
        # bundle's Info.plist when it configures, which breaks the seal without relinking.
        # make release signs it again with the maker's identity (tools/release.sh).
        set(contents "$<TARGET_BUNDLE_CONTENT_DIR:${target}>")
        set(sealed "${CMAKE_BINARY_DIR}/bundle-plists/${target}/sealed.stamp")
        add_custom_command(OUTPUT "${sealed}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${contents}/Helpers" "${contents}/Resources"
            COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:orvo-exchange>" "${contents}/Helpers/orvo-exchange"
            COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:orvo-version-check>"
                "${contents}/Helpers/orvo-version-check"
            COMMAND ${CMAKE_COMMAND} -E copy "${icon}" "${contents}/Resources/OrvoHub.icns"
            COMMAND codesign --force --sign - "$<TARGET_BUNDLE_DIR:${target}>"
            COMMAND ${CMAKE_COMMAND} -E touch "${sealed}"
            DEPENDS ${target} orvo-exchange orvo-version-check "${plist}" "${icon}"
            VERBATIM)
        add_custom_target(${target}Seal ALL DEPENDS "${sealed}")
        return()
    endif()

    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/MacOS"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/Resources"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${target}>" "${bundle}/Contents/MacOS/Orvo Hub"
        VERBATIM)

    # The Info.plist, and the Mac's command-line tools the hub runs as Linux stand-ins in
    # Contents/Resources/bin. A rule per file rather than a post-build step, so editing one alone
    # refreshes it.
    add_custom_command(OUTPUT "${bundle}/Contents/Info.plist"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents"
        COMMAND ${CMAKE_COMMAND} -E copy "${plist}" "${bundle}/Contents/Info.plist"
        DEPENDS "${plist}"
        VERBATIM)
    file(GLOB tools CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/platform/linux/bin/*")
    set(bundled_tools "${bundle}/Contents/Info.plist")
    foreach(tool ${tools})
        get_filename_component(name "${tool}" NAME)
        set(bundled "${bundle}/Contents/Resources/bin/${name}")
        add_custom_command(OUTPUT "${bundled}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/Resources/bin"
            COMMAND ${CMAKE_COMMAND} -E copy "${tool}" "${bundled}"
            DEPENDS "${tool}"
            VERBATIM)
        list(APPEND bundled_tools "${bundled}")
    endforeach()
    foreach(own orvo-exchange orvo-version-check)
        set(bundled "${bundle}/Contents/Resources/bin/${own}")
        add_custom_command(OUTPUT "${bundled}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/Resources/bin"
            COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${own}>" "${bundled}"
            DEPENDS ${own}
            VERBATIM)
        list(APPEND bundled_tools "${bundled}")
    endforeach()

    set(bundled "${bundle}/Contents/Resources/OrvoHub.icns")
    add_custom_command(OUTPUT "${bundled}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/Resources"
        COMMAND ${CMAKE_COMMAND} -E copy "${icon}" "${bundled}"
        DEPENDS "${icon}"
        VERBATIM)
    list(APPEND bundled_tools "${bundled}")

    # The key every signature is checked against; a rule of its own, so another key refreshes it.
    set(bundled "${bundle}/Contents/Resources/signing-key.pem")
    add_custom_command(OUTPUT "${bundled}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/Resources"
        COMMAND ${CMAKE_COMMAND} -E copy "${ORVO_BUNDLE_SIGNING_KEY}" "${bundled}"
        DEPENDS "${ORVO_BUNDLE_SIGNING_KEY}"
        VERBATIM)
    list(APPEND bundled_tools "${bundled}")
    add_custom_target(${target}Tools ALL DEPENDS ${bundled_tools})
    add_dependencies(${target} ${target}Tools)
endfunction()
