#include "platform/services/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {
std::string& ProblemText() {
    static std::string text;
    return text;
}
}  // namespace

const std::string& PersistentStorage::Problem() { return ProblemText(); }
void PersistentStorage::SetProblem(std::string problem) { ProblemText() = std::move(problem); }

void PersistentStorage::Flush() {
#ifdef __EMSCRIPTEN__
    // The page owns the copy (it batches overlapping requests); under node there is no page.
    EM_ASM({
        if (typeof window !== 'undefined' && window.cartbrawlPersist) window.cartbrawlPersist();
    });
#endif
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
// The page reports how its copies to IndexedDB went: an empty text once one worked again.
extern "C" EMSCRIPTEN_KEEPALIVE void cartbrawl_storage_problem(const char* problem) {
    platform::PersistentStorage::SetProblem(problem ? problem : "");
}
#endif
