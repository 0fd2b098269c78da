#include "platform/services/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void PersistentStorage::Flush() {
#ifdef __EMSCRIPTEN__
    // The page owns the copy (it batches overlapping requests); under node there is no page.
    EM_ASM({
        if (typeof window !== 'undefined' && window.cartbrawlPersist) window.cartbrawlPersist();
    });
#endif
}

}  // namespace platform
