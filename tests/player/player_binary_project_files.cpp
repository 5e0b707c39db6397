// The files a project names, as the player program reads them: files that
// are no regular files and pictures named back over a folder link are
// refused, a picture bomb takes no memory, and an error repeated every frame
// is written once with its count.
#include "ze_player_program.h"

#include "ze_folder_watch.h"
#include "ze_picture_bomb.h"

using namespace zetest;

// A feature tracker whose feature list is NaN long fails to build it and tries
// again every frame, each time with the same error line: after 3,000 frames
// the log files hold that line a few times (the movie's loops are logged
// between the attempts), the count of its repeats told after it or by name,
// every attempt accounted for (the counts untold at the end are written when
// the program ends), and stay small.
TEST(PlayerProgram, AnErrorRepeatedEveryFrameIsWrittenOnceWithItsCount)
{
    PlayerRun run;
    const fs::path tracker = run.work / "data/samples/featuretracker/tracker.cfg";
    const std::string config = ReadFile(tracker);
    const std::string nan = std::regex_replace(
        config, std::regex(R"((<PARAM name="num_feat"[^>]*>\s*<VAL><D type="NUM">)[^<]*)"),
        "$1nan");
    ASSERT_NE(nan, config);
    WriteFile(tracker, nan);
    run.Start({"-zel", "../../data/samples/featuretracker/featuretracker.zel"}, "3000");
    ASSERT_EQ(run.Wait(600), 0) << run.Err();
    EXPECT_NE(run.Out().find("Measured run: frames: 3000 "), std::string::npos) << run.Out();

    const std::string line = "Error! zeFeatureTrackerSystem::Init - Couldn't create Feature List";
    for (const char* name : {"zelvanlog.txt", "zelvanerrors.txt"})
    {
        SCOPED_TRACE(name);
        const fs::path file = fs::path(run.work / "bin/zelvanplayersdl2") / name;
        const std::string text = ReadFile(file);
        EXPECT_LT(fs::file_size(file), 100u * 1024u);
        int written = 0;
        for (size_t at = text.find(line + "\n"); at != std::string::npos;
             at = text.find(line + "\n", at + 1))
            written++;
        const std::vector<std::string> lines = zetest::LogFileLines(text);
        const long logged = std::count(lines.begin(), lines.end(), line);
        EXPECT_GE(written, 1);
        EXPECT_LE(written, 100);
        EXPECT_GE(logged, 2999) << written << " lines written";
    }
}

// A branchswarm grid of width and height 0 refuses every texture of the
// simulation; the effect tells it once and tries again only for another size,
// so that after 3,000 frames each log file is small and names what was
// refused.
TEST(PlayerProgram, ABranchswarmGridThatCannotBeBuiltIsToldOnce)
{
    PlayerRun run;
    const fs::path swarm = run.work / "data/samples/branchswarm/branchswarm.cfg";
    const std::string config = ReadFile(swarm);
    // Both sides of the grid become 0.
    std::string empty = config;
    for (const std::string side : {"width", "height"})
    {
        const size_t param = empty.find("<PARAM name=\"" + side + "\"");
        const std::string tag = "<D type=\"FUNCTION\">";
        const size_t value = param == std::string::npos ? param : empty.find(tag, param);
        ASSERT_NE(value, std::string::npos) << side;
        const size_t start = value + tag.size();
        empty.replace(start, empty.find('<', start) - start, "0");
    }
    ASSERT_NE(empty, config);
    WriteFile(swarm, empty);
    run.Start({"-zel", "../../data/samples/branchswarm/branchswarm.zel"}, "3000");
    ASSERT_EQ(run.Wait(900), 0) << run.Err();
    EXPECT_NE(run.Out().find("Measured run: frames: 3000 "), std::string::npos) << run.Out();
    EXPECT_LT(run.Out().size(), 1024u * 1024u);
    for (const char* name : {"zelvanlog.txt", "zelvanerrors.txt"})
    {
        SCOPED_TRACE(name);
        const fs::path file = fs::path(run.work / "bin/zelvanplayersdl2") / name;
        EXPECT_FALSE(fs::exists(file.string() + ".1"));
        EXPECT_LT(fs::file_size(file), 1024u * 1024u);
        const std::vector<std::string> lines = zetest::LogFileLines(ReadFile(file));
        EXPECT_EQ(zetest::CountLogged(lines, "zeEffectBranchSwarm::UpdateParameters > no grid of "
                                             "width 0, height 0 could be built"),
                  1);
        EXPECT_EQ(zetest::CountLogged(lines, "refused size 0x0 of texture bs_state_fx#swarm_"), 1);
    }
}

// A FIFO (a file that is no regular file) named by a project, as a picture,
// as a configuration and as a cell program read by a script, is refused at
// once with its name and the reason, and the project plays to its end:
// before, the player waited in its open() for ever.
TEST(PlayerProgram, NamedFilesThatAreNoRegularFilesAreRefusedAndTheProjectPlays)
{
    struct Case
    {
        const char* project;
        const char* fifo; // in the run tree's data folder
        const char* refused;
    };
    const Case cases[] = {
        {"samples/tubeway/tubeway.zel", "samples/tubeway/tunnelwall.png",
         "refused, not a regular file: tunnelwall.png"},
        {"samples/tubeway/tubeway.zel", "samples/tubeway/tubeway.cfg",
         "refused, not a regular file: tubeway.cfg"},
        {"samples/branchswarm/branchswarm.zel", "samples/branchswarm/program.cod",
         "refused, not a regular file: program.cod"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fifo);
        PlayerRun run;
        const fs::path data = run.work / "data";
        fs::remove(data / c.fifo);
        ASSERT_EQ(mkfifo((data / c.fifo).c_str(), 0644), 0);
        if (std::string(c.project).find("branchswarm") != std::string::npos)
        {
            // The effect's script loads the cell program when it starts.
            WriteFile(data / "samples/branchswarm/program.lua",
                      "function this:Init()\n  this:CellLoadProgram(\"program.cod\")\nend\n");
            const fs::path config = data / "samples/branchswarm/branchswarm.cfg";
            std::string text = ReadFile(config);
            const std::string script = "<PARAM name=\"script\" type=\"SCRIPT\">";
            const size_t at = text.find("<D type=\"TXT\"></D>", text.find(script));
            ASSERT_NE(at, std::string::npos);
            text.replace(at, 18, "<D type=\"TXT\">program.lua</D>");
            WriteFile(config, text);
        }
        const auto start = Clock::now();
        run.Start({"-zel", std::string("../../data/") + c.project}, "30");
        EXPECT_EQ(run.Wait(120), 0) << run.Err();
        const std::string out = run.Out();
        EXPECT_NE(out.find(c.refused), std::string::npos) << out;
        EXPECT_NE(out.find("Measured run: frames: 30 "), std::string::npos) << out;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(),
                  100);
    }
}

// The default project's particles name their picture through a folder link
// of the data folder with ".." after it (deep/a/b/L/../../../secret.png, L
// a link to <outside>/x/y/media): the picture is refused as "not inside the
// data folder" and the project plays. Before, the kernel applied the ".."
// after following the link and the player read <outside>/secret.png.
TEST(PlayerProgram, APictureNamedBackOverAFolderLinkIsRefusedAndNothingOutsideIsRead)
{
    PlayerRun run;
    TempDir outside;
    const fs::path media = outside.path() / "x/y/media";
    fs::create_directories(media);
    fs::copy_file(fs::path(ZE_TEST_SOURCE_DIR) / "data/icons/folder_sans_16.png",
                  outside.path() / "secret.png");
    const fs::path data = run.work / "data";
    fs::create_directories(data / "deep/a/b");
    fs::create_directory_symlink(media, data / "deep/a/b/L");
    const std::string name = "deep/a/b/L/../../../secret.png";
    const fs::path config = data / "effects/particles.cfg";
    std::string text = ReadFile(config);
    const size_t param = text.find("<PARAM name=\"texture\" type=\"TEXTURE\">");
    ASSERT_NE(param, std::string::npos);
    const std::string old = "<D type=\"TXT\">default</D>";
    const size_t at = text.find(old, param);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, old.size(), "<D type=\"TXT\">" + name + "</D>");
    WriteFile(config, text);
    const auto before = TreeOf(outside.path());
    FolderWatch watch({outside.path(), outside.path() / "x", outside.path() / "x/y"});
    ASSERT_TRUE(watch.ok());

    run.Start({"-zel", kProject}, "30");
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    const std::string out = run.Out();
    EXPECT_NE(
        out.find("zeTextureManager::AddTexture > refused, not inside the data folder: " + name),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("Measured run: frames: 30 "), std::string::npos) << out;
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    EXPECT_EQ(TreeOf(outside.path()), before);
}

// A picture of the image-flow sample replaced by a 69-byte PNG that claims
// 60000 x 60000 pixels: it is refused with its name and its size, the sample
// plays with its other pictures, and the player's memory stays near what the
// sample takes. (Without a sanitizer, the program's address space is bounded
// so that a player that decodes the picture fails instead of filling the
// machine's memory.)
TEST(PlayerProgram, APictureBombIsRefusedWithItsSizeAndTakesNoMemory)
{
    const std::string project = "../../data/samples/pictureriver/pictureriver.zel";
    PlayerRun sample;
    sample.Start({"-zel", project}, "60");
    ASSERT_EQ(sample.Wait(120), 0) << sample.Err();
    ASSERT_NE(sample.Out().find("Measured run: frames: 60 "), std::string::npos);

    PlayerRun bomb;
    WriteFile(bomb.work / "data/samples/pictureriver/sea.png", PictureBombPng());
    if (!kSanitized)
        bomb.addressLimit = static_cast<rlim_t>(8) << 30;
    bomb.Start({"-zel", project}, "60");
    EXPECT_EQ(bomb.Wait(120), 0) << bomb.Err();
    const std::string out = bomb.Out();
    EXPECT_NE(out.find("Error at image load: ../../data/samples/pictureriver/sea.png (too large "
                       "(60000 x 60000 pixels"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Measured run: frames: 60 "), std::string::npos) << out;
    EXPECT_LT(bomb.PeakKB(), sample.PeakKB() + 64 * 1024)
        << "the sample's peak: " << sample.PeakKB() << " kB";
}
