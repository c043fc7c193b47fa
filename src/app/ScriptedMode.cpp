/*
 * Plays a script of text commands against the game and reports the game's state as JSON. RunScript
 * reads a line, drops its comment, splits it into words and turns them into calls on the driver,
 * which supplies input and frames. `seed` and `pref` lines set the random source and a store in
 * memory, so they must come before the first other command, which builds the scene. The helpers
 * that check arguments throw BadCommand, and RunScript catches it to name the line and stop.
 * `dump` gathers the state from the scene, its parts and the stored progress, together with the
 * log lines since the last dump.
 */
#include "app/ScriptedMode.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/QuotedText.h"
#include "app/ScriptRecorder.h"
#include "app/StopSignals.h"
#include "game/board/FieldManager.h"
#include "game/board/KeyboardPlay.h"
#include "game/persistence/Progress.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/GameOverScreen.h"
#include "game/presentation/Menu.h"
#include "game/presentation/VisibleCursor.h"
#include "game/tutorial/Hint.h"
#include "game/tutorial/Tutorial.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"

namespace {

// Thrown by the helpers that check a command's words and caught in RunScript, which puts the line
// number before the reason and returns 2.
struct BadCommand {
    std::string reason;
};

// A line longer than this is refused, so a script without line ends cannot fill the memory.
constexpr std::size_t kLongestLine = 4096;

// TooLong is kept apart from End so that an overlong line stops the script with an error instead
// of passing for its end.
enum class LineRead { Line, TooLong, End };

// A line of exactly 4096 characters is still accepted; one more gives TooLong. The rest of that
// line then stays unread in the stream, so the caller must stop there: another call would take the
// remainder for a new line.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') {
            return LineRead::Line;
        }
        if (line.size() == kLongestLine) {
            return LineRead::TooLong;
        }
        line.push_back(c);
    }
    // The last line may end without its line end.
    return line.empty() ? LineRead::End : LineRead::Line;
}

// Splits at any white space, which also takes away the carriage return of a file with Windows line
// ends. A blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

struct KeyName {
    const char* name;
    platform::Key key;
};

// The names of the `key` command, which presses and lets go in one go. Shift is missing here
// because it is written as the prefix `shift+`; `keydown` and `keyup` look their names up through
// ScriptKeyNamed instead.
constexpr KeyName kKeyNames[] = {
    {"escape", platform::Key::Escape}, {"left", platform::Key::Left},
    {"right", platform::Key::Right},   {"up", platform::Key::Up},
    {"down", platform::Key::Down},     {"w", platform::Key::W},
    {"a", platform::Key::A},           {"s", platform::Key::S},
    {"d", platform::Key::D},           {"space", platform::Key::Space},
    {"enter", platform::Key::Enter},   {"tab", platform::Key::Tab},
    {"u", platform::Key::U},           {"m", platform::Key::M},
};

// The names of the `pad` command, without the `pad-` that `keydown` and `keyup` need: `pad up` is
// the same key as `keydown pad-up`.
constexpr KeyName kPadNames[] = {
    {"up", platform::Key::PadUp},     {"down", platform::Key::PadDown},
    {"left", platform::Key::PadLeft}, {"right", platform::Key::PadRight},
    {"a", platform::Key::PadA},       {"b", platform::Key::PadB},
    {"y", platform::Key::PadY},       {"start", platform::Key::PadStart},
};

// The list of known names grows during the search, so when nothing matches it is complete and goes
// into the error message.
template <std::size_t N>
platform::Key keyNamed(const std::string& name, const KeyName (&names)[N]) {
    std::string known;
    for (const KeyName& entry : names) {
        if (name == entry.name) {
            return entry.key;
        }
        known += (known.empty() ? "" : ", ") + std::string(entry.name);
    }
    throw BadCommand{"no key named " + QuotedText(name) + " (" + known + ")"};
}

// from_chars stops at the first character that does not belong to the number, so the end is
// compared too: `12x` is refused, not read as 12. A number too large for int comes back as an
// error, and both limits are allowed values.
int wholeNumber(const std::string& text, int lo, int hi, const char* what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
        throw BadCommand{std::string(what) + " must be a whole number from " + std::to_string(lo) +
                         " to " + std::to_string(hi) + ", not " + QuotedText(text)};
    }
    return value;
}

// The classic locale keeps the point as the decimal sign whatever the global locale is. The whole
// word must be used up, so `1.5x` is refused, and the value must lie within a million either side
// of zero.
float realNumber(const std::string& text, const char* what) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value;
    if (in.fail() || !in.eof() || !std::isfinite(value) || std::fabs(value) > 1e6f) {
        throw BadCommand{std::string(what) + " must be a number, not " + QuotedText(text)};
    }
    return value;
}

// The command itself is w[0], so `tap 3 4` has three words for a count of 2. Call it before
// reading w[1] and beyond, since nothing else checks that they exist.
void expectArguments(const std::vector<std::string>& w, std::size_t count, const char* usage) {
    if (w.size() != count + 1) {
        throw BadCommand{"usage: " + std::string(usage)};
    }
}

std::string levelPrefix(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Information:
            return "I ";
        case platform::LogLevel::Warning:
            return "W ";
        case platform::LogLevel::Error:
            return "E ";
    }
    return "I ";
}

const char* screenName(Menu::Screen screen) {
    switch (screen) {
        case Menu::Screen::Start:
            return "start";
        case Menu::Screen::Game:
            return "game";
        case Menu::Screen::Tutorial:
            return "tutorial";
        case Menu::Screen::Menu:
            return "menu";
    }
    return "start";
}

// A recording's seed and stored state, given before the scene is built.
void applyStartingState(const std::vector<std::string>& w) {
    // A replay starts from the recorded state alone, whatever the player's own store holds.
    static platform::MemoryPreferenceStore replayed;
    // Only the first `seed` or `pref` line switches the store; later ones add to the same one. It
    // is static because Preferences keeps using it after this function has returned.
    if (&platform::Preferences::Current() != &replayed) {
        platform::Preferences::Use(&replayed);
    }
    if (w[0] == "seed") {
        expectArguments(w, 1, "seed N");
        std::uint64_t seed = 0;
        // Parsed as an unsigned 64-bit number, the type the recorder writes, so the full range can
        // be replayed and a minus sign is refused.
        const auto [end, error] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seed);
        if (error != std::errc() || end != w[1].data() + w[1].size()) {
            throw BadCommand{"N must be a whole number, not " + QuotedText(w[1])};
        }
        platform::Random::Seed(seed);
        return;
    }
    // The board string has no spaces, so a value is one word like every other.
    expectArguments(w, 3, "pref int|bool|text KEY VALUE");
    if (w[1] == "int") {
        replayed.SetInt(w[2], wholeNumber(w[3], INT_MIN, INT_MAX, "VALUE"));
    } else if (w[1] == "bool") {
        if (w[3] != "true" && w[3] != "false") {
            throw BadCommand{"VALUE must be true or false, not " + QuotedText(w[3])};
        }
        replayed.SetBool(w[2], w[3] == "true");
    } else if (w[1] == "text") {
        replayed.SetString(w[2], w[3]);
    } else {
        throw BadCommand{"KIND must be int, bool or text, not " + QuotedText(w[1])};
    }
}

// A label that is not there gives null, which a reader can tell from a label with an empty text.
nlohmann::json labelText(const platform::Handle<platform::TextLabel>& label) {
    return label ? nlohmann::json(label->text) : nlohmann::json(nullptr);
}

}  // namespace

namespace {

// Each key is written whatever the scene holds: where the menu, the game data, the hint or another
// part is absent, its entry gets null or a plain default, so a reader need not test for missing
// keys. The two DumpState functions add `logs` afterwards.
nlohmann::json buildState(const platform::Scene& scene, const GameSceneParts& parts) {
    nlohmann::json state;
    state["frame"] = scene.time.frameCount;
    const Menu* menu = scene.FindFirst<Menu>();
    state["screen"] = menu != nullptr ? screenName(menu->CurrentScreen()) : "start";
    state["startCaption"] = menu != nullptr ? nlohmann::json(menu->StartCaption()) : nullptr;
    state["skipTurn"] = menu != nullptr && menu->SkipTurnShown();

    const GameData* data = parts.fieldManager ? parts.fieldManager->ReadGameData() : nullptr;
    state["board"] = data != nullptr ? nlohmann::json(GameData::FieldsToString(data->fields))
                                     : nlohmann::json(nullptr);
    // The arguments are worked out before the lambda looks at `data`, so each call needs its own
    // test before reading through the pointer. The 0 or false given without data is not shown: the
    // entry becomes null.
    auto counter = [&](const char* name, auto value) {
        state[name] = data != nullptr ? nlohmann::json(value) : nlohmann::json(nullptr);
    };
    counter("score", data ? data->score : 0);
    counter("turns", data ? data->turns : 0);
    counter("crops", data ? data->crops : 0);
    counter("freeTurns", data ? data->freeTurns : 0);
    counter("commercialTurns", data ? data->commercialTurns : 0);
    counter("isTutorial", data ? data->isTutorial : false);
    counter("isGameOver", data ? data->isGameOver : false);
    counter("chestLooted", data ? data->chestLooted : 0);
    counter("castleBuilt", data ? data->castleBuilt : 0);
    counter("damagedMonster", data ? data->damagedMonster : 0);

    state["tutorialStep"] = Tutorial::StepName(Tutorial::CurrentStep());
    const Hint* hint = parts.hint.get();
    state["hint"] = hint != nullptr && !hint->VisibleText().empty()
                        ? nlohmann::json(hint->VisibleText())
                        : nlohmann::json(nullptr);
    state["berryCounter"] =
        parts.cropInfo ? nlohmann::json(parts.cropInfo->ShownNumber()) : nlohmann::json(nullptr);
    state["scoreLabel"] = labelText(parts.scoreLabel);
    state["turnLabel"] = labelText(parts.turnLabel);
    state["bestScore"] = Progress::GetBestScore();
    state["bestTurns"] = Progress::GetBestTurns();
    state["music"] = Progress::GetMusic();
    state["sound"] = Progress::GetSound();
    const VisibleCursor* cursor = scene.FindFirst<VisibleCursor>();
    state["pointerSprite"] = cursor != nullptr && cursor->cursor && cursor->cursor->activeSelf();
    // The arrow's place in the world, shown or not.
    if (cursor != nullptr) {
        const platform::Vec3 at = cursor->gameObject().worldPosition();
        state["pointerAt"] = {at.x, at.y};
    } else {
        state["pointerAt"] = nullptr;
    }
    // Where the keys' focus ring is: shown or not, on a cell or on a button by its name.
    nlohmann::json focus;
    const KeyboardPlay* keys = scene.FindFirst<KeyboardPlay>();
    focus["shown"] = keys != nullptr && keys->ring && keys->ring->activeSelf();
    // A negative FocusX means that the focus is on no cell.
    focus["cell"] = keys != nullptr && keys->FocusX() >= 0
                        ? nlohmann::json::array({keys->FocusX(), keys->FocusY()})
                        : nlohmann::json(nullptr);
    focus["button"] = nullptr;
    // The button is found by comparing objects, not names, and is reported under its key in
    // `parts.buttons`, the same name the `button` command takes.
    for (const auto& [name, object] : parts.buttons) {
        if (keys != nullptr && object && object.get() == keys->FocusedButton()) {
            focus["button"] = name;
        }
    }
    state["focus"] = focus;
    const platform::SceneObject* turnPhone = scene.FindObject("TurnPhone");
    state["turnPhone"] = turnPhone != nullptr && turnPhone->activeSelf();

    // Where the board is on the screen, in pixels from the top left: the centre of cell (0, 0)
    // and the distance between two cells' centres, so screenshots are read where things are.
    const platform::Vec3 origin = scene.camera.WorldToScreen(parts.CellCentre(0, 0));
    const platform::Vec3 next = scene.camera.WorldToScreen(parts.CellCentre(1, 0));
    // Screen y is counted from the bottom, so it is taken from the height to count from the top:
    // on a screen 720 high, a y of 500 is written as 220. The pitch is the distance between two
    // neighbours in x.
    state["cellPixels"] = {
        {"x", origin.x}, {"y", scene.camera.screenHeight - origin.y}, {"pitch", next.x - origin.x}};
    const GameOverScreen* over = parts.gameOverScreen.get();
    if (over != nullptr && over->Shown()) {
        state["gameOver"] = {{"heading", over->HeadingText()},
                             {"numbers", over->NumbersText()},
                             {"newBestScore", over->BrokeBestScore()},
                             {"newBestTurns", over->BrokeBestTurns()},
                             {"boardLine", over->BoardLineShown()}};
    } else {
        state["gameOver"] = nullptr;
    }
    return state;
}

}  // namespace

// For a caller that has collected the log lines itself; they are written as given, and nothing is
// taken from a ScriptLog.
std::string DumpState(const platform::Scene& scene, const GameSceneParts& parts,
                      const std::vector<std::string>& logs) {
    nlohmann::json state = buildState(scene, parts);
    state["logs"] = logs;
    return state.dump();
}

std::string DumpState(const platform::Scene& scene, const GameSceneParts& parts, ScriptLog& log) {
    // The lines are taken last, so a line that reading the state logged is in this dump.
    nlohmann::json state = buildState(scene, parts);
    state["logs"] = log.Take();
    return state.dump();
}

// The sink holds `this`, so the object must stay at the same address for as long as the sink is
// registered.
ScriptLog::ScriptLog() {
    sink_ = platform::Log::AddSink([this](platform::LogLevel level, std::string_view text) {
        lines_.push_back(levelPrefix(level) + std::string(text));
    });
}

// Removes the sink before `lines_` is destroyed, so that a later log line cannot reach a dead
// object.
ScriptLog::~ScriptLog() {
    platform::Log::RemoveSink(sink_);
}

// Hands the lines over and leaves the list empty, so a line appears in one dump and not again in
// the next.
std::vector<std::string> ScriptLog::Take() {
    return std::exchange(lines_, {});
}

// Returns 0 when the script ends, quits or is stopped, and 2 on the first line that cannot be
// carried out. With 2 it returns at once: the remaining lines are not read and the scene gets no
// quit notification.
int RunScript(std::istream& commands, platform::Scene& scene, const GameSceneParts& parts,
              const ScriptDriver& driver, ScriptLog& log, std::ostream& out, std::ostream& err) {
    // A frame that asks the app to quit (Escape) ends the run as a quit does.
    bool quit = false;
    // So do SIGTERM and SIGINT.
    auto frame = [&] {
        driver.runFrame();
        if (scene.QuitRequested() || StopSignalled()) {
            quit = true;
        }
    };
    // Stops early once a frame has set `quit`, so `frames 1000000` does not go on after the game
    // has asked to end.
    auto frames = [&](int n) {
        for (int i = 0; i < n && !quit; ++i) {
            frame();
        }
    };
    // Looks the button up when the command runs, so its current place is used. A name whose object
    // is gone is refused like an unknown one.
    auto buttonCentre = [&](const std::string& name) {
        auto it = parts.buttons.find(name);
        if (it == parts.buttons.end() || !it->second) {
            throw BadCommand{"no button named " + QuotedText(name) +
                             " (start, restart, skip, menu, music, sound, reward)"};
        }
        return it->second->worldPosition();
    };

    // A driver without buildScene has its scene already, so `seed` and `pref` are refused from the
    // first line on.
    bool built = !driver.buildScene;
    auto build = [&] {
        if (!built) {
            built = true;
            driver.buildScene();
        }
    };
    // The keys the script holds down, so that a second keydown is the key's repeat.
    bool held[static_cast<int>(platform::Key::Count)] = {};

    std::string line;
    int lineNumber = 0;
    while (!quit && !StopSignalled()) {
        const LineRead read = readLine(commands, line);
        if (read == LineRead::End) {
            break;
        }
        // Blank and comment lines count as well, so the number in an error is the line's number in
        // the script.
        ++lineNumber;
        if (read == LineRead::TooLong) {
            err << "line " << lineNumber << ": the line is longer than " << kLongestLine
                << " characters\n";
            return 2;
        }
        // A hash ends the line wherever it stands, even inside a word, so no argument can contain
        // one.
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            continue;
        }
        try {
            const std::string& command = w[0];
            if (command == "seed" || command == "pref") {
                if (built) {
                    throw BadCommand{command +
                                     " must come before every command that plays the game"};
                }
                applyStartingState(w);
                continue;
            }
            // Reached by the first command that is not a starting state, even by one that turns
            // out to be wrong. From here on the random source and the store are in use, which is
            // why `seed` and `pref` are refused.
            build();
            if (command == "step") {
                expectArguments(w, 1, "step SECONDS");
                const float step = realNumber(w[1], "SECONDS");
                if (!(step > 0 && step <= 1)) {
                    throw BadCommand{"SECONDS must be above 0 and at most 1, not " +
                                     QuotedText(w[1])};
                }
                driver.setFrameTime(step);
            } else if (command == "keydown" || command == "keyup") {
                expectArguments(w, 1, (command + " NAME").c_str());
                platform::Key key{};
                if (!ScriptKeyNamed(w[1], key)) {
                    throw BadCommand{"no key named " + QuotedText(w[1])};
                }
                // Neither command plays a frame, so several keys can change together before the
                // next command that does. A second `keydown` without a `keyup` between goes to
                // repeatKey, and `keyup` clears the mark, so the next `keydown` is a fresh press.
                bool& down = held[static_cast<int>(key)];
                if (command == "keyup") {
                    driver.setKey(key, false);
                    down = false;
                } else if (down) {
                    driver.repeatKey(key);
                } else {
                    driver.setKey(key, true);
                    down = true;
                }
            } else if (command == "frames") {
                expectArguments(w, 1, "frames N");
                frames(wholeNumber(w[1], 0, 1000000, "N"));
            } else if (command == "tap" || command == "pull") {
                expectArguments(w, 2, command == "tap" ? "tap X Y" : "pull X Y");
                const int x = wholeNumber(w[1], 0, FieldManager::fieldDimensions - 1, "X");
                const int y = wholeNumber(w[2], 0, FieldManager::fieldDimensions - 1, "Y");
                const platform::Vec3 centre = parts.CellCentre(x, y);
                // A tap takes two frames, one with the pointer down and one after it is let go. A
                // pull puts six moves between them, eight frames in all, each a sixth of a world
                // unit further up, and lets go one unit above the cell's centre.
                driver.pointerDown(centre);
                frame();
                platform::Vec3 at = centre;
                if (command == "pull") {
                    for (int i = 1; i <= 6 && !quit; ++i) {
                        at = {centre.x, centre.y + static_cast<float>(i) / 6.0f, 0};
                        driver.pointerMove(at);
                        frame();
                    }
                }
                if (!quit) {
                    driver.pointerUp(at);
                    frame();
                }
            } else if (command == "press" || command == "move" || command == "release") {
                expectArguments(w, 2, (command + " WX WY").c_str());
                // Places in the world, not cells as for `tap`, and the form in which
                // ScriptRecorder writes the pointer. Each of the three commands plays one frame,
                // so a drag is written as one line a frame.
                const platform::Vec3 at{realNumber(w[1], "WX"), realNumber(w[2], "WY"), 0};
                if (command == "press") {
                    driver.pointerDown(at);
                } else if (command == "move") {
                    driver.pointerMove(at);
                } else {
                    driver.pointerUp(at);
                }
                frame();
            } else if (command == "button") {
                expectArguments(w, 1, "button NAME");
                // The place is taken once, before the press, so the release happens at the same
                // point even if the button moves or goes away in the frame between.
                const platform::Vec3 centre = buttonCentre(w[1]);
                driver.pointerDown(centre);
                frame();
                if (!quit) {
                    driver.pointerUp(centre);
                    frame();
                }
            } else if (command == "key") {
                expectArguments(w, 1, "key NAME");
                // shift+NAME holds Shift down with the key.
                const bool shift = w[1].rfind("shift+", 0) == 0;
                // The prefix is six characters long, so `shift+tab` looks up `tab`. The name is
                // checked before Shift goes down, so a wrong one leaves no key held.
                const platform::Key key = keyNamed(shift ? w[1].substr(6) : w[1], kKeyNames);
                if (shift) {
                    driver.setKey(platform::Key::Shift, true);
                }
                driver.setKey(key, true);
                frame();
                // The release plays no frame of its own; the game sees it in the next frame that
                // runs.
                driver.setKey(key, false);
                if (shift) {
                    driver.setKey(platform::Key::Shift, false);
                }
            } else if (command == "pad") {
                expectArguments(w, 1, "pad NAME");
                // a+up holds A while the stick or the D-pad is pushed up.
                if (w[1] == "a+up") {
                    // A goes down a frame before Up, so it is already held when Up arrives. Both
                    // are let go without a frame between them.
                    driver.setKey(platform::Key::PadA, true);
                    frame();
                    driver.setKey(platform::Key::PadUp, true);
                    frame();
                    driver.setKey(platform::Key::PadUp, false);
                    driver.setKey(platform::Key::PadA, false);
                } else {
                    const platform::Key key = keyNamed(w[1], kPadNames);
                    driver.setKey(key, true);
                    frame();
                    driver.setKey(key, false);
                }
                // The pad's A taps as it is let go: that frame is part of the press.
                if (!quit) {
                    frame();
                }
            } else if (command == "pause" || command == "resume") {
                expectArguments(w, 0, command.c_str());
                // The game is told first, and the frame after it runs in the new state, paused or
                // resumed.
                scene.NotifyPause(command == "pause");
                frame();
            } else if (command == "quit") {
                expectArguments(w, 0, "quit");
                // Ends the loop without another frame. Lines after `quit` are not read, and the
                // run closes as at the end of the script.
                quit = true;
            } else if (command == "dump") {
                expectArguments(w, 0, "dump");
                // Flushed at once, so that a program reading the output through a pipe gets the
                // answer before it sends its next command.
                out << DumpState(scene, parts, log) << '\n' << std::flush;
            } else if (command == "screenshot") {
                expectArguments(w, 1, "screenshot FILE");
                // The driver leaves this function empty where it has no picture to save, and
                // calling an empty std::function would throw, so it is tested first.
                if (!driver.screenshot) {
                    throw BadCommand{
                        "screenshot needs a drawn frame; the headless mode draws none"};
                }
                if (!driver.screenshot(w[1])) {
                    throw BadCommand{"could not write the screenshot to " + QuotedText(w[1])};
                }
            } else {
                throw BadCommand{"unknown command " + QuotedText(command)};
            }
        } catch (const BadCommand& bad) {
            err << "line " << lineNumber << ": " << bad.reason << '\n';
            return 2;
        }
    }
    // The session ends as the app does: the quit notification saves the game.
    build();
    // The call to build() before this matters for a script that is empty or holds only `seed` and
    // `pref`: its scene is still built, so there is a game to notify.
    scene.NotifyQuit();
    return 0;
}
