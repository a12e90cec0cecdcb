/*
 * Sorts the exception being handled into a fault value by rethrowing it and letting the typed
 * handlers pick.
 */
#include "sampler/chain_fault.h"

#include <exception>
#include <new>

#include "numerics/domain_error.h"
#include "numerics/root_finders.h"
#include "random/rnp2to191.h"

namespace MyMCMC {

ChainFault currentChainFault()
{
    try {
        // With no exception being handled, this bare throw would call std::terminate, and the
        // catch-all below could not help.
        throw;
    } catch (const rnp2to191::InvalidParameterError& e) {
        return GammaParameterFault{e.a, e.b};
    } catch (const calcC::BracketError&) {
        return BracketFault{};
    } catch (const cmmn::DomainError& e) {
        return DomainFault{e.function, e.parameter, e.value};
    } catch (const std::bad_alloc&) {
        return OutOfMemory{};
    } catch (...) {
        return ProgramFault{};
    }
}

}  // namespace MyMCMC
