// The editor's command ids: the main window's menu commands, also used by
// other windows (the project tree's pop-up "Open configuration" carries
// ZE_ID_OPEN_ZOB_CONFIG).
#ifndef ZE_EDITOR_ZECONDUCTORIDS_H
#define ZE_EDITOR_ZECONDUCTORIDS_H

enum zeConductorCommandId
{
    ZE_ID_NEW_PROJECT = 9913,
    ZE_ID_OPEN_PROJECT = 9914,
    ZE_ID_CLOSE_PROJECT = 9915,
    ZE_ID_SAVE_PROJECT = 9916,
    ZE_ID_ADD_ZOB_SPARE1 = 9926,
    ZE_ID_ADD_EFFECT = 9927,
    ZE_ID_ADD_ZOB_SPARE2 = 9928,
    ZE_ID_ADD_IODEVICE = 9929,
    ZE_ID_ADD_RESOURCE = 9930,
    ZE_ID_SAVE_ZOB = 9940,
    ZE_ID_SAVE_ALL = 9941,
    ZE_ID_CLOSE_ZOB = 9942,
    ZE_ID_CLOSE_ALL = 9943,
    ZE_ID_OPEN_ZOB_CONFIG = 9944,
    ZE_ID_IMPORT_ZOB = 9945,
    ZE_ID_PREFERENCES = 9960,
    ZE_ID_VIEW_PREVIEW = 9980,
    ZE_ID_TOGGLE_PREVIEW_FULLSCREEN = 9981,
    ZE_ID_INTERFACE_FULLSCREEN = 9982,
    ZE_ID_CONFIGURATION = 9983,
    // View: the first layout again, and one check item per pane (the
    // order of zeConductorFrame::PaneNames).
    ZE_ID_RESET_LAYOUT = 9990,
    ZE_ID_VIEW_PANE_FIRST = 9991,
    ZE_ID_VIEW_PANE_LAST = 9996,
    ZE_ID_SAMPLE_FIRST = 10009,
    ZE_ID_SAMPLE_LAST = 11009
};

#endif
