/*
 * Shows the progress of a run as one redrawn terminal line, as plain lines per finished stage, or
 * not at all. A stage is begun, fed with counts and ended; counts, detail and start time are kept
 * between calls, and each drawing builds the line from them anew. Public methods take the mutex
 * and leave the work to the helpers named Locked, which expect it held and must not call back into
 * the public ones. lineOpen_ and drawnWidth_ record what stands on the current row, so that other
 * text starts on a new one and a shorter line covers a longer one.
 */
#include "cli/progress_display.h"

#include <cmath>

namespace cli {

namespace {

// A terminal line is redrawn at most this often: enough to look alive,
// rare enough to cost the chains nothing.
constexpr std::chrono::milliseconds kRedraw{100};

double secondsBetween(ProgressDisplay::Clock::time_point a, ProgressDisplay::Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

std::string joined(const std::vector<std::string>& pieces)
{
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

}  // namespace

// Counts the bytes that begin a character: in UTF-8 the following bytes of one have the form
// 10xxxxxx. The three bytes of "–" thus count as one.
std::size_t characterCount(const std::string& utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Without the erase sequence the rest of the old line is covered with spaces: after 20 characters,
// a text of 15 is followed by 5. The comparison keeps the unsigned subtraction from wrapping when
// the new text is longer.
std::string redrawnLine(const std::string& text, std::size_t previousWidth, bool eraseEscape)
{
    if (eraseEscape)
        return "\r\x1b[K" + text;
    const std::size_t width = characterCount(text);
    return "\r" + text + std::string(previousWidth > width ? previousWidth - width : 0, ' ');
}

// Keeps whole pieces from the front while they and the dots fit. With width 20, "main chains:"
// takes 12 + 3 = 15 and stays; "  10/100" would make it 12 + 8 + 3 = 23, so the result is "main
// chains:...".
std::string fittedLine(const std::vector<std::string>& pieces, std::size_t width)
{
    const std::string whole = joined(pieces);
    if (characterCount(whole) <= width)
        return whole;
    const std::string more = "...";
    std::string kept;
    std::size_t keptWidth = 0;
    for (const std::string& piece : pieces) {
        const std::size_t pieceWidth = characterCount(piece);
        if (keptWidth + pieceWidth + more.size() > width)
            break;
        kept += piece;
        keptWidth += pieceWidth;
    }
    if (!kept.empty())
        return kept + more;
    // Not even the first piece fits: its first characters, then the dots if
    // there is room for any text before them.
    const std::size_t room = width > more.size() ? width - more.size() : width;
    // A width of 10 leaves room for 7 characters and the dots; a width of 3 or less is given to
    // the text alone.
    std::size_t characters = 0;
    std::size_t bytes = 0;
    // Stops at the first byte of the character after the last one that fits, so the cut never
    // falls inside a multi-byte character.
    for (; bytes < whole.size(); ++bytes) {
        if ((static_cast<unsigned char>(whole[bytes]) & 0xC0) != 0x80 && characters++ == room)
            break;
    }
    return whole.substr(0, bytes) + (room < width ? more : std::string());
}

std::string elapsedText(double seconds)
{
    // Written as a negation so that NaN, for which every comparison is false, becomes 0 along with
    // negative times.
    if (!(seconds >= 0.0))
        seconds = 0.0;
    if (seconds < 60.0) {
        const long tenths = std::lround(seconds * 10.0);
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    }
    // Rounded before it is split into minutes and seconds: 119.7 becomes 120 and reads "2 min 00
    // s", where rounding the seconds alone would give "1 min 60 s".
    const long whole = std::lround(seconds);
    const long s = whole % 60;
    return std::to_string(whole / 60) + " min " + (s < 10 ? "0" : "") + std::to_string(s) + " s";
}

ProgressDisplay::ProgressDisplay(ProgressMode mode, std::FILE* out) : mode_(mode), out_(out)
{
    if (mode_ == ProgressMode::terminalLine)
        erase_.emplace(out_);
}

void ProgressDisplay::beginStage(const std::string& name, std::int32_t chains)
{
    std::lock_guard lock(mutex_);
    beginLocked(name, chains, false);
}

void ProgressDisplay::beginCount(const std::string& what, std::int32_t total)
{
    std::lock_guard lock(mutex_);
    beginLocked(what, 1, true, total);
}

// Starts from a clean state, so that no detail or count of the previous stage shows in the new
// one. The first drawing does not wait for kRedraw. A negative number of chains is taken as none.
void ProgressDisplay::beginLocked(const std::string& name, std::int32_t chains, bool counting, std::int32_t total)
{
    stage_ = name;
    detail_.clear();
    counting_ = counting;
    chains_.assign(static_cast<std::size_t>(chains > 0 ? chains : 0), ChainCount{0, total});
    stageStart_ = Clock::now();
    if (mode_ == ProgressMode::terminalLine)
        drawLocked(stageStart_);
}

// Does not draw; the text appears with the next drawing.
void ProgressDisplay::setDetail(const std::string& detail)
{
    std::lock_guard lock(mutex_);
    detail_ = detail;
}

void ProgressDisplay::chainReached(std::int32_t chain, std::int32_t done, std::int32_t total)
{
    std::lock_guard lock(mutex_);
    // Also drops counts that arrive after endStage, which empties the list.
    if (chain < 0 || static_cast<std::size_t>(chain) >= chains_.size())
        return;
    chains_[static_cast<std::size_t>(chain)] = {done, total};
    const Clock::time_point now = Clock::now();
    // The count is stored in any case and only the drawing is held back; one that was skipped
    // shows at the next drawing.
    if (mode_ == ProgressMode::terminalLine && now - lastDrawn_ >= kRedraw)
        drawLocked(now);
}

void ProgressDisplay::refresh()
{
    std::lock_guard lock(mutex_);
    // Draws only onto a line already open, so a tick that comes after the stage has ended cannot
    // start a new one.
    if (mode_ == ProgressMode::terminalLine && lineOpen_)
        drawLocked(Clock::now());
}

void ProgressDisplay::endStage(const std::string& result)
{
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    for (ChainCount& c : chains_)
        c.done = c.total;
    const std::string elapsed = elapsedText(secondsBetween(stageStart_, now));
    // Reads, for example, "pairs: 43 of 45 estimated, 2 min 05 s"; an empty result leaves just the
    // stage and its time.
    const std::string line = stage_ + ": " + (result.empty() ? "" : result + ", ") + elapsed;
    if (mode_ == ProgressMode::terminalLine) {
        // Left whole even on a narrow terminal: it is never redrawn, so
        // wrapping leaves nothing behind.
        redrawLocked(line);
        writeLocked("\n");
        // The next line starts on an empty row, with nothing to cover.
        drawnWidth_ = 0;
        lineOpen_ = false;
    } else if (mode_ == ProgressMode::plainLines) {
        writeLocked(line + "\n");
    }
    std::fflush(out_);
    chains_.clear();
}

void ProgressDisplay::note(const std::string& line)
{
    std::lock_guard lock(mutex_);
    if (mode_ != ProgressMode::quiet)
        writeLineLocked(line);
}

// Unlike note, this is written in quiet mode too.
void ProgressDisplay::message(const std::string& text)
{
    std::lock_guard lock(mutex_);
    writeLineLocked(text);
}

// An open progress line is ended first and stays above the text; a later drawing starts on a fresh
// row below.
void ProgressDisplay::writeLineLocked(const std::string& line)
{
    endLineLocked();
    writeLocked(line + "\n");
    std::fflush(out_);
}

void ProgressDisplay::endLine()
{
    std::lock_guard lock(mutex_);
    endLineLocked();
}

void ProgressDisplay::endLineLocked()
{
    if (lineOpen_) {
        writeLocked("\n");
        std::fflush(out_);
        drawnWidth_ = 0;
        lineOpen_ = false;
    }
}

std::string ProgressDisplay::currentLine() const
{
    std::lock_guard lock(mutex_);
    return joined(piecesLocked(Clock::now(), false));
}

// Each piece is kept or dropped whole by fittedLine, from the back, so their order is their
// importance. The compact form shortens "  chain 1 10/100" to "  10/100".
std::vector<std::string> ProgressDisplay::piecesLocked(Clock::time_point now, bool compact) const
{
    const std::string elapsed = elapsedText(secondsBetween(stageStart_, now));
    // A count reads "12 of 45 pairs, 8.0 s, about 40 s left". The detail comes last here and is
    // the first to go on a narrow terminal.
    if (counting_) {
        const ChainCount& c = chains_.empty() ? ChainCount{} : chains_[0];
        std::vector<std::string> pieces{
            c.total > 0 ? std::to_string(c.done) + " of " + std::to_string(c.total) + " " + stage_ : stage_,
            ", " + elapsed};
        if (!detail_.empty())
            pieces.push_back(", " + detail_);
        return pieces;
    }
    std::vector<std::string> pieces{detail_.empty() ? stage_ : stage_ + " " + detail_};
    // A chain that has not reported yet shows a dash instead of a count.
    const auto count = [](const ChainCount& c) {
        return c.total > 0 ? std::to_string(c.done) + "/" + std::to_string(c.total) : std::string("-");
    };
    // A single chain's count joins the first piece, as in "tuning cycle 3: 200/1000", so it is not
    // dropped separately from the stage's name.
    if (chains_.size() == 1) {
        if (chains_[0].total > 0)
            pieces.front() += ": " + count(chains_[0]);
    } else if (!chains_.empty()) {
        pieces.front() += ":";
        for (std::size_t c = 0; c < chains_.size(); ++c)
            pieces.push_back(compact ? "  " + count(chains_[c])
                                     : "  chain " + std::to_string(c + 1) + " " + count(chains_[c]));
    }
    // The time first among what a narrow terminal drops: the counts matter more.
    pieces.push_back("  (" + elapsed + ")");
    return pieces;
}

// Tries the full wording first and the compact one only when that is too wide. On 80 columns a
// line of 80 characters is already too long, and the compact one is fitted to 79. If the width is
// unknown the line is left whole.
void ProgressDisplay::drawLocked(Clock::time_point now)
{
    std::string line = joined(piecesLocked(now, false));
    // Asked at every drawing, since the window may be resized meanwhile. The
    // last column stays empty: a Windows console moves to the next row as
    // soon as it is written into.
    if (const auto columns = platform::terminalColumns(out_); columns && characterCount(line) >= *columns)
        line = fittedLine(piecesLocked(now, true), *columns - 1);
    redrawLocked(line);
    std::fflush(out_);
    lastDrawn_ = now;
    lineOpen_ = true;
}

void ProgressDisplay::redrawLocked(const std::string& text)
{
    writeLocked(redrawnLine(text, drawnWidth_, erase_ ? erase_->works() : true));
    // Updated after the line is formed, since redrawnLine needs the width of the old text to cover
    // it.
    drawnWidth_ = characterCount(text);
}

void ProgressDisplay::writeLocked(const std::string& text) { platform::writeText(out_, text); }

}  // namespace cli
