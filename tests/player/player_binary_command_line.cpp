// The player program's command line: refused command lines and a missing
// project end it with a clear line and a failure code; the shipped default
// project opens, draws and ends with 0; started from another folder, the
// program finds its data and plug-ins beside its own file.
#include "ze_player_program.h"

using namespace zetest;

TEST(PlayerProgram, RefusedCommandLinesAndMissingProjectsFail)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{}, 1, "Missing arguments!\nZelvanPlayer Manual:\n", ""},
        {{"show.zel", "-fullscreen"}, 1, "Missing arguments!\nZelvanPlayer Manual:\n", ""},
        {{"--help"}, 0, "ZelvanPlayer Manual:\nzelvanplayersdl2 -zel", ""},
        {{"-zel", "../../data/absent.zel"},
         1,
         "Argument -zel is: ../../data/absent.zel",
         "Couldn't open the project file: ../../data/absent.zel (no such file or not readable)\n"},
        {{"../../data/scene.cfg"},
         1,
         "",
         "Couldn't open the project file: ../../data/scene.cfg (not a project file)\n"},
        {{"../../data/fifo.zel"},
         1,
         "",
         "Couldn't open the project file: ../../data/fifo.zel (not a regular file)\n"},
        // A file named as if it were a folder: the file is there.
        {{"-zel", "../../data/console.zel/"},
         1,
         "",
         "Couldn't open the project file: ../../data/console.zel/ (the name ends with \"/\", but "
         "../../data/console.zel is a file, not a folder)\n"},
    };
    // Into a file and into a pipe: the lines printed before the log's
    // room exists and at the end come whole either way.
    for (const bool piped : {false, true})
        for (const Case& c : cases)
        {
            std::string line = piped ? "| " : "> ";
            for (const std::string& w : c.args)
                line += w + " ";
            SCOPED_TRACE(line);
            PlayerRun run;
            if (c.args.size() == 1 && c.args[0] == "../../data/scene.cfg")
                WriteFile(run.work / "data/scene.cfg", "not a project");
            if (c.args.size() == 1 && c.args[0] == "../../data/fifo.zel")
            {
                ASSERT_EQ(mkfifo((run.work / "data/fifo.zel").c_str(), 0644), 0);
            }
            run.outputIntoPipe = piped;
            run.Start(c.args);
            EXPECT_EQ(run.Wait(60), c.code);
            // Read to the pipe's end (the program is gone).
            const std::string out =
                piped ? run.ReadOutputUntil("\x01", std::chrono::seconds(30)) : run.Out();
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
            EXPECT_NE(run.Err().find(c.err), std::string::npos) << run.Err();
            EXPECT_EQ(out.find("screen_width:"), std::string::npos) << "a window was opened";
        }
}

TEST(PlayerProgram, DefaultProjectOpensDrawsAndEndsWithZero)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    run.Start({"-zel", kProject}, "300");

    const Window window = x.WaitFor(kProject, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    // The start-up fades and shows its test screen: some frame is lit.
    bool lit = false;
    while (!lit && run.Running())
        lit = x.NotBlack(window);
    EXPECT_TRUE(lit);
    // The project's output resolution, windowed at (40, 40).
    if (run.Running())
    {
        EXPECT_EQ(XWinInfo(window), "800x600 at (40, 40)");
    }

    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    const std::string out = run.Out();
    EXPECT_NE(out.find("ZelvanPlayer, compiled with SDL version 2; libzelvan version: "),
              std::string::npos);
    EXPECT_NE(out.find("screen_width:800 screen_height:600\n"), std::string::npos);
    // Setting up the windows and reading their buffers' sizes leaves no error.
    EXPECT_NE(out.find(" stencil:0\nsdl_error?:\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" X Window System\n"), std::string::npos);
    EXPECT_NE(out.find("Measured run: frames: 300 "), std::string::npos) << out;
    EXPECT_EQ(out.find("error couldnt init console"), std::string::npos);
}

TEST(PlayerProgram, StartedFromAnotherFolderFindsItsDataAndPlugInsBesideIt)
{
    // A working folder with no data or plug-ins two levels up, and the
    // project named by its absolute path.
    PlayerRun run;
    const fs::path away = run.work.path() / "away/deeper/still";
    fs::create_directories(away);
    const std::string project = run.work / "data/console.zel";
    run.Start({project}, "20", away.string());
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    const std::string out = run.Out();
    EXPECT_NE(out.find("Measured run: frames: 20 "), std::string::npos) << out;

    // Both folders are those beside the program.
    const fs::path tree =
        fs::canonical(fs::path(ZE_TEST_PLAYER)).parent_path().parent_path().parent_path();
    EXPECT_NE(out.find("app data path: " + (tree / "data").string() + " "), std::string::npos)
        << out;
    EXPECT_NE(out.find("plugins path: " + (tree / "plugins").string() + "\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("Directory doesn't exists:"), std::string::npos) << out;
    EXPECT_EQ(out.find("Cannot open library"), std::string::npos) << out;
    // It logs in the folder it was started from, its working folder.
    EXPECT_NE(ReadFile(away / "zelvanlog.txt").find("config: " + project), std::string::npos);
    EXPECT_FALSE(fs::exists(run.work / "bin/zelvanplayersdl2/zelvanlog.txt"));
    // The remote control, the status line, the master effect and the
    // particles are made by their plug-ins.
    for (const char* object : {"oscreceiver", "oscsender", "debug", "lantern", "plainswarm"})
        EXPECT_NE(out.find(std::string("loaded params & values for Object: ") + object + " "),
                  std::string::npos)
            << object;
}
