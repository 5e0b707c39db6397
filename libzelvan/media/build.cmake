# The media subsystem plays and records through GStreamer 1.x.
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET
    gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0 gstreamer-audio-1.0)
target_link_libraries(zelvan PUBLIC PkgConfig::GSTREAMER)
