// The player's command line, its project output settings, the SDL input
// device manager fed with real SDL events, and the screen-mode requests of a
// frame's event list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/zeEvent.h"
#include "ze_log_util.h"
#include "zePlayer.h"
#include "zeSDL_IODeviceManager.h"

using namespace zetest;

namespace
{

// What one parse of a command line gives back: the verdict of ProcessArguments and everything it
// printed. The parsed settings themselves stay in the shared state that zePlayer() returns.
struct ArgsResult
{
    bool accepted;
    std::string out;
};

// Parses the words as the program would get them, starting from a reset player state. The words
// are taken by value because argv needs writable characters. The settings can be read from
// zePlayer() until the next RunArgs or zePlayerReset.
ArgsResult RunArgs(std::vector<std::string> words)
{
    zePlayerReset();
    // A real argv has the program name at index 0, so the caller's first word becomes argument 1,
    // which is the index the printed lines show.
    words.insert(words.begin(), "zelvanplayersdl2");
    // The pointers go into the strings of words, so words must not change once this is filled. No
    // null pointer ends the array; its length is passed as the count.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    testing::internal::CaptureStdout();
    const bool accepted = ProcessArguments(static_cast<int>(argv.size()), argv.data());
    // Fetching the text also ends the capture. gtest allows one stdout capture at a time, so the
    // next RunArgs could not start its own without this.
    return {accepted, testing::internal::GetCapturedStdout()};
}

// Spells out the conversion to a C string, which EXPECT_STREQ needs in order to compare
// characters.
const char* T(const zeText0& text)
{
    return static_cast<const char*>(text);
}

// One command line without the program name, and the state it must leave. For a refused line the
// project, folder and mode are not compared, but the sizes and flags are.
struct ArgsCase
{
    std::vector<std::string> words;
    bool accepted;
    std::string project;
    std::string folder;
    int width, height; // screen and render size after parsing
    // Set when a usable size was taken from the words, not merely when a mode was asked for:
    // "-window big" sets the mode and leaves this false.
    bool sizeGiven;
    const char* mode; // the mode option set: "window", "game", "full", "presentation" or ""
    uint32_t flags;
};

} // namespace

TEST(PlayerArguments, EveryFormOfTheCommandLine)
{
    const uint32_t R = SDL_WINDOW_RESIZABLE;
    // The modes differ in when their value counts as a size. -window and -fullscreen take a plain
    // 1024x768, while -gamemode and -presentationmode take one when a part such as ":32" follows;
    // without it the mode is set and the size stays 640x480.
    const std::vector<ArgsCase> cases = {
        {{"show.zel"}, true, "show.zel", "", 640, 480, false, "", R},
        {{"shows/a/show.zel"}, true, "shows/a/show.zel", "shows/a/", 640, 480, false, "", R},
        {{"-zel", "show.zel"}, true, "show.zel", "", 640, 480, false, "", R},
        {{"-zel", "show"}, true, "show", "", 640, 480, false, "", R},
        {{"show.zel", "-noresize"}, true, "show.zel", "", 640, 480, false, "", 0},
        {{"show.zel", "-window", "800x600"}, true, "show.zel", "", 800, 600, true, "window", R},
        {{"show.zel", "-window", "big"}, true, "show.zel", "", 640, 480, false, "window", R},
        {{"show.zel", "-window", "0x600"}, true, "show.zel", "", 640, 480, false, "window", R},
        {{"show.zel", "-window", "80ax600"}, true, "show.zel", "", 640, 480, false, "window", R},
        {{"show.zel", "-fullscreen", "1024x768"}, true, "show.zel", "", 1024, 768, true, "full", R},
        {{"show.zel", "-fullscreen", "1024x768:32"},
         true,
         "show.zel",
         "",
         1024,
         768,
         true,
         "full",
         R},
        {{"show.zel", "-gamemode", "1024x768"}, true, "show.zel", "", 640, 480, false, "game", R},
        {{"show.zel", "-gamemode", "1024x768:32"},
         true,
         "show.zel",
         "",
         1024,
         768,
         true,
         "game",
         R},
        {{"show.zel", "-presentationmode", "1280x720"},
         true,
         "show.zel",
         "",
         640,
         480,
         false,
         "presentation",
         R},
        {{"show.zel", "-presentationmode", "1280x720:32"},
         true,
         "show.zel",
         "",
         1280,
         720,
         true,
         "presentation",
         R},
        // The word nearer the start is read last and wins.
        {{"-window", "800x600", "-zel", "show.zel", "-window", "1024x768"},
         true,
         "show.zel",
         "",
         800,
         600,
         true,
         "window",
         R},
        // Refused: a mode without its value word, an unknown word.
        {{"show.zel", "-fullscreen"}, false, "", "", 640, 480, false, "", R},
        {{"show.zel", "-verbose"}, false, "", "", 640, 480, false, "", R},
        {{"-zel", "show.zel", "-verbose"}, false, "", "", 640, 480, false, "", R},
        {{}, false, "", "", 640, 480, false, "", R},
    };
    for (const ArgsCase& c : cases)
    {
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        // All cases share the same assertions, so the trace is what tells which command line
        // failed.
        SCOPED_TRACE(line);
        const ArgsResult r = RunArgs(c.words);
        // This refers to the shared state RunArgs has just filled, so it has to be checked before
        // the next turn of the loop resets it.
        const zePlayerState& p = zePlayer();
        EXPECT_EQ(r.accepted, c.accepted);
        if (c.accepted)
        {
            EXPECT_STREQ(T(p.project_file), c.project.c_str());
            EXPECT_STREQ(T(p.project_folder), c.folder.c_str());
            // The folder is printed with its closing slash, as in "shows/a/" for shows/a/show.zel,
            // and as nothing at all when the project word has no folder.
            EXPECT_NE(
                r.out.find("Argument -zel is: " + c.project + " in folder: " + c.folder + "\n"),
                std::string::npos)
                << r.out;
        }
        else
        {
            EXPECT_NE(r.out.find("Missing arguments!\nZelvanPlayer Manual:\n"), std::string::npos)
                << r.out;
        }
        // Checked for refused lines too: a refusal has to leave the 640x480 default in both the
        // screen and the render size.
        EXPECT_EQ(p.screen_width, c.width);
        EXPECT_EQ(p.screen_height, c.height);
        EXPECT_EQ(p.render_width, c.width);
        EXPECT_EQ(p.render_height, c.height);
        EXPECT_EQ(p.size_given, c.sizeGiven);
        EXPECT_EQ(p.extra_window_flags, c.flags);
        if (c.accepted)
        {
            // Held as a std::string so that the comparisons below compare text and not pointers.
            // An empty mode matches none of the four names, so all four options must then be
            // empty.
            const std::string mode = c.mode;
            EXPECT_EQ(p.window_option.Length() > 0, mode == "window");
            EXPECT_EQ(p.gamemode_option.Length() > 0, mode == "game");
            EXPECT_EQ(p.fullscreen_option.Length() > 0, mode == "full");
            EXPECT_EQ(p.presentation_option.Length() > 0, mode == "presentation");
        }
    }
}

// Pins the printed text itself, which also shows the order in which the words are read.
TEST(PlayerArguments, PrintedLinesAndTheManual)
{
    ArgsResult r = RunArgs({"show.zel"});
    // A single word is taken as the project, and this form lists the program name as well. The
    // folder is empty, so the last line ends in a space after the colon.
    EXPECT_EQ(r.out, "Argument [0] exe: zelvanplayersdl2\n"
                     "Argument [1] zel: show.zel\n"
                     "Argument -zel is: show.zel in folder: \n");

    r = RunArgs({"-zel", "a/show.zel", "-window", "800x600"});
    // The words are read from the end in pairs of option and value: index 4 (800x600) is reported
    // with -window at 3, then index 2 with -zel at 1. The program name is not listed in this form.
    EXPECT_EQ(r.out, "Argument [4] : 800x600\n"
                     "Windowed mode -window found! : 800x600\n"
                     "Argument [2] : a/show.zel\n"
                     "Argument -zel is: a/show.zel in folder: a/\n");

    // Several modes may be given together, and a value that is no size, such as "p", does not make
    // the line refused.
    r = RunArgs(
        {"x.zel", "-gamemode", "1024x768:32", "-fullscreen", "1x1", "-presentationmode", "p"});
    EXPECT_TRUE(r.accepted);
    EXPECT_NE(r.out.find("Game mode -gamemode found! : 1024x768:32\n"), std::string::npos);
    EXPECT_NE(r.out.find("Fullscreen mode -fullscreen found! : 1x1\n"), std::string::npos);
    EXPECT_NE(r.out.find("Presentation mode -presentationmode found! : p\n"), std::string::npos);

    const std::string manual =
        "ZelvanPlayer Manual:\n"
        "zelvanplayersdl2 -zel zelvanprojectfilename.zel [-verbose] [-window 640x480] "
        "[-gamemode 1024x768:32] [-fullscreen] [-presentationmode]\n";
    // A request for help is refused like a faulty line, so that the player does not go on to
    // start, but help_shown tells the two apart and the missing-arguments line is left out.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"show.zel", "--help"}})
    {
        r = RunArgs(words);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(zePlayer().help_shown);
        EXPECT_NE(r.out.find(manual), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Missing arguments!"), std::string::npos);
    }
    r = RunArgs({});
    EXPECT_EQ(r.out, "Missing arguments!\n" + manual);
    // The runs before this one left the flag true, so this also shows that the reset clears it and
    // that printing the manual for missing arguments does not set it.
    EXPECT_FALSE(zePlayer().help_shown);
}

TEST(PlayerProjectOutput, ResolutionSetsSizesAndPreview)
{
    struct Case
    {
        const char* w;
        const char* h;
        int width, height, previewWidth, previewHeight;
    };
    // The preview is half the project's width but at least 400, with the height following the
    // project's proportions. 1920x1080 gives 960x540. 300x900 has a half width of 150, so it
    // becomes 400, and the height is 400 * 900 / 300 = 1200. For 6143x1 the height would come to
    // about 0.5 and is held at 1.
    const Case cases[] = {
        {"1920", "1080", 1920, 1080, 960, 540},
        {"640", "480", 640, 480, 400, 300},
        {"800", "600", 800, 600, 400, 300},
        {"4000", "500", 4000, 500, 2000, 250},
        {"300", "900", 300, 900, 400, 1200},
        {"6143", "1", 6143, 1, 3071, 1},
        // A size the player cannot use leaves its own.
        {"0", "600", 640, 480, 400, 220},
        {"9000", "9000", 640, 480, 400, 220},
        {"", "", 640, 480, 400, 220},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.w) + "x" + c.h);
        // The state is shared by all cases, and a refused size leaves whatever is there. Without
        // the reset, 0x600 would be judged against the sizes of the case before it.
        zePlayerReset();
        ApplyProjectOutput(c.w, c.h, "");
        const zePlayerState& p = zePlayer();
        EXPECT_EQ(p.screen_width, c.width);
        EXPECT_EQ(p.screen_height, c.height);
        EXPECT_EQ(p.render_width, c.width);
        EXPECT_EQ(p.render_height, c.height);
        EXPECT_EQ(p.preview_width, c.previewWidth);
        EXPECT_EQ(p.preview_height, c.previewHeight);
        // The third argument was empty, so no presentation option may appear.
        EXPECT_EQ(p.presentation_option.Length(), 0u);
    }

    // A size from the command line wins over the project's.
    RunArgs({"show.zel", "-window", "1024x576"});
    ApplyProjectOutput("1920", "1080", "AUTOPLAY");
    EXPECT_EQ(zePlayer().screen_width, 1024);
    EXPECT_EQ(zePlayer().screen_height, 576);
    // The preview keeps its default width of 400. Half of 1024 would be 512 and half of 1920 would
    // be 960, so neither the command line's size nor the project's was used for it.
    EXPECT_EQ(zePlayer().preview_width, 400);
    // The project's third setting is still taken over when its size is passed over.
    EXPECT_STREQ(T(zePlayer().presentation_option), "AUTOPLAY");
}

// A size word of the command line, or a project's outputresolution, that the
// player cannot use is named with the reason, and the size used in its place
// (the project's, the player's own 640x480, or another size of the command
// line), once the project's output settings are read; the mode asked for is
// kept.
TEST(PlayerArguments, ARefusedSizeIsNamedWithWhyAndTheSizeUsed)
{
    // Given when there are two sides but one is not a whole number, as in 80ax600. A word without
    // exactly one "x" between two sides gets the shorter reason written out in the cases. The
    // project's sides arrive apart, so "12x" and "600" get this longer one, although 640xx480 on
    // the command line gets the shorter.
    const std::string form = "not a size of the form WIDTHxHEIGHT in whole pixels";
    // A minus sign is read as part of the number, so -5x10 is refused for being too small and not
    // for its form.
    const std::string below = "a side below 1 pixel";
    // 6143 is still accepted and 6144 is not. A number with too many digits for an integer, such
    // as 99999999999999999999, also counts as too large and not as badly formed.
    const std::string above = "a side above 6143 pixels, the largest a project may have";
    struct Case
    {
        std::vector<std::string> words;
        const char* projectWidth; // the project's outputresolution ("" for none)
        const char* projectHeight;
        // The whole output of ApplyProjectOutput, line ends included, since it is compared for
        // equality. It holds two lines when both the command line's size and the project's are
        // refused.
        std::string line; // "" when nothing is refused
        int width, height;
    };
    const std::string project = "; using 800x600, the project's outputresolution\n";
    const std::string deflt = "the player's default\n";
    // In the refusals a ":32" is cut off before the size is named, so 0x768:32 is reported as
    // 0x768. Leading zeros do no harm and do not mean octal: 000640x0360 is 640x360.
    const std::vector<Case> cases = {
        {{"show.zel", "-window", "0x0"},
         "800",
         "600",
         "-window 0x0: the size is refused (" + below + ")" + project,
         800,
         600},
        {{"show.zel", "-window", "100000x100000"},
         "800",
         "600",
         "-window 100000x100000: the size is refused (" + above + ")" + project,
         800,
         600},
        {{"show.zel", "-window", "6144x100"},
         "800",
         "600",
         "-window 6144x100: the size is refused (" + above + ")" + project,
         800,
         600},
        {{"show.zel", "-window", "99999999999999999999x5"},
         "800",
         "600",
         "-window 99999999999999999999x5: the size is refused (" + above + ")" + project,
         800,
         600},
        {{"show.zel", "-window", "-5x10"},
         "800",
         "600",
         "-window -5x10: the size is refused (" + below + ")" + project,
         800,
         600},
        {{"show.zel", "-window", "abc"},
         "800",
         "600",
         "-window abc: the size is refused (not a size of the form WIDTHxHEIGHT)" + project,
         800,
         600},
        {{"show.zel", "-window", "80ax600"},
         "800",
         "600",
         "-window 80ax600: the size is refused (" + form + ")" + project,
         800,
         600},
        {{"show.zel", "-window", "abc"},
         "",
         "",
         "-window abc: the size is refused (not a size of the form WIDTHxHEIGHT); using 640x480, "
         "the player's default\n",
         640,
         480},
        {{"show.zel", "-fullscreen", "0x768:32"},
         "800",
         "600",
         "-fullscreen 0x768: the size is refused (" + below + ")" + project,
         800,
         600},
        {{"show.zel", "-gamemode", "1024xabc:32"},
         "800",
         "600",
         "-gamemode 1024xabc: the size is refused (" + form + ")" + project,
         800,
         600},
        {{"show.zel", "-presentationmode", "1x0:32"},
         "800",
         "600",
         "-presentationmode 1x0: the size is refused (" + below + ")" + project,
         800,
         600},
        // The word nearer the start is read last: the refused one is named,
        // the other one used.
        {{"-window", "1024x576", "-zel", "show.zel", "-window", "0x0"},
         "800",
         "600",
         "-window 0x0: the size is refused (" + below +
             "); using 1024x576, given on the command line\n",
         1024,
         576},
        // One "x" between two sides, no more and no less.
        {{"show.zel", "-window", "640x480x3"},
         "800",
         "600",
         "-window 640x480x3: the size is refused (not a size of the form WIDTHxHEIGHT)" + project,
         800,
         600},
        {{"show.zel", "-window", "x640x480"},
         "800",
         "600",
         "-window x640x480: the size is refused (not a size of the form WIDTHxHEIGHT)" + project,
         800,
         600},
        {{"show.zel", "-window", "640xx480"},
         "800",
         "600",
         "-window 640xx480: the size is refused (not a size of the form WIDTHxHEIGHT)" + project,
         800,
         600},
        {{"show.zel", "-window", "640x"},
         "800",
         "600",
         "-window 640x: the size is refused (not a size of the form WIDTHxHEIGHT)" + project,
         800,
         600},
        // The project's size is judged by the same rules: one the player
        // cannot use leaves the player's 640x480, and both lines are said.
        {{"show.zel", "-window", "0x0"},
         "0",
         "0",
         "-window 0x0: the size is refused (" + below + "); using 640x480, " + deflt +
             "The project's outputresolution 0x0: the size is refused (" + below +
             "); using 640x480, " + deflt,
         640,
         480},
        {{"show.zel"},
         "9000",
         "9000",
         "The project's outputresolution 9000x9000: the size is refused (" + above +
             "); using 640x480, " + deflt,
         640,
         480},
        {{"show.zel"},
         "800",
         "",
         "The project's outputresolution 800x: the size is refused (not a size of the form "
         "WIDTHxHEIGHT); using 640x480, " +
             deflt,
         640,
         480},
        {{"show.zel"},
         "12x",
         "600",
         "The project's outputresolution 12xx600: the size is refused (" + form +
             "); using 640x480, " + deflt,
         640,
         480},
        {{"show.zel"},
         "-5",
         "480",
         "The project's outputresolution -5x480: the size is refused (" + below +
             "); using 640x480, " + deflt,
         640,
         480},
        // A size given on the command line is used and the project's is not
        // looked at.
        {{"show.zel", "-window", "1024x576"}, "9000", "9000", "", 1024, 576},
        // Sizes that are used, and words that ask for no size, name nothing.
        {{"show.zel", "-window", "6143x1"}, "800", "600", "", 6143, 1},
        {{"show.zel", "-window", "000640x0360"}, "800", "600", "", 640, 360},
        {{"show.zel", "-gamemode", "1024x768"}, "800", "600", "", 800, 600},
        {{"show.zel", "-presentationmode", "p"}, "800", "600", "", 800, 600},
    };
    for (const Case& c : cases)
    {
        std::string words;
        for (const std::string& w : c.words)
            words += w + " ";
        SCOPED_TRACE(words);
        const ArgsResult r = RunArgs(c.words);
        // A size that cannot be used does not make the command line fail; the run goes on with
        // another size.
        EXPECT_TRUE(r.accepted) << r.out;
        // The refusal is expected from this call and not from the parsing, because the size used
        // in its place is known only after the project's size has been judged.
        testing::internal::CaptureStdout();
        ApplyProjectOutput(c.projectWidth, c.projectHeight, "");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.line);
        EXPECT_EQ(zePlayer().screen_width, c.width);
        EXPECT_EQ(zePlayer().screen_height, c.height);
        EXPECT_EQ(zePlayer().render_width, c.width);
        EXPECT_EQ(zePlayer().render_height, c.height);
        // The console then keeps the sizes it is started with, as it would
        // take the project's usable sides one by one.
        EXPECT_EQ(zePlayer().project_size_refused,
                  c.line.find("The project's outputresolution") != std::string::npos);
    }
    // The mode asked for stays.
    RunArgs({"show.zel", "-window", "abc"});
    EXPECT_STREQ(T(zePlayer().window_option), "abc");
}

TEST(PlayerWindowSystem, NamesTheSystemsItRunsOn)
{
    EXPECT_STREQ(WindowSystemName(SDL_SYSWM_X11), "X Window System");
    EXPECT_STREQ(WindowSystemName(SDL_SYSWM_WAYLAND), "Wayland");
    EXPECT_STREQ(WindowSystemName(SDL_SYSWM_WINDOWS), "Microsoft Windows(TM)");
    EXPECT_STREQ(WindowSystemName(SDL_SYSWM_UNKNOWN), "an unknown system!");
}

// ---- The SDL input device manager ----------------------------------------------------

namespace
{

// The fields of a zeEvent that the tests compare, copied out so that they outlive the purge of the
// event list.
struct Tuple
{
    int device, code, v0, v1, v2, v3;
    bool operator==(const Tuple& o) const
    {
        return device == o.device && code == o.code && v0 == o.v0 && v1 == o.v1 && v2 == o.v2 &&
               v3 == o.v3;
    }
};

// gtest finds this by the type of its argument and uses it to print mismatches, so it has to stay
// in the same namespace as Tuple.
void PrintTo(const Tuple& t, std::ostream* os)
{
    *os << "(" << t.device << ", " << t.code << ", " << t.v0 << ", " << t.v1 << ", " << t.v2 << ", "
        << t.v3 << ")";
}

// Gives each test a fresh SDL event queue and an initialised manager. The tests push events into
// the real SDL queue and read through Poll what the manager made of them.
class SDLInput : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events SDL queued while starting would otherwise be polled with those of the test and
        // upset the exact lists and the count of polled events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_TRUE(devices.InitSDLInput(0));
    }
    void TearDown() override
    {
        // The manager is finished while SDL is still up, the reverse of the order in SetUp.
        devices.Finish();
        SDL_Quit();
    }

    // Queues one key event; nothing reaches the manager before the next Poll. The modifiers are
    // set by hand, as no real key is held.
    void Key(Uint32 type, SDL_Keycode sym, Uint16 mod)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on an error, so anything but 1 means the test would wait for an event
        // that is not there.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Queues a window event for an id of the test's choosing. No window has to exist, since the
    // ids are plain numbers to compare.
    void Window(Uint32 id, Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Polls and returns the events of the list, which is then emptied.
    std::vector<Tuple> Poll()
    {
        devices.Update();
        std::vector<Tuple> got;
        zeEventList* list = devices.GetEvents();
        for (zeEvent* e = list->First(); e != nullptr; e = e->m_pNext)
        {
            // Events made from SDL input carry plain numbers and no attached object.
            EXPECT_EQ(e->m_pPointer, nullptr);
            EXPECT_TRUE(e->IsDeviceEvent());
            got.push_back({e->m_iDeviceId, e->m_iDeviceCode, e->m_iReserved0, e->m_iReserved1,
                           e->m_iReserved2, e->m_iReserved3});
        }
        // Done after the copy, because the loop above walks the list's own events. Without it the
        // next Poll would return these events again.
        devices.PurgeEvents();
        return got;
    }

    zeSDL_IODeviceManager devices;
};

} // namespace

TEST_F(SDLInput, ConstructedWithoutWindowsOrFlags)
{
    // A second manager that is never initialised, so its state is that of the constructor alone.
    zeSDL_IODeviceManager fresh;
    // The ids are unsigned, so -1 is stored as 0xFFFFFFFF, hence the cast.
    EXPECT_EQ(fresh.m_OutputWindowID, static_cast<uint32_t>(-1));
    EXPECT_EQ(fresh.m_PreviewWindowID, static_cast<uint32_t>(-1));
    EXPECT_FALSE(fresh.m_bOutputResized || fresh.m_bOutputClose || fresh.m_bPreviewResized ||
                 fresh.m_bPreviewClose);
    // The event list comes into being with InitSDLInput: it is null here, while the fixture's
    // initialised manager has one.
    EXPECT_EQ(fresh.GetEvents(), nullptr);
    EXPECT_EQ(devices.m_PolledEvents, 0);
    EXPECT_NE(devices.GetEvents(), nullptr);
    EXPECT_TRUE(devices.Initialized());
}

// Twelve SDL events go in and eight tuples come out: Tab, pressed and released, and both Alt keys
// are left out of the list.
TEST_F(SDLInput, KeysAndMouseBecomeEventTuples)
{
    Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT | KMOD_NUM);
    Key(SDL_KEYUP, SDLK_a, KMOD_LSHIFT | KMOD_NUM);
    Key(SDL_KEYDOWN, SDLK_TAB, 0);
    Key(SDL_KEYUP, SDLK_TAB, 0);
    Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    Key(SDL_KEYDOWN, SDLK_RALT, KMOD_RALT);
    Key(SDL_KEYDOWN, SDLK_ESCAPE, 0);
    Key(SDL_KEYDOWN, SDLK_F12, 0);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 3;
    e.motion.yrel = -2;
    e.motion.x = 100;
    e.motion.y = 50;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // SDL_Event is a union, so the motion data is cleared before the button fields are set. The
    // button events after this reuse the same event and change just some fields, which is why the
    // release reports button 1 at (10, 20) like its press.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 639;
    e.button.y = 479;
    ASSERT_EQ(SDL_PushEvent(&e), 1);

    const int mod = KMOD_LSHIFT | KMOD_NUM;
    // Device 0 is the keyboard, with 768 for a press and 769 for a release, followed by the key
    // code and the modifiers. Device 1 is the mouse: 1024 is motion with the relative step before
    // the position, 1025 a press and 1026 a release with button and position. 0x40000045 is
    // SDLK_F12, its scancode 0x45 with SDL's scancode bit set.
    const std::vector<Tuple> expected = {
        {0, 768, 97, mod, 0, 0},       {0, 769, 97, mod, 0, 0},   {0, 768, 27, 0, 0, 0},
        {0, 768, 0x40000045, 0, 0, 0}, {1, 1024, 3, -2, 100, 50}, {1, 1025, 1, 10, 20, 0},
        {1, 1026, 1, 10, 20, 0},       {1, 1025, 3, 639, 479, 0},
    };
    EXPECT_EQ(Poll(), expected);
    // Counts the SDL events taken from the queue, including the four that made no tuple.
    EXPECT_EQ(devices.m_PolledEvents, 12);
    EXPECT_TRUE(Poll().empty());
}

TEST_F(SDLInput, WindowEventsSetTheFlagsOfTheirWindow)
{
    // Before the player names its windows nothing matches (-1 is no id).
    Window(1, SDL_WINDOWEVENT_RESIZED);
    Window(1, SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(Poll().empty());
    EXPECT_FALSE(devices.m_bOutputResized || devices.m_bOutputClose || devices.m_bPreviewResized ||
                 devices.m_bPreviewClose);

    // From here on the ids match: 1 stands for the output window and 2 for the preview.
    devices.m_OutputWindowID = 1;
    devices.m_PreviewWindowID = 2;
    Window(3, SDL_WINDOWEVENT_RESIZED);
    Window(1, SDL_WINDOWEVENT_MOVED);
    Window(1, SDL_WINDOWEVENT_SIZE_CHANGED);
    // None of the three may set a resize flag: id 3 belongs to neither window, a move is no
    // resize, and SIZE_CHANGED is not the event the manager goes by.
    Poll();
    EXPECT_FALSE(devices.m_bOutputResized || devices.m_bPreviewResized);

    Window(1, SDL_WINDOWEVENT_RESIZED);
    Poll();
    EXPECT_TRUE(devices.m_bOutputResized);
    EXPECT_FALSE(devices.m_bPreviewResized);
    Window(2, SDL_WINDOWEVENT_RESIZED);
    Window(2, SDL_WINDOWEVENT_CLOSE);
    // Both events of the preview are handled in one update, and its close must leave the output's
    // close flag alone.
    Poll();
    EXPECT_TRUE(devices.m_bPreviewResized);
    EXPECT_TRUE(devices.m_bPreviewClose);
    EXPECT_FALSE(devices.m_bOutputClose);
    Window(1, SDL_WINDOWEVENT_CLOSE);
    Poll();
    EXPECT_TRUE(devices.m_bOutputClose);
}

TEST_F(SDLInput, QuitRequestClosesTheOutputAndJoysticksAppendNothing)
{
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.type = SDL_JOYBUTTONDOWN;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.type = SDL_JOYBALLMOTION;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The capture has to enclose the Poll, as the lines are printed while the events are handled.
    // Three joystick events were pushed and two lines are expected.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Joystick event\nJoystick event\n");
    EXPECT_FALSE(devices.m_bOutputClose);

    // A quit event carries no window id, and it is still taken as a request to close the output,
    // even though this test has named no window.
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Poll();
    EXPECT_TRUE(devices.m_bOutputClose);
    EXPECT_FALSE(devices.m_bPreviewClose);
}

// ---- Screen-mode requests --------------------------------------------------------------

namespace
{

// A message that asks for the presentation mode, addressed with 999 in both of its first two
// numbers. The tests do not delete it; once added it is left to the list.
zeMessage* PresentationRequest()
{
    return new zeMessage(999, 999, -1, zeData(zeText0("PRESENTATION")));
}

// Counts the events of one device still in the list, by walking it without changing it.
int Remaining(zeEventList& list, int device)
{
    int n = 0;
    for (zeEvent* e = list.First(); e != nullptr; e = e->m_pNext)
        n += e->m_iDeviceId == device ? 1 : 0;
    return n;
}

} // namespace

TEST(PlayerScreenModeRequests, EscapeAndPresentationRequests)
{
    struct Case
    {
        const char* name;
        std::function<void(zeEventList&)> post;
        // How often the mode must be switched: the value returned and the number of calls of the
        // callback, which have to agree.
        int cycles;
    };
    // Each press of Escape counts, with or without modifiers, but presentation requests count once
    // per call however many there are. Two escapes therefore give 2, two requests give 1, and one
    // of each gives 2. The key code 27 alone is not enough: a release or a mouse event carrying it
    // gives 0.
    const std::vector<Case> cases = {
        {"escape pressed", [](zeEventList& l) { l.Add(0, 768, 27, 0, 0, 0, nullptr); }, 1},
        {"escape released", [](zeEventList& l) { l.Add(0, 769, 27, 0, 0, 0, nullptr); }, 0},
        {"two escapes",
         [](zeEventList& l)
         {
             l.Add(0, 768, 27, 0, 0, 0, nullptr);
             l.Add(0, 768, 27, 4096, 0, 0, nullptr);
         },
         2},
        {"other key", [](zeEventList& l) { l.Add(0, 768, 97, 0, 0, 0, nullptr); }, 0},
        {"mouse", [](zeEventList& l) { l.Add(1, 1025, 27, 0, 0, 0, nullptr); }, 0},
        {"message to another object",
         [](zeEventList& l) { l.Add(new zeMessage(120, 0, -1, zeData(zeText0("PRESENTATION")))); },
         0},
        {"one presentation request", [](zeEventList& l) { l.Add(PresentationRequest()); }, 1},
        {"two presentation requests",
         [](zeEventList& l)
         {
             l.Add(PresentationRequest());
             l.Add(0, 1024, 1, 1, 1, 1, nullptr);
             l.Add(PresentationRequest());
         },
         1},
        {"escape and a presentation request",
         [](zeEventList& l)
         {
             l.Add(PresentationRequest());
             l.Add(0, 768, 27, 0, 0, 0, nullptr);
         },
         2},
        {"device 999 but no request", [](zeEventList& l) { l.Add(999, 5, 0, 0, 0, 0, nullptr); },
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeEventList list;
        list.Init();
        c.post(list);
        // Taken before the call, as the events that must survive it. For the two presentation
        // requests the list holds 3 events, 2 of them for device 999, so 1 has to remain.
        const int before = list.Count() - Remaining(list, 999);
        int calls = 0;
        EXPECT_EQ(HandleScreenModeRequests(&list, [&]() { calls++; }), c.cycles);
        // The callback is run once per switch, not once per frame with a total.
        EXPECT_EQ(calls, c.cycles);
        // Requests to the host are consumed in their frame; the rest stays.
        EXPECT_EQ(Remaining(list, 999), 0);
        // The Escape events are among those that stay, so other readers of the list can still see
        // them. The event for device 999 that is no request is removed all the same.
        EXPECT_EQ(list.Count(), before);
        // The next frame finds nothing more to do.
        calls = 0;
        // The handled Escape presses are still in the list, so without this purge the second call
        // would count them again. The caller has to clear device events between frames.
        list.PurgeDeviceEvents();
        EXPECT_EQ(HandleScreenModeRequests(&list, [&]() { calls++; }), 0);
        list.Finish();
    }
    // A frame without an event list is accepted and asks for nothing.
    EXPECT_EQ(HandleScreenModeRequests(nullptr, []() {}), 0);
}
