// Progress of a command-line analysis on standard error. On a terminal one
// line per stage is redrawn in place (stage, chains, iterations done, elapsed
// time), kept within the terminal's width; into a file or a pipe each stage
// gives one plain line when it ends; quiet gives nothing. Chains report from
// their own threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace cli {

enum class ProgressMode { quiet, plainLines, terminalLine };

class ProgressDisplay {
public:
    using Clock = std::chrono::steady_clock;

    ProgressDisplay(ProgressMode mode, std::FILE* out);

    // A stage begins; `chains` is how many chains it counts (0 for none).
    void beginStage(const std::string& name, std::int32_t chains = 0);
    // A stage that counts `total` things rather than chains' iterations: its
    // line reads "42 of 45 pairs, 14.1 s" (`what` is "pairs") with the detail
    // after the time, "0 of 45 pairs" until the first is done. Report the
    // count as chain 0's.
    void beginCount(const std::string& what, std::int32_t total);
    // A word on where the stage is ("cycle 3"), shown after its name.
    void setDetail(const std::string& detail);
    // Chain `chain` (0-based within the stage) is at iteration `done` of
    // `total`. Any thread.
    void chainReached(std::int32_t chain, std::int32_t done, std::int32_t total);
    // Redraws a terminal's line with the time so far, for a stage whose
    // counts come seconds apart. Any thread.
    void refresh();
    // The stage has ended; `result` says briefly what it gave.
    void endStage(const std::string& result);
    // A line of its own, whatever the mode except quiet.
    void note(const std::string& line);
    // A message the user must see (a refusal, a stop), in every mode: on a
    // line of its own after a progress line left open, not glued onto it.
    void message(const std::string& text);

    // Ends a progress line left open on a terminal, so that a message of
    // the caller's starts on a line of its own.
    void endLine();

    // The text of the current stage's line, as a terminal shows it.
    std::string currentLine() const;

private:
    struct ChainCount {
        std::int32_t done = 0;
        std::int32_t total = 0;
    };

    void beginLocked(const std::string& name, std::int32_t chains, bool counting, std::int32_t total = 0);
    // The line in pieces a narrow terminal may drop from the end; `compact`
    // leaves out the words that only name the chains.
    std::vector<std::string> piecesLocked(Clock::time_point now, bool compact) const;
    void drawLocked(Clock::time_point now);
    void endLineLocked();
    void writeLineLocked(const std::string& line);

    void redrawLocked(const std::string& text);
    void writeLocked(const std::string& text);

    const ProgressMode mode_;
    std::FILE* const out_;
    std::optional<platform::EraseLineEscape> erase_;  // on a terminal only
    std::size_t drawnWidth_ = 0;  // of the line last drawn in place
    mutable std::mutex mutex_;
    std::string stage_;
    std::string detail_;
    bool counting_ = false;
    std::vector<ChainCount> chains_;
    Clock::time_point stageStart_{};
    Clock::time_point lastDrawn_{};
    bool lineOpen_ = false;
};

// What puts `text` in place of a line drawn `previousWidth` characters wide:
// back to the line's start, then the text and the erase-to-end escape, or,
// on a console without it, blanks over what the text leaves of the old line.
std::string redrawnLine(const std::string& text, std::size_t previousWidth, bool eraseEscape);

// `pieces` joined when that is at most `width` characters; otherwise as
// many pieces from the start as fit with "..." after them, so that a redrawn
// line never wraps onto a second row (its erase would clear the last row
// only). A first piece too long on its own is cut to fit.
std::string fittedLine(const std::vector<std::string>& pieces, std::size_t width);

// The characters of UTF-8 text (not its bytes).
std::size_t characterCount(const std::string& utf8);

// "3.4 s", "2 min 05 s".
std::string elapsedText(double seconds);

}  // namespace cli
