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

}  // namespace

std::size_t characterCount(const std::string& utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string redrawnLine(const std::string& text, std::size_t previousWidth, bool eraseEscape)
{
    if (eraseEscape)
        return "\r\x1b[K" + text;
    const std::size_t width = characterCount(text);
    return "\r" + text + std::string(previousWidth > width ? previousWidth - width : 0, ' ');
}

std::string elapsedText(double seconds)
{
    if (!(seconds >= 0.0))
        seconds = 0.0;
    if (seconds < 60.0) {
        const long tenths = std::lround(seconds * 10.0);
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    }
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

void ProgressDisplay::setDetail(const std::string& detail)
{
    std::lock_guard lock(mutex_);
    detail_ = detail;
}

void ProgressDisplay::chainReached(std::int32_t chain, std::int32_t done, std::int32_t total)
{
    std::lock_guard lock(mutex_);
    if (chain < 0 || static_cast<std::size_t>(chain) >= chains_.size())
        return;
    chains_[static_cast<std::size_t>(chain)] = {done, total};
    const Clock::time_point now = Clock::now();
    if (mode_ == ProgressMode::terminalLine && now - lastDrawn_ >= kRedraw)
        drawLocked(now);
}

void ProgressDisplay::refresh()
{
    std::lock_guard lock(mutex_);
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
    const std::string line = stage_ + ": " + (result.empty() ? "" : result + ", ") + elapsed;
    if (mode_ == ProgressMode::terminalLine) {
        redrawLocked(line);
        writeLocked("\n");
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
    if (mode_ == ProgressMode::quiet)
        return;
    if (lineOpen_) {
        writeLocked("\n");
        drawnWidth_ = 0;
        lineOpen_ = false;
    }
    writeLocked(line + "\n");
    std::fflush(out_);
}

void ProgressDisplay::endLine()
{
    std::lock_guard lock(mutex_);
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
    return lineLocked(Clock::now());
}

std::string ProgressDisplay::lineLocked(Clock::time_point now) const
{
    const std::string elapsed = elapsedText(secondsBetween(stageStart_, now));
    if (counting_) {
        const ChainCount& c = chains_.empty() ? ChainCount{} : chains_[0];
        std::string line = c.total > 0 ? std::to_string(c.done) + " of " + std::to_string(c.total) + " " + stage_
                                       : stage_;
        line += ", " + elapsed;
        return detail_.empty() ? line : line + ", " + detail_;
    }
    std::string line = stage_;
    if (!detail_.empty())
        line += " " + detail_;
    // A chain that has not reported yet shows a dash instead of a count.
    const auto count = [](const ChainCount& c) {
        return c.total > 0 ? std::to_string(c.done) + "/" + std::to_string(c.total) : std::string("-");
    };
    if (chains_.size() == 1) {
        if (chains_[0].total > 0)
            line += ": " + count(chains_[0]);
    } else if (!chains_.empty()) {
        line += ":";
        for (std::size_t c = 0; c < chains_.size(); ++c)
            line += "  chain " + std::to_string(c + 1) + " " + count(chains_[c]);
    }
    return line + "  (" + elapsed + ")";
}

void ProgressDisplay::drawLocked(Clock::time_point now)
{
    redrawLocked(lineLocked(now));
    std::fflush(out_);
    lastDrawn_ = now;
    lineOpen_ = true;
}

void ProgressDisplay::redrawLocked(const std::string& text)
{
    writeLocked(redrawnLine(text, drawnWidth_, erase_ ? erase_->works() : true));
    drawnWidth_ = characterCount(text);
}

void ProgressDisplay::writeLocked(const std::string& text) { platform::writeText(out_, text); }

}  // namespace cli
