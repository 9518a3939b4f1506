// vorn: five in a row against Vedez. Builds the platform and the game and runs the phases.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/SaveFolder.h"
#include "game/Game.h"
#include "game/PhaseTable.h"
#include "platform/DesktopPlatform.h"
#include "platform/ProgramFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/system/SystemFiles.h"
#include "scores/HighScoreFile.h"
#include "scores/HighScoreLock.h"

namespace vorn {

namespace {

constexpr int badCommandLineStatus = 2;

// A fresh temporary folder, removed with everything in it when the object goes.
class RunFolder {
public:
    RunFolder() : path_(makeTemporaryFolder()) {
        if (path_.empty()) {
            throw FatalError("cannot create a temporary folder for vorn.hsc in " +
                             std::filesystem::temp_directory_path().string());
        }
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A headless run without --save-dir saves into a fresh folder of its own, removed when the
// program ends: a script started where the player keeps vorn.hsc must not touch the
// rankings (its date may well lie in another month, which clears this month's ranking).
std::filesystem::path saveDirFor(const SaveFolder& folder) {
    if (folder.kind == SaveFolder::Kind::runFolder) {
        static const RunFolder runFolder;
        return runFolder.path();
    }
    if (folder.kind == SaveFolder::Kind::userData) {
        makeUserDataFolder(folder.path);
    }
    return folder.path;
}

FileLocations fileLocations(const CommandLine& options, const char* argv0) {
    FileLocations files;
    const auto exeDir = programFolder(argv0);
    // The build tree keeps the pictures beside the program; an install, where the build
    // put its data directory relative to its program directory.
    files.dataDirs = {exeDir / "data", exeDir / VORN_DATA_FROM_BIN};
    if (options.dataDir) {
        files.dataDirOverride = *options.dataDir;
    }
    const ProgramLayout layout = programLayout(files.dataDirs[0], files.dataDirs[1]);
    files.saveDir = saveDirFor(chooseSaveFolder(options, layout, userFoldersFromEnvironment()));
    return files;
}

// Trace lines go to the file as they happen, so a run that dies still leaves its trace.
void openTrace(Platform& platform, const std::string& path, std::ofstream& out) {
    if (path.empty()) {
        return;
    }
    // Binary: a line ends in one '\n' byte on every system, as the tests compare them.
    out.open(path, std::ios::trunc | std::ios::binary);
    if (!out) {
        throw FatalError("cannot create the trace file " + path);
    }
    platform.setTraceSink([&out](double seconds, std::string_view line) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", seconds);
        out << stamp << line << '\n';
        out.flush();
    });
}

int playGame(Platform& platform, const CommandLine& options) {
    Game game(platform);
    game.soundOptions = options.sound;
    // The game's FM card goes with the game; the audio must stop using it first.
    struct AudioRelease {
        Platform& platform;
        ~AudioRelease() { platform.setAudioSource(nullptr); }
    } release{platform};
    return runPhaseLoop(game);
}

std::vector<std::string> phaseNames() {
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(Phase::end); ++i) {
        names.emplace_back(phaseName(static_cast<Phase>(i)));
    }
    return names;
}

// The whole script file; nothing when it cannot be read (missing, a folder, a read error).
std::optional<std::string> readScriptFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || (in.peek() != std::ifstream::traits_type::eof() && !(text << in.rdbuf())) ||
        in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

int runHeadless(const CommandLine& options, FileLocations files) {
    const std::optional<std::string> script = readScriptFile(options.scriptPath);
    if (!script) {
        std::cerr << "vorn: cannot read the script " << options.scriptPath << "\n";
        return fatalErrorStatus;
    }

    std::optional<HeadlessPlatform> platform;
    try {
        platform.emplace(HeadlessOptions{*script, std::move(files), phaseNames()});
    } catch (const ScriptError& error) {
        std::cerr << "vorn: " << options.scriptPath << ": " << error.what() << "\n";
        return badCommandLineStatus;
    }
    std::ofstream trace;
    openTrace(*platform, options.tracePath, trace);
    const int status = platform->run([&] { return playGame(*platform, options); });
    if (!platform->failure().empty()) {
        std::istringstream lines(platform->failure());
        for (std::string line; std::getline(lines, line);) {
            std::cerr << "vorn: " << line << "\n";
        }
    }
    return status;
}

// A player who started vorn from the desktop file or by a double-click has no terminal that
// shows stderr (a Windows program built for the desktop has no console at all), so a fatal
// error is shown in a message box as well. VORN_NO_MESSAGE_BOX=1 keeps scripted
// desktop runs (window tests) from waiting on a box nobody closes.
bool errorBoxWanted() {
    const char* off = std::getenv("VORN_NO_MESSAGE_BOX");
    if (off != nullptr && *off != '\0' && std::string_view(off) != "0") {
        return false;
    }
    return !startedFromTerminal();
}

int reportFatalError(const std::string& message, bool desktop) {
    std::cerr << "vorn: " << message << "\n";
    if (desktop && errorBoxWanted()) {
        showErrorBox(message);
    }
    return fatalErrorStatus;
}

int runDesktop(const CommandLine& options, FileLocations files) {
    const std::unique_ptr<Platform> platform = openDesktopPlatform(
        std::move(files),
        DesktopOptions{options.scale, options.fullscreen, !options.sound.noSound});
    std::ofstream trace;
    openTrace(*platform, options.tracePath, trace);
    return playGame(*platform, options);
}

}  // namespace

}  // namespace vorn

int main(int argc, char** argv) {
    using namespace vorn;
    const ParsedCommandLine parsed =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "vorn: " << parsed.error << "\n";
        return badCommandLineStatus;
    }
    const CommandLine& options = parsed.options;
    if (options.showHelp) {
        std::cout << helpText();
        return 0;
    }
    if (options.showVersion) {
        std::cout << "vorn " << VORN_VERSION << "\n";
        return 0;
    }
    const bool desktop = !options.headless;
    try {
        const FileLocations files = fileLocations(options, argv[0]);
        // Two copies that shared the file would each save over the other's results.
        const HighScoreLock lock = lockHighScoreFile(files.saveDir / highScoreFileName);
        return desktop ? runDesktop(options, files) : runHeadless(options, files);
    } catch (const FatalError& error) {
        return reportFatalError(error.what(), desktop);
    } catch (const std::exception& error) {
        // Not expected, but a fault the system reports (out of memory, a file system
        // failure) ends the run with its message rather than an abort.
        return reportFatalError(std::string("unexpected failure: ") + error.what(), desktop);
    }
}
