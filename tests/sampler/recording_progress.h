// A chain progress that records every call, and can fail on a chosen text.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sampler/chain_progress.h"

class RecordingProgress : public MyMCMC::ChainProgress {
public:
    std::vector<std::string> calls;  // "open:<caption>", "show:<text>", "close"
    std::string failOn;              // a show text that throws, or "open"

    void open(const std::string& caption) override
    {
        calls.push_back("open:" + caption);
        if (failOn == "open")
            throw std::runtime_error("open failed");
    }
    void show(const std::string& text) override
    {
        calls.push_back("show:" + text);
        if (!failOn.empty() && text == failOn)
            throw std::runtime_error("show failed at " + text);
    }
    void close() override { calls.push_back("close"); }

    int count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};
