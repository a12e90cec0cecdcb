// Why a chain or a stage broke off, as values a front end words
// (texts/estimation_text.h): the exception being handled, sorted into the
// kinds the chains can meet. No exception's what() is kept, so no developer's
// text can reach a user; an exception of any other type is a fault in the
// program and is told as one.
#pragma once

#include <string>
#include <variant>

namespace MyMCMC {

struct GammaParameterFault {  // rnp2to191::InvalidParameterError
    double a = 0.0;           // shape as asked for
    double b = 0.0;           // scale as asked for
};
struct BracketFault {};  // calcC::BracketError
struct DomainFault {     // cmmn::DomainError
    std::string function;
    std::string parameter;
    double value = 0.0;
};
struct OutOfMemory {};       // std::bad_alloc
struct ThreadNotStarted {      // std::system_error from starting a chain's thread
    std::string systemReason;  // the system's words for its error code
};
struct ProgramFault {};  // any other exception

using ChainFault = std::variant<GammaParameterFault, BracketFault, DomainFault, OutOfMemory, ThreadNotStarted, ProgramFault>;

// The exception being handled, as a fault. Called only inside a catch block,
// in one place, so that the chains' threads and the engine's stages sort a
// failure alike.
ChainFault currentChainFault();

}  // namespace MyMCMC
