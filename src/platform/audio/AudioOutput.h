#pragma once
#include <string>

namespace platform {

class Mixer;

// Where the mixer's samples go. An output pulls interleaved stereo float frames at 44,100 Hz by
// calling Mixer::render, from whatever thread it runs on.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts pulling from `mixer`. False when the output cannot run; error() says why.
    virtual bool open(Mixer& mixer) = 0;
    // Stops pulling; once it returns, render is not called again. Safe to call twice.
    virtual void close() = 0;
    const std::string& error() const { return mError; }

protected:
    std::string mError;
};

} // namespace platform
