// A chain progress that records every call, and can fail on a chosen one.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "sampler/chain_progress.h"

class RecordingProgress : public MyMCMC::ChainProgress {
public:
    std::vector<std::string> calls;  // "started", "reached:<done>/<total>", "ended"
    std::string failOn;              // a call that throws: "started" or "reached:<done>/<total>"

    void started() override { record("started"); }
    void reached(std::int32_t done, std::int32_t total) override
    {
        record("reached:" + std::to_string(done) + "/" + std::to_string(total));
    }
    void ended() override { calls.push_back("ended"); }

    int count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

private:
    void record(const std::string& call)
    {
        calls.push_back(call);
        if (!failOn.empty() && call == failOn)
            throw std::runtime_error("failed at " + call);
    }
};
