// The tune player: the instrument set-up, the notes on voices 0 to 2 and the progress bar.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/fm/TunePlayer.h"

#include <string>

#include "game/Game.h"
#include "game/fm/FmPorts.h"
#include "platform/Wait.h"
#include "sound/Tunes.h"

namespace vorn {

namespace {

constexpr int progressBarRow = 14;
constexpr int progressBarColumn = 28;
constexpr int progressBarCells = 25;
constexpr int progressBarColour = 5;
constexpr int progressTextColour = 15;
// Takes at most one waiting key; true when it was Escape (any other key is dropped).
bool escapeTaken(Platform& platform) {
    const std::optional<Key> key = platform.readKey();
    return key && key->code == keycode::escape;
}

void keyOnNote(Game& game, const TuneNote& note) {
    for (int voice = 0; voice < tuneVoiceCount; ++voice) {
        const VoiceNote& voiceNote = note.voices[voice];
        const std::optional<NoteTableEntry> entry = lookUpNote(voiceNote.name);
        if (!entry) {
            continue;  // an unknown name leaves this voice silent for the note
        }
        writeFmRegister(game, fmFrequencyLowRegister + voice, entry->lowByte);
        writeFmRegister(game, fmKeyOnBlockRegister + voice,
                        voiceNote.octave * 4 + entry->keyOnAddend);
    }
}

void playNote(Game& game, const TuneNote& note) {
    Platform& platform = game.platform;
    const double startSeconds = platform.timeOfDay();
    keyOnNote(game, note);
    waitReachingSince(platform, startSeconds, note.durationSeconds);
    silenceFmVoices(game);
}

}  // namespace

void programInstruments(Game& game) {
    for (const RegisterWrite& write : instrumentSetup()) {
        writeFmRegister(game, write.reg, write.value);
    }
}

void playTune(Game& game, TuneId tune) {
    Screen& screen = game.platform.screen();
    const bool showBar = !game.sound.tuneProgressBarDone;
    programInstruments(game);
    if (showBar) {
        screen.fillBox(220, 210, 415, 220, progressBarColour);
    }
    screen.setTextPosition(progressBarRow, progressBarColumn);
    screen.setTextColour(progressTextColour);
    for (const TuneNote& note : tuneNotes(tune)) {
        if (escapeTaken(game.platform)) {
            break;
        }
        if (showBar) {
            screen.printText(" ", false);  // eats one cell off the bar, from the left
        }
        playNote(game, note);
    }
    if (showBar) {
        screen.setTextPosition(progressBarRow, progressBarColumn);
        screen.printText(std::string(progressBarCells, ' '), true);
    }
    game.sound.tuneProgressBarDone = true;
}

}  // namespace vorn
