# Tests that load the bundles: they find them in the build folder and are built after them (the
# module and the editor library of each).
function(orvex_aax_test_bundles target)
    add_dependencies(${target} phaser-stereo phaser-mono phaser-stereo-editor
        phaser-mono-editor)
    orvex_test_definitions(${target}
        ORVEX_STEREO_BUNDLE="${CMAKE_BINARY_DIR}/phaser-stereo.aaxplugin"
        ORVEX_MONO_BUNDLE="${CMAKE_BINARY_DIR}/phaser-mono.aaxplugin")
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
