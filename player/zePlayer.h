// The player program: the command line, the player's process-wide state, its
// SDL windows and GL contexts, the four screen modes and the frame loop that
// drives one console.
//
// Screen modes: 0 windowed, 1 borderless desktop full screen, 2 presentation
// (a borderless output on the last display and a small preview window), 3
// full screen. Escape, or a remote presentation request (a message to object
// id 999), moves to the next one.
//
// Everything runs on the program's one thread.
#ifndef ZE_PLAYER_ZEPLAYER_H
#define ZE_PLAYER_ZEPLAYER_H

#include <cstdint>
#include <functional>

#include <SDL.h>
#include <SDL_syswm.h>

#include "foundation/zeText0.h"

class zeConsole;
class zeEventList;
class zeGLManager;
class zeSDL_IODeviceManager;

struct zePlayerState
{
    int screen_left = 0;
    int screen_top = 0;
    int screen_width = 640;
    int screen_height = 480;
    int render_width = 640;
    int render_height = 480;
    int preview_width = 400;
    int preview_height = 220;
    // Added to the output window of the windowed modes and to the preview
    // window; "-noresize" clears it.
    uint32_t extra_window_flags = SDL_WINDOW_RESIZABLE;
    uint32_t output_window_id = static_cast<uint32_t>(-1);
    uint32_t preview_window_id = static_cast<uint32_t>(-1);
    zeText0 project_file;
    // The folder part of the project file, ending with "/": the console's
    // data path.
    zeText0 project_folder;
    // The title of the preview window made at start-up; the one made when
    // Escape enters presentation mode is "Preview " and the project file.
    zeText0 preview_title = " Preview";
    zeText0 window_option;
    zeText0 gamemode_option;
    zeText0 fullscreen_option;
    zeText0 presentation_option;
    bool size_given = false;
    // Which size word of the command line was refused and why ("-window abc:
    // the size is refused (...)"); ApplyProjectOutput prints it with the size
    // used instead.
    zeText0 size_refusal;
    // The project's outputresolution was refused: the player's 640x480 is
    // used, and the console keeps the sizes it is started with.
    bool project_size_refused = false;
    bool arguments_accepted = false;
    // "--help" was asked for (the command line is then not accepted either).
    bool help_shown = false;
    SDL_Window* output_window = nullptr;
    SDL_Window* preview_window = nullptr;
    SDL_GLContext output_context = nullptr;
    SDL_GLContext preview_context = nullptr;
    int screen_mode = 0;
    zeSDL_IODeviceManager* devices = nullptr;
};

// The one player state of the process.
zePlayerState& zePlayer();
// Puts the player state back to its initial values (windows are forgotten,
// not destroyed).
void zePlayerReset();

// The manual, as "--help" prints it.
extern const char* const zePlayerManual;

// Reads the command line into the player state; true when it was accepted.
// Prints what it finds on standard output.
bool ProcessArguments(int argc, char** argv);

// With -1, moves the output geometry to the last display when there are
// several: true when that display's width and height both differ from the
// current screen size. Any other value does nothing and returns false.
bool UseLastDisplay(int which);

// The project's "outputresolution" texts and "outputmode" text: unless a size
// was given on the command line, a resolution the player can use (by the
// command line's rules) sets the screen, render and preview sizes, and one it
// cannot use is printed with why and the size used instead (640x480);
// "AUTOPLAY" selects presentation mode. A refused size word of the command
// line is then printed with the size used in its place.
void ApplyProjectOutput(const zeText0& width, const zeText0& height, const zeText0& mode);

// The name of the window system for the start-up line.
const char* WindowSystemName(SDL_SYSWM_TYPE type);

// Under a window manager (on X11), moves the window so that its frame (the
// manager's title bar and borders, _NET_FRAME_EXTENTS) and its picture lie
// within the display's work area (the screen without the panels,
// _NET_WORKAREA), or, when the frame cannot, its picture, with a line saying
// where; waits a while for the move. Without a window manager nothing
// changes.
void PlaceWithinWorkArea(SDL_Window* window);

// Creates the output window (and in presentation mode the preview window)
// with their GL contexts, as the options ask; the output context is current
// afterwards. False, with the reason printed, when the output window cannot
// be made.
bool CreatePlayerWindows();

// Moves to the next screen mode and refreshes the window ids of the state.
void CycleScreenMode(zeConsole* console);

// Walks the frame's events and calls cycle for each screen-mode request:
// every Escape key press, and once for all the presentation requests (events
// of device 999) of the frame. Every device-999 event is deleted. Returns how
// often cycle was called.
int HandleScreenModeRequests(zeEventList* events, const std::function<void()>& cycle);

// One pass of the frame loop after start-up; false when the loop ends.
bool PlayerFrame(zeConsole& console, zeGLManager& glmanager);

// The whole program.
int PlayerMain(int argc, char** argv);

#endif
