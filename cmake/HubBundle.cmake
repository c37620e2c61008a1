# One hub application: the executable in the Orvo Hub.app bundle at the given path. The Mac build
# lays it out natively; on Linux it is laid out here (Contents/Info.plist, Contents/MacOS,
# Contents/Resources with the stand-in tools and the maker's public signing key).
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
    target_link_libraries(${target} PRIVATE orvohub_core)
    orvo_sanitize(${target})

    if(APPLE)
        # Where the Linux build puts it, so scripts find build/Orvo Hub.app on both systems; the
        # expression keeps a multi-configuration generator from adding a folder per build type.
        get_filename_component(bundle_folder "${bundle}" DIRECTORY)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "$<1:${bundle_folder}>")
        # Sealed ad hoc as a whole, so the built bundle verifies and runs on Apple silicon; a
        # release is signed again, with the maker's identity, by orvo-publish.
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND codesign --force --sign - "$<TARGET_BUNDLE_DIR:${target}>"
            VERBATIM)
        return()
    endif()

    set(copy_key "")
    if(ORVO_SIGNING_PUBLIC_KEY)
        set(copy_key COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ORVO_SIGNING_PUBLIC_KEY}"
            "${bundle}/Contents/Resources/signing-key.pem")
    endif()

    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/MacOS"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/Resources"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${target}>" "${bundle}/Contents/MacOS/Orvo Hub"
        ${copy_key}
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
    add_custom_target(${target}Tools ALL DEPENDS ${bundled_tools})
    add_dependencies(${target} ${target}Tools)
endfunction()
